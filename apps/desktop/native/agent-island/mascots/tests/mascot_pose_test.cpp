// The mascots' motion as numbers: the curve reader, and the pose of each scene at chosen
// moments of its cycle.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_curves.h"
#include "apps/desktop/native/agent-island/mascots/mascot_scenes.h"
#include "apps/desktop/native/agent-island/mascots/wimbly_pose.h"

namespace notchbar {
namespace {

constexpr double kEps = 1e-4;

TEST(MascotLerp, ClampsInterpolatesAndTakesTheFirstOfTwinPoints) {
  const std::vector<MascotCurvePoint> curve{{0, 1}, {1, 3}, {1, 10}, {2, 20}};
  struct Case {
    double x;
    double want;
  };
  const Case cases[] = {
      {-5, 1},      // before the first point
      {0.5, 2},     // between two points
      {1, 3},       // a shared x reads the first of the two
      {1.5, 15},    // and just above it continues from the second
      {2, 20},      //
      {9, 20},      // past the last point
  };
  for (const auto& c : cases) EXPECT_NEAR(agentIslandMascotLerp(curve, c.x), c.want, kEps) << "x = " << c.x;
  EXPECT_EQ(agentIslandMascotLerp({}, 3), 0);
}

void expectPose(const WimblyPose& got, const WimblyPose& want, const std::string& where) {
  EXPECT_NEAR(got.dy, want.dy, kEps) << where << " dy";
  EXPECT_NEAR(got.sx, want.sx, kEps) << where << " sx";
  EXPECT_NEAR(got.sy, want.sy, kEps) << where << " sy";
  EXPECT_NEAR(got.e, want.e, kEps) << where << " e";
  EXPECT_NEAR(got.ey, want.ey, kEps) << where << " ey";
  EXPECT_NEAR(got.tilt, want.tilt, kEps) << where << " tilt";
}

struct PoseCase {
  const char* what;
  double t;
  WimblyPose want;
};

TEST(WimblyPose, SleepBreathesAndDozesOffOnItsCycle) {
  const double q0 = std::sin(0.6);
  const double qQuarter = std::cos(0.6);
  const PoseCase cases[] = {
      {"start: open eyes", 0, {.dy = 0, .sx = 1 + 0.012 * q0, .sy = 1 - 0.01 * q0, .e = 1.1}},
      {"closing", 1.06, {.dy = 0.55 * std::sin(2 * 1.06 / 4.8 * M_PI), .sx = 1 + 0.012 * std::sin(2 * 1.06 / 4.8 * M_PI + 0.6),
                         .sy = 1 - 0.01 * std::sin(2 * 1.06 / 4.8 * M_PI + 0.6), .e = 0.55}},
      {"a quarter in: lowest, eyes shut", 1.2, {.dy = 0.55, .sx = 1 + 0.012 * qQuarter, .sy = 1 - 0.01 * qQuarter, .e = 0}},
      {"next breath, same moment", 4.8 + 1.2, {.dy = 0.55, .sx = 1 + 0.012 * qQuarter, .sy = 1 - 0.01 * qQuarter, .e = 0}},
  };
  for (const auto& c : cases) expectPose(wimblySleepPose(c.t), c.want, c.what);
  EXPECT_NEAR(wimblySleepPose(4.66).e, 0.55, kEps) << "reopening before the breath ends";
}

TEST(WimblyPose, WorkBouncesBlinksAndSquashesOnLanding) {
  const double t = 0.095;  // a quarter of a bounce: lowest point
  const PoseCase cases[] = {
      {"start", 0, {.dy = -0.25, .sx = 1, .sy = 1, .e = 1, .ey = 0.18, .tilt = 0}},
      {"landing squash", t,
       {.dy = 0.5, .sx = 1 + 0.008 * std::sin(2 * M_PI * t / 2.6) + 0.018, .sy = 0.98, .e = 1, .ey = 0.18,
        .tilt = 0.26 * std::sin(2 * M_PI * t / 0.86)}},
  };
  for (const auto& c : cases) expectPose(wimblyWorkPose(c.t), c.want, c.what);

  struct Blink {
    double t;
    double e;
  };
  const Blink blinks[] = {{1.15, 1}, {1.151, 0}, {1.2, 0}, {1.259, 0}, {1.26, 1}, {3.2 + 1.2, 0}, {3.2 + 2, 1}};
  for (const auto& b : blinks) EXPECT_EQ(wimblyWorkPose(b.t).e, b.e) << "t = " << b.t;
  // Above the ground (dy ≤ 0.25) the body keeps its shape.
  EXPECT_EQ(wimblyWorkPose(0.285).sy, 1);
}

TEST(WimblyPose, AlertHopsShakesAndWidensItsEyes) {
  struct Case {
    const char* what;
    double t;
    WimblyPose want;
    double shake;
  };
  const Case cases[] = {
      {"start: still", 0, {.dy = 0, .sx = 1, .sy = 1, .e = 1, .ey = 0, .tilt = 0}, 0},
      {"crouch, eyes wide", 0.1 * 3.5,
       {.dy = -0.4, .sx = 1, .sy = 1, .e = 1.22, .ey = -0.16, .tilt = 0.23 * std::sin(1.6 * M_PI)}, 0.55 * std::sin(1.8 * M_PI)},
      {"landing stretch", 0.15 * 3.5,
       {.dy = 0.55, .sx = 1 + 0.08 * 0.55, .sy = 1 - 0.05 * 0.55, .e = 1.22, .ey = -0.16, .tilt = 0.23 * std::sin(2.4 * M_PI)},
       0.55 * std::sin(2.7 * M_PI)},
      {"top of the first hop", 0.175 * 3.5,
       {.dy = -3.7, .sx = 1, .sy = 1, .e = 1, .ey = 0, .tilt = 0.23 * std::sin(2.8 * M_PI)}, 0.55 * std::sin(3.15 * M_PI)},
      {"after the hops: still", 0.7 * 3.5, {.dy = 0, .sx = 1, .sy = 1, .e = 1, .ey = 0, .tilt = 0}, 0},
  };
  for (const auto& c : cases) {
    const WimblyAlertFrame frame = wimblyAlertFrame(c.t);
    expectPose(frame.pose, c.want, c.what);
    EXPECT_NEAR(frame.shake, c.shake, kEps) << c.what;
  }
}

TEST(WimblyPose, CompletionHopsThenShrinksIntoTheBadge) {
  struct Case {
    const char* what;
    double t;
    double dy, e, tilt, fade, shrink, hop, badge;
  };
  const double peak = 0.58 / 6 * 2.05;    // first hop at its top
  const double fading = 0.89 * 0.58 * 2.05;  // half way through the fade
  const double badgeShown = 1.5;
  const double kFading = std::sin(6 * M_PI * 0.89);
  const Case cases[] = {
      {"start: standing", 0, 0, 1.04, 0, 1, 1, 0, 0},
      {"first hop's top", peak, -(2.05 + 0.55 / 6), 1.04, 0, 1, 1, 1.0 / 6, 0},
      {"shrinking away", fading, -(2.05 + 0.55 * 0.89) * std::sin(M_PI * (3 * 0.89 - 2)), 1.04 + 0.07 * kFading,
       0.18 * kFading, 0.5, 0.59, 0.89, 0},
      {"gone, badge showing", badgeShown, 0, 1.04, 0, 0, 0.18, 1, (badgeShown / 2.05 - 0.54) / 0.46},
  };
  for (const auto& c : cases) {
    const WimblyCompletionFrame f = wimblyCompletionFrame(c.t);
    EXPECT_NEAR(f.pose.dy, c.dy, kEps) << c.what;
    EXPECT_NEAR(f.pose.e, c.e, kEps) << c.what;
    EXPECT_NEAR(f.pose.tilt, c.tilt, kEps) << c.what;
    EXPECT_NEAR(f.pose.ey, 0.02, kEps) << c.what;
    EXPECT_NEAR(f.cycle.fade, c.fade, kEps) << c.what;
    EXPECT_NEAR(f.cycle.shrink, c.shrink, kEps) << c.what;
    EXPECT_NEAR(f.cycle.hop, c.hop, kEps) << c.what;
    EXPECT_NEAR(f.cycle.badge, c.badge, kEps) << c.what;
  }
}

TEST(WimblyPose, EyeSizeFollowsOpennessWithAJumpAtAQuarter) {
  struct Case {
    double e, width, height;
  };
  const Case cases[] = {{0, 1.38, 0.22}, {0.2499, 1.38, 0.22}, {0.25, 1.36, 0.615},
                        {1, 1.3, 1.8},   {1.1, 1.3, 1.958},    {1.3, 1.3, 2.195}};
  for (const auto& c : cases) {
    const WimblyEyeSize size = wimblyEyeSize(c.e);
    EXPECT_NEAR(size.width, c.width, kEps) << "e = " << c.e;
    EXPECT_NEAR(size.height, c.height, kEps) << "e = " << c.e;
  }
}

TEST(FloatingZs, LettersWaitRiseAndFadeOneAfterAnother) {
  struct Case {
    const char* what;
    FloatingZNumbers numbers;
    double t;
    int index;
    FloatingZ want;
  };
  const double size = 64;
  const Case cases[] = {
      {"all wait at the start", kWimblyFloatingZs, 0, 0, {false, 0, 0, 0.18 * size, 0.08 * size, -0.15 * size}},
      {"first half way up", kWimblyFloatingZs, 1.15 + 1.4, 0, {true, 0.5, 0.7, 0.23 * size, 0.08 * size, -0.34 * size}},
      {"second later and dimmer", kWimblyFloatingZs, 1.15 + 1.4, 1,
       {true, 0.5 / 3.1, 0.6, (0.18 + 0.1 * 0.5 / 3.1) * size,
        size * (0.14 + 0.03 * std::sin(2 * M_PI * 0.5 / 3.1)), -size * (0.15 + 0.38 * 0.5 / 3.1)}},
      {"third still waiting", kWimblyFloatingZs, 1.15 + 1.4, 2, {false, 0, 0, 0.18 * size, 0.2 * size, -0.15 * size}},
      {"first fading out", kWimblyFloatingZs, 1.15 + 0.9 * 2.8, 0,
       {true, 0.9, 0.7 * 0.1 * 3.5, 0.27 * size, size * (0.08 + 0.03 * std::sin(1.8 * M_PI)), -size * (0.15 + 0.38 * 0.9)}},
      {"sprite letters: brighter, further right", kSpriteFloatingZs, 1.15 + 1.4, 0,
       {true, 0.5, 0.74, 0.23 * size, 0.1 * size, -0.35 * size}},
  };
  for (const auto& c : cases) {
    const FloatingZ z = floatingZ(c.numbers, c.t, c.index, size);
    EXPECT_EQ(z.visible, c.want.visible) << c.what;
    EXPECT_NEAR(z.progress, c.want.progress, kEps) << c.what;
    EXPECT_NEAR(z.opacity, c.want.opacity, kEps) << c.what;
    EXPECT_NEAR(z.fontSize, c.want.fontSize, kEps) << c.what;
    EXPECT_NEAR(z.x, c.want.x, kEps) << c.what;
    EXPECT_NEAR(z.y, c.want.y, kEps) << c.what;
  }
  // Small mascots keep the letters legible.
  EXPECT_EQ(floatingZ(kWimblyFloatingZs, 0, 0, 16).fontSize, 6);
}

}  // namespace
}  // namespace notchbar
