#pragma once
// The width and centre rules the island keeps while the user moves or resizes it and when it
// reports the layout the user chose: content widths stay between the layout's minimum and what
// the screen allows, the carrier stays on the screen, the island snaps to the screen's centre,
// and a compact island centred on a notch either hides behind it or opens to its usable width.
// Pure: everything comes in through the context.

#include <optional>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "apps/desktop/native/agent-island/runtime/drag_interaction.h"
#include "platform/screens.h"

namespace notchbar {

// What the rules read of a controller: its current screen (none when it has none) and its
// model. The referenced values outlive the context.
struct WidthRuleContext {
  std::optional<platform::Rect> screen;
  bool screenHasSystemIsland = false;
  const AgentIslandScreenMetrics* metrics = nullptr;
  const AgentIslandDisplayState* state = nullptr;
  bool hardwareNotchLayoutEnabled = false;
};

enum class CompactWidthSnapMode { free, hidden, basic };

// The widest content the screen allows; around a fixed centre, the widest whose carrier stays
// on the screen. 920 without a screen.
double maximumContentWidth(const WidthRuleContext& c, std::optional<double> fixedCenterX);
double constrainedContentWidth(const WidthRuleContext& c, double width, bool expanded, std::optional<double> fixedCenterX);
// A centre that keeps the carrier (content and 80 points each side) on the screen.
double constrainedCenterX(const WidthRuleContext& c, double x, double contentWidth);
// The same, pulled onto the screen's centre from within 30 points (never on a screen with a
// system island).
double snappedConstrainedCenterX(const WidthRuleContext& c, double x, double contentWidth);
// The compact pill's width where the notch layout shows it beside the notch; else 0.
double compactBadgeWidth(const WidthRuleContext& c);
CompactWidthSnapMode compactWidthSnapMode(const WidthRuleContext& c, double contentWidth,
                                          const PanelDragInteraction& interaction);

// What the "layout" event tells the host: the centre as a fraction of the screen's width and
// the content width. None without a screen of some width.
struct LayoutPreference {
  double centerRatio = 0;
  double contentWidth = 0;
  bool expanded = false;
};
std::optional<LayoutPreference> layoutPreference(const WidthRuleContext& c, const platform::Rect& frame,
                                                 double contentWidth, bool expanded, bool snapCenter);

// The key of the "layout" event that carries the centre ratio.
inline constexpr const char* kLayoutCenterRatioKey = "centerRatio";

}  // namespace notchbar
