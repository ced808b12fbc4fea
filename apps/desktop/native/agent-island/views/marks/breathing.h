#pragma once
// The slow pulse of a running session's mark: opacity swinging under a 0.75 s ease-in-out that
// repeats forever, reversing, for as long as the session runs and the mascots animate.

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "ui/animation.h"
#include "ui/environment.h"
#include "ui/layer_animation.h"

namespace notchbar {

inline constexpr double kBreathingSeconds = 0.75;

// Whether marks may breathe here: the mascots animate, and the person has not asked for less
// motion.
inline bool marksAnimate(const ui::Environment& environment) { return mascotsAnimate(environment); }

// What a change of the breathing flag moves with: the endless pulse while it should pulse,
// otherwise the ordinary short ease, which also ends a pulse under way.
inline ui::Animation breathingAnimation(bool pulses) {
  return pulses ? ui::Animation::easeInOut(kBreathingSeconds).repeatForever(true) : ui::Animation::easeInOut();
}

// The same pulse played on a layer from `began`: dim, full at half the cycle, dim again, each
// way under the same ease.
inline ui::LayerAnimation breathingLayer(platform::MonoTime began) {
  constexpr double kDim = 0.3;
  return ui::LayerAnimation{began,
                            2 * kBreathingSeconds,
                            {{0, {0, 0, 1, kDim}}, {0.5, {0, 0, 1, 1}}, {1, {0, 0, 1, kDim}}},
                            {ui::kEaseInEaseOutTiming, ui::kEaseInEaseOutTiming}};
}

// The end of a pulse played on a layer: from the opacity the pulse had reached when it stopped,
// at `stopped`, back to full under the ordinary short ease, where the layer then stays.
inline ui::LayerAnimation breathingEaseBack(platform::MonoTime stopped, double from) {
  const ui::Animation ease = breathingAnimation(false);
  return ui::LayerAnimation{stopped,
                            ease.duration(),
                            {{0, {0, 0, 1, from}}, {1, {0, 0, 1, 1}}},
                            {ui::kEaseInEaseOutTiming},
                            false};
}

}  // namespace notchbar
