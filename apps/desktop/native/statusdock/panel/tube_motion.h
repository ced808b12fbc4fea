#pragma once
// The liquid of a level tube as numbers: its height, the opening wave that pours it in and
// settles, the ripple of an active source, the nudge of a hover, and the outline of its
// surface. Plain values and functions of time, so that any moment can be computed exactly.

#include <optional>

#include "apps/desktop/native/statusdock/panel/dice.h"
#include "platform/clock.h"
#include "ui/path.h"

namespace statusdock::panel {

using Date = platform::WallTime;

// The random parameters of one opening wave.
struct SloshProfile {
  double direction = 1;  // +1: the left end rises first
  double strength = 1;
  double period = 1;     // s
  double decay = 1.25;   // s
  double secondRatio = 0.3;
  double secondPeriodRatio = 0.5;
  double arrivalShift = 0;  // s, added to the pouring phase

  static SloshProfile random(Dice& dice);
  friend bool operator==(const SloshProfile&, const SloshProfile&) = default;
};

struct SurfaceState {
  double ripple = 0;  // amplitude of the travelling wave, points
  double tilt = 0;    // linear lean, left end up when positive
  double second = 0;  // both ends up and the middle down when positive
};

// Points of liquid in a tube `height` tall: none without a fill or at 0 and below, at least 3
// otherwise, at most height - 6.
double liquidHeight(std::optional<double> fill, double height);

// The moving parts of one tube, as the view keeps them between frames.
struct TubeMotion {
  static constexpr double kActiveRipple = 1.5;

  bool shown = true;               // false: the liquid collapsed to its bottom edge
  std::optional<Date> openedAt;    // start of the running opening wave
  double rippleFrom = 0;
  double rippleGoal = 0;
  Date rippleChangedAt{};          // the distant past until the first ease
  bool rippleEasing = false;
  SloshProfile slosh;
  std::optional<Date> nudgedAt;
  double nudgeDirection = 1;

  // 0.8 s for a rising ease, 1.4 s for a falling one.
  static double rippleDuration(double from, double goal) { return goal > from ? 0.8 : 1.4; }
  // The ripple amplitude at t, eased smoothly from rippleFrom to rippleGoal.
  double rippleLevel(Date t) const;
  // The opening wave at t for the tube at `index` with fill fraction f (0…1).
  SurfaceState baseSurfaceState(Date t, double f, int index) const;
  // The base state plus a running nudge.
  SurfaceState surfaceState(Date t, double f, int index) const;
  // Whether the surface needs frames: something moves.
  bool moving(bool active) const { return active || openedAt || rippleEasing || nudgedAt; }
};

// Phase of the travelling wave at t: a 3.6 s period, tubes 1.3 rad apart.
double surfacePhase(Date t, int index);

// The liquid under a wavy top line in `r`: empty for an empty rectangle; the wave's amplitude
// is limited to a quarter of the height.
ui::Path liquidSurfacePath(const ui::Rect& r, double phase, double amplitude, double tilt, double second);

}  // namespace statusdock::panel
