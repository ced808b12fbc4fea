#include "apps/desktop/native/agent-island/mascots/sprite_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "apps/desktop/native/agent-island/mascots/mascot_curves.h"

namespace notchbar {

using std::numbers::pi;

SpritePose spriteSleepPose(double t) {
  const double phase = std::fmod(t, 4.9);
  const double a = phase / 4.9 * pi;
  const double q = std::sin(2 * a + 0.6);
  return {.dy = 0.42 * std::sin(2 * a),
          .sx = 1 + 0.012 * q,
          .sy = 1 - 0.01 * q,
          .tilt = 0.04 * q,
          .e = agentIslandMascotLerp(mascot_curves::spriteSleepEyeOpenness, phase),
          .eyeOpacity = 0.96};
}

SpritePose spriteWorkPose(double t) {
  const double dy = 0.72 * std::sin(2 * pi * t / 0.38) - 0.25;
  const bool landing = dy > 0.25;
  const double blinkPhase = std::fmod(t, 3.1);
  return {.lx = 0.18 * std::sin(2 * pi * t / 0.72),
          .dy = dy,
          .sx = 1 + 0.008 * std::sin(2 * pi * t / 2.5) + (landing ? 0.018 : 0.0),
          .sy = landing ? 0.98 : 1.0,
          .tilt = 0.22 * std::sin(2 * pi * t / 0.84),
          .e = blinkPhase > 1.12 && blinkPhase < 1.23 ? 0.0 : 1.0,
          .ey = 0.05};
}

SpriteAlertFrame spriteAlertFrame(double t) {
  const MascotAlertCycle cycle = mascotAlertCycle(t);
  const double p = cycle.phase;
  const double j = std::max(cycle.jump, 0.0);
  return {.pose = {.lx = cycle.shaking ? 0.55 * std::sin(18 * pi * p) : 0.0,
                   .dy = cycle.jump,
                   .sx = 1 + 0.08 * j,
                   .sy = 1 - 0.05 * j,
                   .tilt = cycle.shaking ? 0.2 * std::sin(16 * pi * p) : 0.0,
                   .e = cycle.eyesWide ? 1.16 : 1.0,
                   .ey = cycle.eyesWide ? -0.12 : 0.0},
          .cycle = cycle};
}

SpriteCompletionFrame spriteCompletionFrame(double t) {
  const MascotCompletionCycle cycle = mascotCompletionCycle(t);
  const double k = std::sin(6 * pi * cycle.hop);
  return {.pose = {.dy = cycle.hopOffset,
                   .sx = cycle.shrink,
                   .sy = cycle.shrink,
                   .tilt = 0.18 * k,
                   .opacity = cycle.fade,
                   .e = 1.04 + 0.07 * k,
                   .ey = 0.02},
          .cycle = cycle};
}

SpriteEyeRadii spriteEyeRadii(const SpriteMascotConfig& config, double e) {
  double closed = 0;
  double open = 0;
  if (e < 0.25) {
    closed = 1;
  } else if (e > 1.18) {
    open = 1.18;
  } else {
    closed = 1 - std::min(1.0, e);
    open = e;
  }
  return {config.eyeRxBase + closed * config.eyeRxClosedAdd,
          std::max(config.eyeRyMin, config.eyeRyOpen * open + config.eyeRyClosedAdd * closed)};
}

}  // namespace notchbar
