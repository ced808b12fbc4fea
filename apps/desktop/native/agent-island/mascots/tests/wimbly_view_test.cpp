// The vector mascot on the view kit, on virtual time: what each scene draws where, how its
// clock restarts, and that with animations off or under Reduce Motion it shows the still frame
// of time 0 and nothing moves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/mascots/wimbly_mascot_view.h"
#include "platform/virtual_clock.h"
#include "ui/render.h"
#include "ui/view_host.h"

namespace notchbar {
namespace {

using State = AgentIslandMascotAnimationState;

const ui::Rgba kShell{0.91, 0.93, 0.96, 1};
const ui::Rgba kFace{0.29, 0.29, 0.34, 1};
const ui::Rgba kFoot{0.95, 0.85, 0.45, 1};
const ui::Rgba kSleepyEye{0.96 * 0.95 + 0.29 * 0.05, 0.97 * 0.95 + 0.29 * 0.05, 0.95 + 0.34 * 0.05, 1};
const ui::Rgba kWhite{1, 1, 1, 1};
const ui::Rgba kTeal{0.0, 0.85, 0.77, 1};
const ui::Rgba kNothing{0, 0, 0, 0};

constexpr double kSize = 64;
constexpr double kScale = 2;

struct Mascot {
  State state = State::working;
  bool animationsActive = true;
  std::int64_t epoch = 0;
  bool reduceMotion = false;  // the person's setting, as the window hands it down
};

class WimblyView : public ::testing::Test {
 protected:
  // Shown again with other inputs, the mascots keep their identity (and clock).
  void show(const std::vector<Mascot>& mascots) {
    std::vector<ui::View> views;
    for (const auto& m : mascots) {
      views.push_back(wimblyMascotView(kSize, m.state)
                          .environment(kAgentIslandMascotAnimationsActive, m.animationsActive)
                          .environment(kAgentIslandMascotAnimationEpoch, m.epoch)
                          .environment("reduceMotion", [r = m.reduceMotion](ui::Environment& e) { e.reduceMotion = r; }));
    }
    ui::View root = ui::hStack(std::move(views), ui::VerticalAlignment::center(), 0);
    const ui::Size size{kSize * static_cast<double>(mascots.size()), kSize};
    if (!host_) host_ = std::make_unique<ui::ViewHost>(root, size);
    else host_->setRoot(root);
    advance(0);
  }
  void show(Mascot m) { show(std::vector<Mascot>{m}); }
  void advance(double seconds) { ASSERT_TRUE(clock_.advance(platform::seconds(seconds))); }
  // The colour at (x, y) in units of the mascot square of mascot `index`.
  ui::Rgba at(double x, double y, int index = 0) const {
    const ui::Bitmap b = host_->rasterize(kScale);
    const double u = kSize / 16;
    return b.at(static_cast<int>((index * kSize + x * u) * kScale), static_cast<int>(y * u * kScale));
  }
  ui::Bitmap pixels() const { return host_->rasterize(kScale); }
  // The pixels of mascot `index` alone, row by row.
  std::vector<std::uint32_t> square(int index) const {
    const ui::Bitmap b = pixels();
    const int side = static_cast<int>(kSize * kScale);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < side; ++y) {
      const auto row = b.pixels.begin() + y * b.width + index * side;
      out.insert(out.end(), row, row + side);
    }
    return out;
  }

 private:
  platform::VirtualClock clock_;
  std::unique_ptr<ui::ViewHost> host_;
};

::testing::AssertionResult near(const ui::Rgba& got, const ui::Rgba& want) {
  const double tolerance = 0.03;
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << ui::toHex(got) << ", want " << ui::toHex(want);
}

// Animations switched off by the host, or the person's Reduce Motion setting: either way the
// same still frame, and no glow.
TEST_F(WimblyView, AnimationsOffOrReduceMotionShowTheStillFrameOfTimeZeroAndNothingMoves) {
  struct Probe {
    const char* what;
    double x, y;
    ui::Rgba want;
  };
  struct Case {
    State state;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {State::idle,
       {{"open sleepy eye", 6.05, 6.72, kSleepyEye},
        {"face", 8, 9.5, kFace},
        {"foot", 4.45, 11.6, kFoot},
        {"shell", 8, 13.5, kShell}}},
      {State::working,
       {{"white eye, raised by the bounce", 6.05, 6.65, kWhite}, {"face", 8, 9, kFace}, {"shell", 8, 13.3, kShell}}},
      {State::waitingApproval,
       {{"white eye", 9.95, 6.72, kWhite},
        {"no exclamation mark", 13.8, 2.6, kNothing},
        {"no glow beside the shell", 1.6, 8, kNothing}}},
      {State::completed, {{"standing, no badge over the face", 8, 7, kFace}, {"white eye", 6.05, 6.74, kWhite}}},
  };
  for (const bool reduceMotion : {false, true}) {
    SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "animations off");
    for (const auto& c : cases) {
      show(Mascot{.state = c.state, .animationsActive = reduceMotion, .reduceMotion = reduceMotion});
      const ui::Bitmap before = pixels();
      advance(1.5);
      for (const auto& p : c.probes) {
        EXPECT_TRUE(near(at(p.x, p.y), p.want)) << static_cast<int>(c.state) << ": " << p.what;
      }
      EXPECT_EQ(pixels().pixels, before.pixels) << static_cast<int>(c.state) << ": nothing moved";
    }
  }
}

TEST_F(WimblyView, CompletionShowsItsBadgeLaterInTheCycle) {
  show(Mascot{.state = State::completed});
  EXPECT_TRUE(near(at(8, 7), kFace));
  advance(1.5);
  EXPECT_TRUE(near(at(8, 7), kTeal)) << "the figure is gone and the badge shows";
  advance(2.05);
  EXPECT_TRUE(near(at(8, 7), kTeal)) << "one cycle later, the same moment";
  advance(0.6);
  EXPECT_TRUE(near(at(8, 7), kFace)) << "the next cycle starts with the figure";
}

TEST_F(WimblyView, ANewEpochRestartsEveryMascotsClock) {
  show({Mascot{.state = State::completed}, Mascot{.state = State::completed}});
  advance(1.5);
  ASSERT_TRUE(near(at(8, 7, 0), kTeal));
  ASSERT_TRUE(near(at(8, 7, 1), kTeal));
  show({Mascot{.state = State::completed, .epoch = 1}, Mascot{.state = State::completed, .epoch = 1}});
  EXPECT_TRUE(near(at(8, 7, 0), kFace)) << "first mascot back at its start";
  EXPECT_TRUE(near(at(8, 7, 1), kFace)) << "second mascot back at its start";
  advance(1.5);
  EXPECT_TRUE(near(at(8, 7, 0), kTeal));
}

TEST_F(WimblyView, AChangeOfStateStartsTheNewSceneAtItsBeginning) {
  show(Mascot{.state = State::working});
  advance(1.5);
  show(Mascot{.state = State::completed});
  EXPECT_TRUE(near(at(8, 7), kFace)) << "t restarted: 1.5 s into the cycle would show the badge";
  advance(1.5);
  EXPECT_TRUE(near(at(8, 7), kTeal));
}

TEST_F(WimblyView, AlertGlowWaitsForTheViewToSettleThenPulses) {
  const double glowX = 1.6, glowY = 8;  // beside the shell, inside the glow's disc
  show(Mascot{.state = State::waitingApproval});
  EXPECT_EQ(at(glowX, glowY).a, 0) << "off until the view has settled";
  advance(0.05 + 0.48);
  const double peak = at(glowX, glowY).a;
  EXPECT_GT(peak, 0.03) << "on at the top of its first pulse";
  advance(0.48);
  EXPECT_LT(at(glowX, glowY).a, peak / 4) << "and back down half a period later";

  show(Mascot{.state = State::waitingApproval, .animationsActive = false});
  advance(1);
  EXPECT_EQ(at(glowX, glowY).a, 0) << "never shown with animations off";
}

// Two ways into the alert scene at the same moment, each while the glow (or the scene before)
// is mid-way: a change of state, and a new epoch while the glow pulses. Either way the glow goes
// out at once, stays out until the view has settled, then pulses up from nothing, and the two
// draw the same frames at the same times after the restart.
TEST_F(WimblyView, EveryRestartOfTheAlertSceneDrawsTheSameFramesAfterIt) {
  const double glowX = 1.6, glowY = 8;  // beside the shell, inside the glow's disc
  show({Mascot{.state = State::working}, Mascot{.state = State::waitingApproval}});
  advance(1.31);  // the second glow part-way up a pulse, not on a frame boundary of either scene
  ASSERT_GT(at(glowX, glowY, 1).a, 0.01);
  show({Mascot{.state = State::waitingApproval}, Mascot{.state = State::waitingApproval, .epoch = 1}});
  struct Moment {
    double after;  // seconds since the restart
    bool glowOut;
  };
  const Moment moments[] = {{0, true}, {0.02, true}, {0.04, true}, {0.05 + 0.24, false},
                            {0.05 + 0.48, false}, {0.8, false}, {1.37, false}};
  double now = 0;
  for (const auto& m : moments) {
    advance(m.after - now);
    now = m.after;
    SCOPED_TRACE(m.after);
    const double entered = at(glowX, glowY, 0).a, restarted = at(glowX, glowY, 1).a;
    if (m.glowOut) {
      EXPECT_EQ(entered, 0) << "the scene entered shows its glow before settling";
      EXPECT_EQ(restarted, 0) << "the restarted scene kept its glow";
    } else {
      EXPECT_GT(entered, 0) << "the glow did not come on after settling";
    }
    EXPECT_TRUE(square(0) == square(1)) << "the two restarts draw different frames";
  }
}

}  // namespace
}  // namespace notchbar
