#include "ui/animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {
namespace {

constexpr double kSettled = 1e-3;

}  // namespace

Animation Animation::curve(CubicCurve c, double duration) {
  Animation a;
  a.curve_ = c;
  a.duration_ = std::max(0.0, duration);
  return a;
}

Animation Animation::spring(double response, double dampingFraction) {
  Animation a;
  a.spring_ = true;
  a.response_ = std::max(response, 1e-3);
  a.damping_ = std::max(dampingFraction, 0.0);
  return a;
}

Animation Animation::delay(double seconds) const {
  Animation a = *this;
  a.delay_ += std::max(0.0, seconds);
  return a;
}

Animation Animation::speed(double factor) const {
  Animation a = *this;
  if (factor > 0) a.speed_ *= factor;
  return a;
}

Animation Animation::repeatCount(int count, bool autoreverses) const {
  Animation a = *this;
  a.repeating_ = true;
  a.repeats_ = std::max(1, count);
  a.autoreverses_ = autoreverses;
  return a;
}

Animation Animation::repeatForever(bool autoreverses) const {
  Animation a = *this;
  a.repeating_ = true;
  a.repeats_.reset();
  a.autoreverses_ = autoreverses;
  return a;
}

double Animation::springDisplacement(double x0, double v0, double t) const {
  const double w0 = 2 * std::numbers::pi / response_;
  const double z = damping_;
  if (z < 1) {
    const double wd = w0 * std::sqrt(1 - z * z);
    return std::exp(-z * w0 * t) * (x0 * std::cos(wd * t) + (v0 + z * w0 * x0) / wd * std::sin(wd * t));
  }
  if (z == 1) return std::exp(-w0 * t) * (x0 + (v0 + w0 * x0) * t);
  const double root = std::sqrt(z * z - 1);
  const double r1 = -w0 * (z - root), r2 = -w0 * (z + root);
  const double b = (v0 - r1 * x0) / (r2 - r1);
  const double a = x0 - b;
  return a * std::exp(r1 * t) + b * std::exp(r2 * t);
}

double Animation::springVelocity(double x0, double v0, double t) const {
  const double w0 = 2 * std::numbers::pi / response_;
  const double z = damping_;
  if (z < 1) {
    const double wd = w0 * std::sqrt(1 - z * z);
    const double c = (v0 + z * w0 * x0) / wd;
    const double e = std::exp(-z * w0 * t);
    return e * (-z * w0 * (x0 * std::cos(wd * t) + c * std::sin(wd * t)) +
                (-x0 * wd * std::sin(wd * t) + c * wd * std::cos(wd * t)));
  }
  if (z == 1) {
    const double c = v0 + w0 * x0;
    return std::exp(-w0 * t) * (c - w0 * (x0 + c * t));
  }
  const double root = std::sqrt(z * z - 1);
  const double r1 = -w0 * (z - root), r2 = -w0 * (z + root);
  const double b = (v0 - r1 * x0) / (r2 - r1);
  const double a = x0 - b;
  return a * r1 * std::exp(r1 * t) + b * r2 * std::exp(r2 * t);
}

double Animation::runLength() const {
  if (!spring_) return duration_;
  // A spring's run, when it repeats, lasts until a unit change at rest has settled.
  double t = 0;
  while (t < 30 && !(std::abs(springDisplacement(1, 0, t)) < kSettled &&
                     std::abs(springVelocity(1, 0, t)) * response_ < kSettled))
    t += 1.0 / 240;
  return t;
}

double Animation::localTime(double t, bool* backwards) const {
  *backwards = false;
  const double local = std::max(0.0, (t - delay_) * speed_);
  if (!repeating_) return spring_ ? local : std::min(local, duration_);
  const double length = runLength();
  if (length <= 0) return 0;
  double run = std::floor(local / length);
  double within = local - run * length;
  if (repeats_ && run >= *repeats_) {
    run = *repeats_ - 1;
    within = length;
  }
  *backwards = autoreverses_ && std::fmod(run, 2) == 1;
  return *backwards ? length - within : within;
}

double Animation::progress(double t) const {
  bool backwards = false;
  const double local = localTime(t, &backwards);
  if (spring_) return 1 - springDisplacement(1, 0, local);
  if (duration_ <= 0) return 1;
  return curve_.at(local / duration_);
}

bool Animation::isFinished(double t, double magnitude, double velocity) const {
  if (repeating_ && !repeats_) return false;
  const double local = (t - delay_) * speed_;
  if (local < 0) return false;
  if (repeating_) return local >= runLength() * *repeats_;
  if (!spring_) return local >= duration_;
  const double tolerance = kSettled * std::max(1.0, std::abs(magnitude));
  const double w0 = 2 * std::numbers::pi / response_;
  return std::abs(springDisplacement(magnitude, velocity, local)) < tolerance &&
         std::abs(springVelocity(magnitude, velocity, local)) / w0 < tolerance;
}

}  // namespace ui
