// The drag coach's and the arrow's motions, sampled at points of their cycles.

#include <gtest/gtest.h>

#include <string>

#include "apps/desktop/native/consentcoach/guide_views.h"

namespace consentcoach {
namespace {

struct Sample {
  std::string name;
  double seconds;
  ui::LayerPose pose;
};

void expectPose(const ui::LayerPose& got, const ui::LayerPose& want, double seconds) {
  EXPECT_NEAR(got.dx, want.dx, 1e-6) << "at " << seconds;
  EXPECT_NEAR(got.dy, want.dy, 1e-6) << "at " << seconds;
  EXPECT_NEAR(got.scale, want.scale, 1e-6) << "at " << seconds;
}

// Key times 0, 0.12, 0.46, 0.62, 1 of a 2 s cycle: 0, 0.24, 0.92, 1.24, 2 s. Up is negative y.
TEST(GuideMotion, TheCoachLiftsCarriesRestsAndReturnsEveryTwoSeconds) {
  const platform::MonoTime began{};
  const auto motion = coachMotion(began);
  const Sample samples[] = {
      {"start", 0, {0, 0, 1}},
      {"lifted", 0.24, {-5, -9, 1.05}},
      // Halfway through the eased carry, as a symmetric ease is halfway.
      {"halfCarried", 0.58, {-18.5, -35.5, 1.05}},
      {"carried", 0.92, {-32, -62, 1.05}},
      {"resting", 1.1, {-32, -62, 1.05}},
      {"restEnds", 1.24, {-32, -62, 1.05}},
      {"back", 2.0, {0, 0, 1}},
      {"liftedAgain", 2.24, {-5, -9, 1.05}},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(s.name);
    expectPose(motion.poseAt(began + platform::seconds(s.seconds)), s.pose, s.seconds);
  }
  // Eased out of rest: faster than linear at the start of the lift.
  EXPECT_LT(motion.poseAfter(0.06).dy, -9.0 / 4);
}

// Key times 0, 0.24, 0.48, 1 of 1.6 s: out by 6 points at 0.384 s, back at 0.768 s, still until 1.6 s.
TEST(GuideMotion, TheArrowNudgesSixPointsTowardsTheSwitchThenRests) {
  const platform::MonoTime began = platform::MonoTime{} + platform::seconds(10);
  const auto nudge = arrowNudge(began);
  const Sample samples[] = {
      {"start", 0, {0, 0, 1}},
      {"out", 0.384, {6, 0, 1}},
      {"halfBack", 0.576, {3, 0, 1}},
      {"back", 0.768, {0, 0, 1}},
      {"resting", 1.2, {0, 0, 1}},
      {"outAgain", 1.984, {6, 0, 1}},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(s.name);
    expectPose(nudge.poseAt(began + platform::seconds(s.seconds)), s.pose, s.seconds);
  }
  // Before it began it stands at its first keyframe.
  expectPose(nudge.poseAt(began - platform::seconds(1)), {0, 0, 1}, -1);
}

}  // namespace
}  // namespace consentcoach
