#pragma once
// The panel's animations, shared so that every page moves alike.

namespace statusdock {

struct Animation {
  enum class Kind { timingCurve, easeOut, spring };

  Kind kind = Kind::timingCurve;
  double duration = 0;  // seconds; timing curves and ease-out
  // Control points of a cubic Bezier from (0, 0) to (1, 1); timing curves only.
  double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
  // Springs only.
  double response = 0, dampingFraction = 0, blendDuration = 0;

  static constexpr Animation timingCurve(double cx1, double cy1, double cx2, double cy2,
                                         double seconds) {
    Animation a;
    a.kind = Kind::timingCurve;
    a.x1 = cx1;
    a.y1 = cy1;
    a.x2 = cx2;
    a.y2 = cy2;
    a.duration = seconds;
    return a;
  }
  static constexpr Animation easeOut(double seconds) {
    Animation a;
    a.kind = Kind::easeOut;
    a.duration = seconds;
    return a;
  }
  static constexpr Animation spring(double responseSeconds, double damping, double blend) {
    Animation a;
    a.kind = Kind::spring;
    a.response = responseSeconds;
    a.dampingFraction = damping;
    a.blendDuration = blend;
    return a;
  }

  constexpr bool operator==(const Animation&) const = default;
};

struct Motion {
  static constexpr Animation fill = Animation::timingCurve(0.22, 1.0, 0.36, 1.0, 0.5);
  static constexpr Animation liquid = Animation::timingCurve(0.22, 1.0, 0.36, 1.0, 0.9);
  static constexpr Animation page = Animation::timingCurve(0.22, 1.0, 0.36, 1.0, 0.5);
  static constexpr Animation quick = Animation::easeOut(0.2);
  // Rows of the manage page settling into a new order.
  static constexpr Animation reorder = Animation::spring(0.3, 0.86, 0.0);
};

}  // namespace statusdock
