#pragma once
// The application row as a drag source: a press remembered, a drag that begins once the
// pointer has moved 4 points from it, and a release that ends the press when no drag began.

#include <optional>

#include "base/geometry.h"

namespace consentcoach {

class RowDrag {
 public:
  static constexpr double kThreshold = 4;

  // False when dragging is disabled: the press is ignored.
  bool down(base::Point at, bool enabled);
  // True once, for the movement that begins the drag.
  bool dragged(base::Point at, bool enabled);
  // True when the press ends without a drag (the row shows itself unpressed again).
  bool up();
  // The system's drag ended: the row is ready for another press.
  void ended();

  bool pressed() const { return press_.has_value(); }
  bool dragging() const { return didBegin_; }

 private:
  std::optional<base::Point> press_;
  bool didBegin_ = false;
};

}  // namespace consentcoach
