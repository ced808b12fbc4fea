#pragma once
// How a change moves over time: springs given as response and damping fraction, timing
// curves (linear, ease-in, ease-out, ease-in-out and any cubic curve from two control points)
// with durations, delays and repetition. Times are seconds on the platform clock, counted from
// the start of the change.

#include <functional>
#include <optional>
#include <vector>

#include "base/cubic_curve.h"

namespace ui {

using CubicCurve = base::CubicCurve;

class Animation {
 public:
  static Animation linear(double duration = 0.35) { return curve({0, 0, 1, 1}, duration); }
  static Animation easeIn(double duration = 0.35) { return curve({0.42, 0, 1, 1}, duration); }
  static Animation easeOut(double duration = 0.35) { return curve({0, 0, 0.58, 1}, duration); }
  static Animation easeInOut(double duration = 0.35) { return curve({0.42, 0, 0.58, 1}, duration); }
  static Animation timingCurve(double x1, double y1, double x2, double y2, double duration = 0.35) {
    return curve({x1, y1, x2, y2}, duration);
  }
  // A spring of unit mass that swings once in `response` seconds when undamped; a damping
  // fraction of 1 is critically damped, less overshoots, more creeps.
  static Animation spring(double response = 0.55, double dampingFraction = 0.825);

  Animation delay(double seconds) const;
  Animation speed(double factor) const;
  // Runs `count` times (forever without a count), each other run backwards when `autoreverses`.
  Animation repeatCount(int count, bool autoreverses = true) const;
  Animation repeatForever(bool autoreverses = true) const;

  bool isSpring() const { return spring_; }
  bool repeats() const { return repeating_; }
  // The time the animation has been running at `t`, after its delay and at its speed.
  double activeTime(double t) const { return t <= delay_ ? 0 : (t - delay_) * speed_; }
  double response() const { return response_; }
  double dampingFraction() const { return damping_; }
  double duration() const { return duration_; }
  double delaySeconds() const { return delay_; }
  double speedFactor() const { return speed_; }

  // How far a change has come at `t`, 0 at the start and 1 at its end; springs may overshoot.
  // A spring's progress assumes it starts at rest.
  double progress(double t) const;
  // What is left of a spring's displacement `x0` (start minus target) that set out with
  // velocity `v0` (per second), and that displacement's velocity, at `t`.
  double springDisplacement(double x0, double v0, double t) const;
  double springVelocity(double x0, double v0, double t) const;
  // Whether a change of at most `magnitude` has settled by `t`: for a spring, when what is left
  // of it is below a thousandth of it (or of a point); never for one that repeats forever.
  bool isFinished(double t, double magnitude = 1, double velocity = 0) const;

  friend bool operator==(const Animation&, const Animation&) = default;

 private:
  static Animation curve(CubicCurve c, double duration);
  // The time within one run of the animation, and whether that run goes backwards.
  double localTime(double t, bool* backwards) const;
  double runLength() const;

  bool spring_ = false;
  CubicCurve curve_{};
  double duration_ = 0.35;
  double response_ = 0.55;
  double damping_ = 0.825;
  double delay_ = 0;
  double speed_ = 1;
  std::optional<int> repeats_;  // total runs; none repeats forever (when `repeating_`)
  bool repeating_ = false;
  bool autoreverses_ = false;
};

// What a change is made with: the animation it runs (none: it lands at once), and whether a
// view's own animations are overridden.
struct Transaction {
  std::optional<Animation> animation;
  bool disablesAnimations = false;
  // Called on the main queue once every change this transaction animates has finished, or
  // been taken over by a later change; at once after the rebuild when it animates nothing.
  std::vector<std::function<void()>> completions{};
};

}  // namespace ui
