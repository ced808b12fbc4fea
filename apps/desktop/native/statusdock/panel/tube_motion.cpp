#include "apps/desktop/native/statusdock/panel/tube_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace statusdock::panel {
namespace {

constexpr double kPi = std::numbers::pi;
// The platform's reference date, 2001-01-01T00:00:00Z, that the wave's phase counts from.
constexpr Date kReferenceDate{std::chrono::seconds(978307200)};

double secondsBetween(Date from, Date to) { return platform::toSeconds(to - from); }

}  // namespace

SloshProfile SloshProfile::random(Dice& dice) {
  SloshProfile p;
  p.direction = dice.sign();
  p.strength = dice.uniform(0.80, 1.15);
  p.period = dice.uniform(0.82, 1.12);
  p.decay = dice.uniform(1.0, 1.5);
  p.secondRatio = dice.uniform(0.18, 0.40);
  p.secondPeriodRatio = dice.uniform(0.40, 0.55);
  p.arrivalShift = dice.uniform(-0.06, 0.08);
  return p;
}

double liquidHeight(std::optional<double> fill, double height) {
  if (!fill || *fill <= 0) return 0;
  if (*fill >= 1) return std::max(height - 6, 3.0);
  return std::max((height - 6) * *fill, 3.0);
}

double TubeMotion::rippleLevel(Date t) const {
  const double dur = rippleDuration(rippleFrom, rippleGoal);
  const double p = std::clamp(secondsBetween(rippleChangedAt, t) / dur, 0.0, 1.0);
  return rippleFrom + (rippleGoal - rippleFrom) * p * p * (3 - 2 * p);
}

SurfaceState TubeMotion::baseSurfaceState(Date t, double f, int index) const {
  const double r0 = rippleLevel(t);
  if (!openedAt) return {r0, 0, 0};
  const double T = secondsBetween(*openedAt, t) - 0.06 * index;
  const double a = 0.5 + slosh.arrivalShift;
  if (T < a) {
    const double tp = std::max(T, 0.0);
    const double e = (0.5 * f + 0.5) * 1.1 * std::sin(kPi * tp / a);
    return {std::max(0.3, r0), slosh.direction * e * std::sin(2 * kPi * tp / 0.34), 0};
  }
  const double u = T - a;
  const double A = std::max(std::pow(f, 1.5), 0.04);
  SurfaceState s;
  s.tilt = 5 * A * slosh.direction * slosh.strength * std::exp(-u / slosh.decay) *
           std::sin(2 * kPi * u / slosh.period);
  s.second = -5 * A * slosh.direction * slosh.secondRatio * std::exp(-u / (0.7 * slosh.decay)) *
             std::sin(2 * kPi * u / (slosh.period * slosh.secondPeriodRatio));
  s.ripple = std::max(r0, 0.3 * std::exp(-u / 0.6));
  return s;
}

SurfaceState TubeMotion::surfaceState(Date t, double f, int index) const {
  SurfaceState s = baseSurfaceState(t, f, index);
  if (!nudgedAt) return s;
  const double since = secondsBetween(*nudgedAt, t);
  if (since < 0 || since >= 2.2) return s;
  const double k = 0.65 * f + 0.35;
  s.tilt += std::sin(2 * kPi * since / 0.72) * std::exp(-2 * since) * (nudgeDirection * 1.7 * k);
  s.second += std::sin(2 * kPi * since / (-0.3456)) * std::exp(-since / 0.35) * (1.7 * nudgeDirection * 0.3 * k);
  return s;
}

double surfacePhase(Date t, int index) {
  return index * 1.3 + 2 * kPi * secondsBetween(kReferenceDate, t) / 3.6;
}

ui::Path liquidSurfacePath(const ui::Rect& rect, double phase, double amplitude, double tilt, double second) {
  ui::Path path;
  const double w = rect.width, h = rect.height;
  if (w <= 0 || h <= 0) return path;
  const double A = std::min(0.25 * h, amplitude);
  const double k = 2 * kPi / (1.35 * w);
  const double r = std::min({0.25 * w, 0.5 * h, 4.0});
  auto Y = [&](double u) {
    const double wave = 0.65 * std::sin(k * u + phase) + 0.35 * std::sin(1.7 * k * u - 1.3 * phase);
    const double lean = (1 - 2 * u / w) * tilt + std::cos(2 * kPi * u / w) * second;
    return rect.minY() + (wave + 1) * A - lean;
  };
  path.moveTo({rect.minX(), rect.maxY()});
  path.lineTo({rect.minX(), Y(0) + r});
  path.quadCurveTo({rect.minX() + r, Y(r)}, {rect.minX(), Y(0)});
  for (int i = 1; i <= 15; ++i) {
    const double u = r + (w - 2 * r) * i / 16;
    path.lineTo({rect.minX() + u, Y(u)});
  }
  path.lineTo({rect.maxX() - r, Y(w - r)});
  path.quadCurveTo({rect.maxX(), Y(w) + r}, {rect.maxX(), Y(w)});
  path.lineTo({rect.maxX(), rect.maxY()});
  path.closeSubpath();
  return path;
}

}  // namespace statusdock::panel
