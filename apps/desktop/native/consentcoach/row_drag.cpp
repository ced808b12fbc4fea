#include "apps/desktop/native/consentcoach/row_drag.h"

#include <cmath>

namespace consentcoach {

bool RowDrag::down(base::Point at, bool enabled) {
  if (!enabled) return false;
  press_ = at;
  didBegin_ = false;
  return true;
}

bool RowDrag::dragged(base::Point at, bool enabled) {
  if (!enabled || didBegin_ || !press_) return false;
  if (std::hypot(at.x - press_->x, at.y - press_->y) < kThreshold) return false;
  didBegin_ = true;
  return true;
}

bool RowDrag::up() {
  const bool restore = !didBegin_;
  press_.reset();
  return restore;
}

void RowDrag::ended() {
  press_.reset();
  didBegin_ = false;
}

}  // namespace consentcoach
