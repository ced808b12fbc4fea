// What a dozing mascot costs its host on virtual time: its steps draw its canvases again and
// build and lay out nothing, the host wakes exactly at the steps that show something new (the
// figure breathes at every step of its own; the letters only while one shows), and with
// animations off or under Reduce Motion nothing wakes at all.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "apps/desktop/native/agent-island/mascots/mascot_scenes.h"
#include "apps/desktop/native/agent-island/mascots/mascot_view.h"
#include "apps/desktop/native/agent-island/mascots/sprite_pose.h"
#include "apps/desktop/native/agent-island/mascots/wimbly_pose.h"
#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "ui/layout.h"
#include "ui/render.h"
#include "ui/view_host.h"

namespace notchbar::mascot_steps_test {
namespace {

constexpr double kSize = 16;  // as the idle island shows it

// Holds its one subview where it is offered and counts how often it is laid out.
struct CountingLayout final : ui::Layout {
  int* asked;
  explicit CountingLayout(int* counter) : asked(counter) {}
  ui::Size sizeThatFits(const ui::Proposal& proposal, std::span<const ui::LayoutSubview> subviews) const override {
    ++*asked;
    return subviews.front().sizeThatFits(proposal);
  }
  void placeSubviews(const ui::Rect& bounds, const ui::Proposal& proposal,
                     std::span<const ui::LayoutSubview> subviews) const override {
    ++*asked;
    subviews.front().place(bounds.origin(), proposal);
  }
};

// The moments, in milliseconds after the scene started, in (from, to], at which one of the two
// layers steps to a frame other than its step before: the figure every 60 ms, the letters every 50.
template <class Figure, class Letters>
std::set<std::int64_t> changingSteps(std::int64_t from, std::int64_t to, Figure figure, Letters letters) {
  std::set<std::int64_t> at;
  for (std::int64_t ms = 60; ms <= to; ms += 60)
    if (ms > from && !(figure((ms - 60) / 1000.0) == figure(ms / 1000.0))) at.insert(ms);
  for (std::int64_t ms = 50; ms <= to; ms += 50)
    if (ms > from && !(letters((ms - 50) / 1000.0) == letters(ms / 1000.0))) at.insert(ms);
  return at;
}

struct Skin {
  std::string id;
  std::set<std::int64_t> (*expectedSteps)(std::int64_t from, std::int64_t to);
  friend void PrintTo(const Skin& skin, std::ostream* out) { *out << skin.id; }
};

std::set<std::int64_t> wimblySteps(std::int64_t from, std::int64_t to) {
  return changingSteps(from, to, wimblySleepPose, [](double t) { return floatingZFrame(kWimblyFloatingZs, t, kSize); });
}
std::set<std::int64_t> spriteSteps(std::int64_t from, std::int64_t to) {
  return changingSteps(from, to, spriteSleepPose, [](double t) { return floatingZFrame(kSpriteFloatingZs, t, kSize); });
}

class DozingMascot : public ::testing::TestWithParam<Skin> {
 protected:
  int bodies = 0;
  int laidOut = 0;
  int handedOn = 0;
  int wakes = 0;

  // `reduceMotion` is the person's setting as the island's window hands it to its host.
  void show(bool animationsActive, bool reduceMotion = false) {
    host_ = makeHost(animationsActive, reduceMotion);
    host_->setOnFrame([this] { ++wakes; });
    host_->setOnPresented([this](std::shared_ptr<const ui::RenderNode>) { ++handedOn; });
    // Past the mascot's settling after it appeared.
    advance(0.1);
    bodies = laidOut = handedOn = wakes = 0;
  }
  // The person changes the setting while the mascot shows.
  void setReduceMotion(bool reduceMotion) {
    ui::Environment environment;
    environment.reduceMotion = reduceMotion;
    host_->setEnvironment(environment);
  }
  void advance(double seconds) { ASSERT_TRUE(clock_.advance(platform::seconds(seconds))); }
  ui::Bitmap pixels() const { return host_->rasterize(2); }
  // The same mascot shown still from its start, in a host of its own.
  ui::Bitmap stillFromTheStart() {
    const auto still = makeHost(false, false);
    return still->rasterize(2);
  }

 private:
  std::unique_ptr<ui::ViewHost> makeHost(bool animationsActive, bool reduceMotion) {
    const std::string skin = GetParam().id;
    ui::Environment environment;
    environment.reduceMotion = reduceMotion;
    return std::make_unique<ui::ViewHost>(
        ui::component("Island",
                      [this, skin, animationsActive](ui::Component&) {
                        ++bodies;
                        return ui::layout(std::make_shared<const CountingLayout>(&laidOut),
                                          {agentIslandMascotView(skin, AgentIslandMascotAnimationState::idle, kSize)})
                            .environment(kAgentIslandMascotAnimationsActive, animationsActive);
                      }),
        ui::Size{kSize, kSize}, environment);
  }

  platform::VirtualClock clock_;
  std::unique_ptr<ui::ViewHost> host_;
};

TEST_P(DozingMascot, ItsStepsBuildAndLayOutNothingAndWakeTheHostOnlyWhereTheyShowSomethingNew) {
  show(true);
  // Two breaths, from where the test took over to a moment on neither layer's steps.
  advance(9.61);
  const auto expected = GetParam().expectedSteps(100, 9710);
  EXPECT_EQ(wakes, static_cast<int>(expected.size()));
  EXPECT_LT(wakes, 9.61 * (1 / 0.05 + 1 / 0.06)) << "the letters' still stretches woke the host";
  EXPECT_EQ(bodies, 0);
  EXPECT_EQ(laidOut, 0);
  EXPECT_EQ(handedOn, 0) << "a step handed on a new tree";
}

TEST_P(DozingMascot, WithAnimationsOffItNeverWakesItsHost) {
  show(false);
  advance(10);
  EXPECT_EQ(wakes, 0);
}

// Under Reduce Motion, from the start or from a change mid-breath, it stands at its resting pose
// (the still frame of its start, eyes open and no letters) and wakes nothing; turned off again,
// it breathes on.
TEST_P(DozingMascot, UnderReduceMotionItRestsAndNeverWakesItsHost) {
  const ui::Bitmap resting = stillFromTheStart();
  for (const bool turnedOnWhileShown : {false, true}) {
    SCOPED_TRACE(turnedOnWhileShown ? "turned on mid-breath" : "on from the start");
    show(true, !turnedOnWhileShown);
    if (turnedOnWhileShown) {
      advance(2.3);  // eyes shut, a letter rising
      ASSERT_FALSE(pixels().pixels == resting.pixels) << "not mid-breath";
      setReduceMotion(true);
      advance(0);
      wakes = 0;
    }
    EXPECT_TRUE(pixels().pixels == resting.pixels) << "not at its resting pose";
    advance(10);
    EXPECT_EQ(wakes, 0);
    EXPECT_TRUE(pixels().pixels == resting.pixels) << "it moved";
  }
  setReduceMotion(false);
  advance(1);
  EXPECT_GT(wakes, 0) << "turned off again, it stayed still";
}

INSTANTIATE_TEST_SUITE_P(Skins, DozingMascot,
                         ::testing::Values(Skin{"wimbly", wimblySteps},
                                           Skin{std::string(AgentIslandMascotCatalog::skins.back()), spriteSteps}),
                         [](const auto& param) { return param.index == 0 ? std::string("vector") : std::string("sprite"); });

}  // namespace
}  // namespace notchbar::mascot_steps_test
