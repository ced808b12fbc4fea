#pragma once
// A line of text with a soft bright band sweeping across its letters, leading to trailing, again
// and again: the island's sign that a session is working. The band shows only through the
// glyphs, as strongly as they are drawn, and takes no clicks. It starts over from the leading
// edge whenever the width the text is laid out at changes and whenever the island is shown
// again, and stands still (no band at all) with Reduce Motion or while the island's mascots are
// stopped.
// Only the band moves: the host places it anew as it shows each of its frames, and nothing is
// built again for them.

#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "ui/color.h"
#include "ui/font.h"
#include "ui/text_layout.h"
#include "ui/view.h"

namespace notchbar {

struct AgentIslandWaveText {
  std::string text;
  ui::Font font;
  ui::Color color;
  double baseOpacity = 0.58;
  std::optional<int> lineLimit = 1;
  ui::TruncationMode truncationMode = ui::TruncationMode::tail;
  double lineSpacing = 0;
  double bandWidth = kAgentIslandTextWaveBandWidth;

  bool operator==(const AgentIslandWaveText&) const = default;
};

// Where the band's leading edge is, in points from the text's leading edge, `elapsed` seconds
// after the sweep started over a text `width` wide: from −bandWidth to width + bandWidth in each
// 2.45-second crossing, eased in and out, then back to the start.
double waveBandPhase(double elapsed, double width, double bandWidth);
// How far through its crossing the band is, 0 to 1, eased in and out.
double waveBandProgress(double elapsed);

ui::View waveText(const AgentIslandWaveText& wave);

}  // namespace notchbar
