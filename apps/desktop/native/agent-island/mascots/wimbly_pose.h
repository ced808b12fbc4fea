#pragma once
// The vector mascot "wimbly" as numbers: its pose in each scene as a pure function of the
// scene's time t (seconds since its clock last restarted), and the size of its eyes.

#include "apps/desktop/native/agent-island/mascots/mascot_scenes.h"

namespace notchbar {

struct WimblyPose {
  double dy = 0;  // vertical offset in units; negative is up
  double sx = 1;
  double sy = 1;
  double e = 1;   // eye openness
  double ey = 0;  // extra eye offset in units
  double tilt = 0;  // of the face and eyes, radians
  bool operator==(const WimblyPose&) const = default;
};

enum class WimblyEyeStyle {
  sleepy,   // plain pale eyes
  glowing,  // white eyes over a soft blue glow
};

WimblyPose wimblySleepPose(double t);
WimblyPose wimblyWorkPose(double t);

struct WimblyAlertFrame {
  WimblyPose pose;
  double shake = 0;  // horizontal, in units
  MascotAlertCycle cycle;
  bool operator==(const WimblyAlertFrame&) const = default;
};
WimblyAlertFrame wimblyAlertFrame(double t);

struct WimblyCompletionFrame {
  WimblyPose pose;
  MascotCompletionCycle cycle;
  bool operator==(const WimblyCompletionFrame&) const = default;
};
WimblyCompletionFrame wimblyCompletionFrame(double t);

struct WimblyEyeSize {
  double width;
  double height;
};
WimblyEyeSize wimblyEyeSize(double openness);

}  // namespace notchbar
