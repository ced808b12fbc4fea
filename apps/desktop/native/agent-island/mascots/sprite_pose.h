#pragma once
// A sprite mascot as numbers: its pose in each scene as a pure function of the scene's time t,
// and the radii of the eyes drawn over its picture.

#include "apps/desktop/native/agent-island/mascots/mascot_scenes.h"
#include "apps/desktop/native/agent-island/mascots/sprite_mascot_config.h"

namespace notchbar {

struct SpritePose {
  double lx = 0;  // horizontal offset in units
  double dy = 0;  // vertical offset in units; negative is up
  double sx = 1;
  double sy = 1;
  double tilt = 0;  // of the whole sprite, radians
  double opacity = 1;
  double e = 1;   // eye openness
  double ey = 0;  // extra eye offset in units
  double eyeOpacity = 1;
  bool operator==(const SpritePose&) const = default;
};

SpritePose spriteSleepPose(double t);
SpritePose spriteWorkPose(double t);

struct SpriteAlertFrame {
  SpritePose pose;
  MascotAlertCycle cycle;
  bool operator==(const SpriteAlertFrame&) const = default;
};
SpriteAlertFrame spriteAlertFrame(double t);

struct SpriteCompletionFrame {
  SpritePose pose;
  MascotCompletionCycle cycle;
  bool operator==(const SpriteCompletionFrame&) const = default;
};
SpriteCompletionFrame spriteCompletionFrame(double t);

struct SpriteEyeRadii {
  double rx;
  double ry;
};
// A shut eye is wider and flat; openness above 1 makes it taller, up to 1.18 times open.
SpriteEyeRadii spriteEyeRadii(const SpriteMascotConfig& config, double openness);

}  // namespace notchbar
