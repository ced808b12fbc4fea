#pragma once
// One source's level as liquid in a small upright rounded tube, whose surface pours in when the
// tube appears and at each new fill token, ripples while the source is active and rocks when
// the pointer comes onto its cell. Without a fill only a dashed outline is drawn.

#include <optional>
#include <string>

#include "ui/view.h"

namespace statusdock::panel {

struct Tube {
  std::optional<double> fill{};  // 0…1; none: outline only
  std::string level{};         // "warn" or "error" colour the liquid and add a glow
  bool reserve = false;        // diagonal hatching inside
  bool emphasized = false;     // a stronger border
  bool active = false;         // the surface ripples
  bool hovered = false;        // each change to true nudges the surface
  int index = 0;               // place in the row: staggers the opening, offsets the wave
  int fillToken = 0;           // each change replays the opening
  double height = 104;
};

ui::View tubeView(const Tube& tube);

}  // namespace statusdock::panel
