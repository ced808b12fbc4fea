// A swipe row in a panel of the simulated desktop, swiped by scroll events injected as the
// control channel injects them: a trackpad's phases and its glide, and a notched wheel's ticks,
// reach the row through the window, and the haptic tick and the request follow.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/completed_session_swipe_row.h"
#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "testkit/case_name.h"
#include "testkit/sim_desktop.h"
#include "ui/shape_view.h"
#include "ui/view_host.h"
#include "ui/window_hosting.h"

namespace notchbar {
namespace {

namespace app = platform::app;

// The panel's content spans (100, 300)–(400, 500) in the screens' space, 482 to 682 from the
// top of the 982-point screen; the row is its top 60 points.
constexpr double kInjectX = 250;
constexpr double kInjectY = 482 + 30;

struct Step {
  int dx;
  std::string phase;          // "" for a wheel's tick
  std::string momentumPhase;  // "" outside a glide
};

struct DesktopCase {
  std::string name;
  std::vector<Step> steps;
  double rest;  // seconds after the last step
  int haptics;
  std::optional<std::string> action;
};

class SwipeThroughDesktop : public ::testing::TestWithParam<DesktopCase> {
 protected:
  void SetUp() override {
    CompletedSessionSwipeRow row;
    row.strings = AgentIslandStrings::fallback();
    row.canArchive = true;
    row.onFocus = [] {};
    row.onAction = [this](const std::string& action, const std::string&) { sent_.push_back(action); };
    row.content = ui::fillRect(ui::Color::white(0.3)).frame(std::nullopt, 60);
    ui::View root = ui::vStack({completedSessionSwipeRow(std::move(row)), ui::spacer(0)}, ui::HorizontalAlignment::center(), 0);
    host_ = std::make_shared<ui::ViewHost>(std::move(root), ui::Size{300, 200});
    window_ = app::Window::create({.contentRect = {100, 300, 300, 200}, .styleMask = app::kStyleNonactivatingPanel, .panel = true});
    ASSERT_TRUE(window_);
    window_->setLevel(app::kPopUpMenuLevel);
    window_->setContent(std::make_shared<ui::WindowHosting>(host_));
    window_->orderFront();
    // Scrolls come where the pointer rests.
    testkit::simSet("events", {{"pointer", {kInjectX, kInjectY}}});
    ASSERT_TRUE(clock_.advance(platform::Duration::zero()));
    mark_ = testkit::simLog().size();
  }

  void inject(const Step& step) {
    base::Json request{{"cmd", "inject"}, {"type", "scrollWheel"}, {"dx", step.dx}};
    if (!step.phase.empty()) request["phase"] = step.phase;
    if (!step.momentumPhase.empty()) request["momentumPhase"] = step.momentumPhase;
    ASSERT_EQ(testkit::simRequest(request)["delivered"], true) << request.dump();
    ASSERT_TRUE(clock_.advance(platform::Duration::zero()));
  }

  int haptics() const {
    int n = 0;
    const auto log = testkit::simLog();
    for (std::size_t i = mark_; i < log.size(); ++i) n += log[i]["log"] == "haptic";
    return n;
  }

  platform::VirtualClock clock_;
  std::shared_ptr<ui::ViewHost> host_;
  std::unique_ptr<app::Window> window_;
  std::vector<std::string> sent_;
  std::size_t mark_ = 0;
};

TEST_P(SwipeThroughDesktop, InjectedScrollsSwipeTheRowInItsPanel) {
  const DesktopCase& c = GetParam();
  for (const Step& step : c.steps) ASSERT_NO_FATAL_FAILURE(inject(step));
  ASSERT_TRUE(clock_.advance(platform::seconds(c.rest)));
  EXPECT_EQ(haptics(), c.haptics);
  if (c.action) {
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0], *c.action);
  } else {
    EXPECT_TRUE(sent_.empty());
  }
}

std::vector<Step> trackpad(int dx, int changes, const std::string& end) {
  std::vector<Step> steps{{0, "began", ""}};
  for (int i = 0; i < changes; ++i) steps.push_back({dx, "changed", ""});
  steps.push_back({0, end, ""});
  return steps;
}

std::vector<Step> withGlide(std::vector<Step> steps, int dx) {
  for (const char* phase : {"began", "changed", "changed", "ended"}) steps.push_back({dx, "", phase});
  return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Scrolls, SwipeThroughDesktop,
    ::testing::Values(
        DesktopCase{"TrackpadRightPastArmingMarksRead", trackpad(20, 12, "ended"), 1, 1, "mark-read"},
        // A short swipe is left open: its glide, which would carry it past arming, is swallowed.
        DesktopCase{"TrackpadGlideAfterAShortSwipeIsSwallowed", withGlide(trackpad(10, 3, "ended"), 60), 1, 0,
                    std::nullopt},
        DesktopCase{"TrackpadCancelledWhileArmedShuts", trackpad(-20, 12, "cancelled"), 1, 1, std::nullopt},
        DesktopCase{"WheelLeftPastArmingArchives", std::vector<Step>(12, Step{-20, "", ""}), 1, 1, "archive"},
        DesktopCase{"WheelStillTurningHasNotEnded", std::vector<Step>(12, Step{-20, "", ""}), 0.1, 1, std::nullopt}),
    testkit::CaseName());

}  // namespace
}  // namespace notchbar
