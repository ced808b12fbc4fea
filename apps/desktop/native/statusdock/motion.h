#pragma once
// The panel's animations, shared so that every page moves alike.

#include "ui/animation.h"

namespace statusdock {

struct Motion {
  static inline const ui::Animation fill = ui::Animation::timingCurve(0.22, 1.0, 0.36, 1.0, 0.5);
  static inline const ui::Animation liquid = ui::Animation::timingCurve(0.22, 1.0, 0.36, 1.0, 0.9);
  static inline const ui::Animation page = ui::Animation::timingCurve(0.22, 1.0, 0.36, 1.0, 0.5);
  static inline const ui::Animation quick = ui::Animation::easeOut(0.2);
  // Rows of the manage page settling into a new order.
  static inline const ui::Animation reorder = ui::Animation::spring(0.3, 0.86);
};

}  // namespace statusdock
