#include "apps/desktop/native/agent-island/mascots/wimbly_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "apps/desktop/native/agent-island/mascots/mascot_curves.h"

namespace notchbar {

using std::numbers::pi;

WimblyPose wimblySleepPose(double t) {
  const double phase = std::fmod(t, 4.8);
  const double a = phase / 4.8 * pi;
  const double q = std::sin(2 * a + 0.6);
  return {.dy = 0.55 * std::sin(2 * a),
          .sx = 1 + 0.012 * q,
          .sy = 1 - 0.01 * q,
          .e = agentIslandMascotLerp(mascot_curves::sleepEyeOpenness, phase)};
}

WimblyPose wimblyWorkPose(double t) {
  const double dy = 0.75 * std::sin(2 * pi * t / 0.38) - 0.25;
  const double breath = std::sin(2 * pi * t / 2.6);
  const double blinkPhase = std::fmod(t, 3.2);
  const bool landing = dy > 0.25;
  return {.dy = dy,
          .sx = 1 + 0.008 * breath + (landing ? 0.018 : 0),
          .sy = landing ? 0.98 : 1.0,
          .e = blinkPhase > 1.15 && blinkPhase < 1.26 ? 0.0 : 1.0,
          .ey = 0.18,
          .tilt = 0.26 * std::sin(2 * pi * t / 0.86)};
}

WimblyAlertFrame wimblyAlertFrame(double t) {
  const MascotAlertCycle cycle = mascotAlertCycle(t);
  const double p = cycle.phase;
  const double j = std::max(cycle.jump, 0.0);
  WimblyAlertFrame frame;
  frame.cycle = cycle;
  frame.shake = cycle.shaking ? 0.55 * std::sin(18 * pi * p) : 0;
  frame.pose = {.dy = cycle.jump,
                .sx = 1 + 0.08 * j,
                .sy = 1 - 0.05 * j,
                .e = cycle.eyesWide ? 1.22 : 1.0,
                .ey = cycle.eyesWide ? -0.16 : 0.0,
                .tilt = cycle.shaking ? 0.23 * std::sin(16 * pi * p) : 0.0};
  return frame;
}

WimblyCompletionFrame wimblyCompletionFrame(double t) {
  const MascotCompletionCycle cycle = mascotCompletionCycle(t);
  const double k = std::sin(6 * pi * cycle.hop);
  return {.pose = {.dy = cycle.hopOffset, .e = 1.04 + 0.07 * k, .ey = 0.02, .tilt = 0.18 * k}, .cycle = cycle};
}

WimblyEyeSize wimblyEyeSize(double e) {
  if (e < 0.25) return {1.38, 0.22};
  if (e > 1.25) return {1.3, 2.195};
  return {1.3 + 0.08 * (1 - std::min(1.0, e)), 0.22 + 1.58 * e};
}

}  // namespace notchbar
