// Sprite mascots: their poses, the eyes drawn over the picture, the plain body of a missing
// picture, and the entry view's choice between a sprite and the vector mascot.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_assets.h"
#include "apps/desktop/native/agent-island/mascots/mascot_view.h"
#include "apps/desktop/native/agent-island/mascots/sprite_mascot_view.h"
#include "apps/desktop/native/agent-island/mascots/sprite_pose.h"
#include "platform/virtual_clock.h"
#include "testkit/build_paths.h"
#include "ui/render.h"
#include "ui/tests/dump_queries.h"
#include "ui/view_host.h"

namespace notchbar::sprite_mascot_test {
namespace {

using State = AgentIslandMascotAnimationState;
constexpr double kEps = 1e-4;

void expectPose(const SpritePose& got, const SpritePose& want, const std::string& where) {
  EXPECT_NEAR(got.lx, want.lx, kEps) << where << " lx";
  EXPECT_NEAR(got.dy, want.dy, kEps) << where << " dy";
  EXPECT_NEAR(got.sx, want.sx, kEps) << where << " sx";
  EXPECT_NEAR(got.sy, want.sy, kEps) << where << " sy";
  EXPECT_NEAR(got.tilt, want.tilt, kEps) << where << " tilt";
  EXPECT_NEAR(got.opacity, want.opacity, kEps) << where << " opacity";
  EXPECT_NEAR(got.e, want.e, kEps) << where << " e";
  EXPECT_NEAR(got.ey, want.ey, kEps) << where << " ey";
  EXPECT_NEAR(got.eyeOpacity, want.eyeOpacity, kEps) << where << " eye opacity";
}

TEST(SpritePose, EachSceneAtChosenMoments) {
  const double q0 = std::sin(0.6);
  const double qQuarter = std::cos(0.6);
  const double fadingT = 0.89 * 0.58 * 2.05;
  const double kFading = std::sin(6 * M_PI * 0.89);
  struct Case {
    const char* what;
    SpritePose got;
    SpritePose want;
  };
  const Case cases[] = {
      {"sleep, still frame", spriteSleepPose(0),
       {.dy = 0, .sx = 1 + 0.012 * q0, .sy = 1 - 0.01 * q0, .tilt = 0.04 * q0, .e = 1.08, .eyeOpacity = 0.96}},
      {"sleep, a quarter in", spriteSleepPose(4.9 / 4),
       {.dy = 0.42, .sx = 1 + 0.012 * qQuarter, .sy = 1 - 0.01 * qQuarter, .tilt = 0.04 * qQuarter, .e = 0,
        .eyeOpacity = 0.96}},
      {"work, still frame", spriteWorkPose(0), {.dy = -0.25, .e = 1, .ey = 0.05}},
      {"work, blinking", spriteWorkPose(1.15),
       {.lx = 0.18 * std::sin(2 * M_PI * 1.15 / 0.72), .dy = 0.72 * std::sin(2 * M_PI * 1.15 / 0.38) - 0.25,
        .sx = 1 + 0.008 * std::sin(2 * M_PI * 1.15 / 2.5), .tilt = 0.22 * std::sin(2 * M_PI * 1.15 / 0.84), .e = 0,
        .ey = 0.05}},
      {"alert, crouching with wide eyes", spriteAlertFrame(0.35).pose,
       {.lx = 0.55 * std::sin(1.8 * M_PI), .dy = -0.4, .tilt = 0.2 * std::sin(1.6 * M_PI), .e = 1.16, .ey = -0.12}},
      {"alert, landing", spriteAlertFrame(0.525).pose,
       {.lx = 0.55 * std::sin(2.7 * M_PI), .dy = 0.55, .sx = 1 + 0.08 * 0.55, .sy = 1 - 0.05 * 0.55,
        .tilt = 0.2 * std::sin(2.4 * M_PI), .e = 1.16, .ey = -0.12}},
      {"completion, shrinking and fading", spriteCompletionFrame(fadingT).pose,
       {.dy = -(2.05 + 0.55 * 0.89) * std::sin(M_PI * (3 * 0.89 - 2)), .sx = 0.59, .sy = 0.59, .tilt = 0.18 * kFading,
        .opacity = 0.5, .e = 1.04 + 0.07 * kFading, .ey = 0.02}},
  };
  for (const auto& c : cases) expectPose(c.got, c.want, c.what);
  // The blink lasts from 1.12 s to 1.23 s of each 3.1 s.
  for (double t : {1.12, 1.23, 3.1 + 1.3}) EXPECT_EQ(spriteWorkPose(t).e, 1) << t;
  for (double t : {1.121, 1.229, 3.1 + 1.2}) EXPECT_EQ(spriteWorkPose(t).e, 0) << t;
}

TEST(SpritePose, EyeRadiiFromOpenness) {
  const SpriteMascotConfig common = *AgentIslandMascotCatalog::spriteConfig("tavik");
  struct Case {
    double e, rx, ry;
  };
  const Case cases[] = {
      {0, 1.135, 0.4},    // shut: wider and flat
      {0.2, 1.135, 0.4},  // below a quarter counts as shut
      {0.5, 0.585 + 0.5 * 0.55, 0.98 * 0.5 + 0.08 * 0.5},
      {1, 0.585, 0.98},
      {1.18, 0.585, 0.98 * 1.18},
      {1.3, 0.585, 0.98 * 1.18},  // no taller than at 1.18
  };
  for (const auto& c : cases) {
    const SpriteEyeRadii r = spriteEyeRadii(common, c.e);
    EXPECT_NEAR(r.rx, c.rx, kEps) << "e = " << c.e;
    EXPECT_NEAR(r.ry, c.ry, kEps) << "e = " << c.e;
  }
}

class SpriteDrawing : public ::testing::Test {
 protected:
  static constexpr double kSize = 64;
  // The colour at (x, y) in units of the mascot square, the mascot still.
  ui::Rgba at(const ui::View& mascot, double x, double y) {
    ui::ViewHost host(mascot.environment(kAgentIslandMascotAnimationsActive, false), {kSize, kSize});
    EXPECT_TRUE(clock_.advance(platform::Duration::zero()));
    const ui::Bitmap b = host.rasterize(2);
    return b.at(static_cast<int>(x * 4 * 2), static_cast<int>(y * 4 * 2));
  }
  platform::VirtualClock clock_;
};

::testing::AssertionResult near(const ui::Rgba& got, const ui::Color& want) {
  const ui::Rgba w = want.resolve(ui::Appearance::light);
  const double tolerance = 0.03;
  if (std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance && std::abs(got.b - w.b) <= tolerance &&
      std::abs(got.a - w.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << ui::toHex(got) << ", want " << ui::toHex(w);
}

TEST_F(SpriteDrawing, AMissingPictureLeavesAPlainDiscWithTheEyesOnIt) {
  SpriteMascotConfig config = *AgentIslandMascotCatalog::spriteConfig("movelo");
  config.image.reset();
  // The still working frame stands 0.25 units up; the disc spans 2.05 to 13.65 down the middle.
  const ui::View mascot = spriteMascotView(kSize, State::working, config);
  EXPECT_TRUE(near(at(mascot, 8, 2.3), config.fallbackColor)) << "top of the disc";
  EXPECT_EQ(at(mascot, 8, 1.8).a, 0) << "above the disc";
  EXPECT_TRUE(near(at(mascot, 6.9, 10.4 - 0.25 + 0.05), config.eyeColor)) << "left eye where the skin puts it";
  EXPECT_TRUE(near(at(mascot, 9.7, 10.4 - 0.25 + 0.05), config.eyeColor)) << "right eye";
  EXPECT_TRUE(near(at(mascot, 8.3, 10.2), config.fallbackColor)) << "between the eyes";
}

TEST_F(SpriteDrawing, BodyScaleShrinksBodyAndEyesTogetherAboutThePivot) {
  SpriteMascotConfig config = *AgentIslandMascotCatalog::spriteConfig("yuke");
  config.image.reset();
  ASSERT_EQ(config.bodyScale, 0.8);
  const ui::View mascot = spriteMascotView(kSize, State::completed, config);  // standing still, no hop
  // Disc radius 5.8 × 0.8 = 4.64 about (8, 8.1): its top at 3.46.
  EXPECT_EQ(at(mascot, 8, 3.2).a, 0);
  EXPECT_TRUE(near(at(mascot, 8, 3.8), config.fallbackColor));
  // The left eye moves in towards the pivot: x = 8 + (5.63 − 8) × 0.8.
  const double eyeY = 8.1 + (8.13 + 0.02 - 8.1) * 0.8;
  EXPECT_TRUE(near(at(mascot, 8 + (5.63 - 8) * 0.8, eyeY), config.eyeColor));
  EXPECT_TRUE(near(at(mascot, 5.63 - 0.75, eyeY), config.fallbackColor)) << "no eye at the unscaled edge";
}

TEST_F(SpriteDrawing, ThePictureFillsTheSquareUnderTheEyes) {
  SpriteMascotConfig config = *AgentIslandMascotCatalog::spriteConfig("quillorn");
  config.image = AgentIslandAssets::loadFirst({testkit::buildBinDir() + "/mascots/quillorn.png"}, 128);
  ASSERT_TRUE(config.image);
  const ui::View mascot = spriteMascotView(kSize, State::completed, config);
  EXPECT_TRUE(near(at(mascot, 8, 12.3), ui::Color::hex(0xC9A27E))) << "the picture's snout, not a plain disc";
  EXPECT_TRUE(near(at(mascot, 5.95, 9.07), config.eyeColor)) << "golden eye over the dark face";
}

// A sprite runs on the same clock as the vector mascot: its scene moves with the virtual
// clock, shows its skin's badge colour, and starts over with a new epoch.
TEST(SpriteClock, CompletionBadgeInTheSkinsColourAndARestartOnANewEpoch) {
  platform::VirtualClock clock;
  SpriteMascotConfig config = *AgentIslandMascotCatalog::spriteConfig("movelo");
  config.image.reset();
  const auto root = [&](std::int64_t epoch) {
    return spriteMascotView(64, State::completed, config).environment(kAgentIslandMascotAnimationEpoch, epoch);
  };
  ui::ViewHost host(root(0), {64, 64});
  const auto centre = [&] {
    EXPECT_TRUE(clock.advance(platform::Duration::zero()));
    return host.rasterize(2).at(64, 56);  // (8, 7) in units
  };
  EXPECT_TRUE(near(centre(), config.fallbackColor)) << "standing at the start";
  ASSERT_TRUE(clock.advance(platform::seconds(1.5)));
  EXPECT_TRUE(near(centre(), config.completionBadgeColor)) << "the badge, in the skin's colour";
  host.setRoot(root(1));
  EXPECT_TRUE(near(centre(), config.fallbackColor)) << "a new epoch starts the scene over";
}

std::string mascotKind(const std::string& skin) {
  platform::VirtualClock clock;
  ui::ViewHost host(agentIslandMascotView(skin, State::working, 20), {20, 20});
  const base::Json dump = host.dump();
  if (!ui::testing::ofKind(dump, "SpriteMascotView").empty()) return "sprite";
  if (!ui::testing::ofKind(dump, "WimblyMascotView").empty()) return "vector";
  return "none";
}

TEST(AgentIslandMascotView, SpriteSkinsShowTheirPictureMascotAndEveryOtherIdTheVectorOne) {
  for (const auto& skin : AgentIslandMascotCatalog::skins) {
    EXPECT_EQ(mascotKind(std::string(skin)), skin == "wimbly" ? "vector" : "sprite") << skin;
  }
  for (const char* other : {"", "Movelo", "pixel"}) EXPECT_EQ(mascotKind(other), "vector") << "'" << other << "'";
}

}  // namespace
}  // namespace notchbar::sprite_mascot_test
