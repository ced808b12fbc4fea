// One model per display: which displays keep a controller, which state each gets, and what
// the controller writes into its model from the carrier frame and the screen.

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/display_controller_manager.h"
#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"
#include "platform/embedded_main_loop.h"
#include "platform/virtual_clock.h"
#include "testkit/sim_desktop.h"
#include "testkit/temp_dir.h"

namespace notchbar::display_controller_manager_test {
namespace {

using platform::Rect;
using platform::Screen;

using testing::notebook;

// The external display with a 25-point menu bar of its own.
Screen external() { return testing::external(2, {1512, -98, 1920, 1080}, 25); }

AgentIslandCarrierFrame frameOn(std::int64_t displayId, double x, AgentIslandRect bounds = {0, 0, 1512, 982},
                                std::optional<double> contentWidth = std::nullopt) {
  return AgentIslandCarrierFrame{x, 0, 680, 54, displayId, bounds, contentWidth};
}

AgentIslandDisplayState stateNamed(const std::string& policy, bool visible = true) {
  auto s = AgentIslandDisplayState::empty();
  s.displayPolicy = policy;
  s.visible = visible;
  return s;
}

struct Fixture {
  std::vector<base::Json> events;
  ScreenReading screens{platform::ScreenConfiguration{{notebook(), external()}, 0}, false};
  AgentIslandDisplayControllerManager manager{[this](base::Json e) { events.push_back(std::move(e)); },
                                              [this] { return screens; }};

  // Applies an update and hands back what is left of it: the states it replaced.
  ApplyUpdate apply(AgentIslandDisplayState state, std::vector<AgentIslandCarrierFrame> frames,
                    std::optional<std::map<std::string, AgentIslandDisplayState>> perDisplay) {
    ApplyUpdate update{std::move(state), std::move(frames), std::move(perDisplay)};
    manager.apply(update);
    return update;
  }
};

TEST(DisplayControllerManager, RetiresOmittedDisplaysBeforeApplyingOthers) {
  Fixture f;
  f.apply(stateNamed("shared"), {frameOn(1, 416), frameOn(2, 1800, {1512, 0, 1920, 1080})}, std::nullopt);
  EXPECT_EQ(f.manager.displayIds(), (std::vector<std::int64_t>{1, 2}));

  std::vector<std::string> order;
  auto* first = const_cast<AgentIslandController*>(f.manager.controller(1));
  auto* second = const_cast<AgentIslandController*>(f.manager.controller(2));
  auto closed = first->model().mascotAnimationsActive.subscribe([&](const bool& on) {
    if (!on) order.push_back("display 1 closed");
  });
  auto applied = second->model().state.subscribe([&](const AgentIslandDisplayState&) { order.push_back("display 2 applied"); });

  f.apply(stateNamed("next"), {frameOn(2, 1800, {1512, 0, 1920, 1080})}, std::nullopt);
  EXPECT_EQ(order, (std::vector<std::string>{"display 1 closed", "display 2 applied"}));
  EXPECT_EQ(f.manager.controller(1), nullptr);
  EXPECT_EQ(f.manager.controller(2), second);  // kept, not rebuilt

  // A display that comes back gets a fresh model.
  f.apply(stateNamed("again"), {frameOn(1, 416)}, std::nullopt);
  ASSERT_NE(f.manager.controller(1), nullptr);
  EXPECT_EQ(f.manager.controller(1)->model().mascotAnimationEpoch.get(), 1);
}

TEST(DisplayControllerManager, PerDisplayStatesMatchPlainDecimalKeys) {
  Fixture f;
  std::map<std::string, AgentIslandDisplayState> perDisplay{{"2", stateNamed("for two")}, {"01", stateNamed("for one")}};
  f.apply(stateNamed("shared"), {frameOn(1, 416), frameOn(2, 1800, {1512, 0, 1920, 1080})}, perDisplay);
  EXPECT_EQ(f.manager.controller(1)->model().state.get().displayPolicy, "shared");
  EXPECT_EQ(f.manager.controller(2)->model().state.get().displayPolicy, "for two");
}

// The caller frees what an update replaced where it chooses (the host stream's reader, where
// the states were decoded): each display's previous state is left where its new one was taken.
TEST(DisplayControllerManager, WhatAnUpdateReplacedIsLeftInIt) {
  Fixture f;
  f.apply(stateNamed("one"), {frameOn(1, 416), frameOn(2, 1800, {1512, 0, 1920, 1080})},
          std::map<std::string, AgentIslandDisplayState>{{"2", stateNamed("one for two")}});
  const auto left = f.apply(stateNamed("two"), {frameOn(1, 416), frameOn(2, 1800, {1512, 0, 1920, 1080})},
                            std::map<std::string, AgentIslandDisplayState>{{"2", stateNamed("two for two")}});
  EXPECT_EQ(left.state.displayPolicy, "one");
  EXPECT_EQ(left.statesByDisplayId->at("2").displayPolicy, "one for two");
  EXPECT_EQ(f.manager.controller(1)->model().state.get().displayPolicy, "two");
  EXPECT_EQ(f.manager.controller(2)->model().state.get().displayPolicy, "two for two");
}

// A state named for several displays (or twice for one) is handed on whole to each of them,
// not only to the first.
TEST(DisplayControllerManager, EveryDisplayGetsItsWholeState) {
  const auto titled = [](const std::string& policy) {
    auto s = stateNamed(policy);
    AgentIslandSession session;
    session.sessionId = "s1";
    session.title = "A title longer than any short-string buffer: " + policy;
    s.sessions = {session};
    return s;
  };
  const AgentIslandRect externalBounds{1512, 0, 1920, 1080};
  struct Case {
    std::string name;
    std::vector<AgentIslandCarrierFrame> frames;
    std::optional<std::map<std::string, AgentIslandDisplayState>> perDisplay;
    std::map<std::int64_t, std::string> expected;  // policy by display
  };
  for (const Case& c : {
           Case{"shared by two displays", {frameOn(1, 416), frameOn(2, 1800, externalBounds)}, std::nullopt,
                {{1, "shared"}, {2, "shared"}}},
           Case{"shared, the same display twice", {frameOn(1, 100), frameOn(1, 416)}, std::nullopt, {{1, "shared"}}},
           Case{"a display's own state, named twice",
                {frameOn(2, 1800, externalBounds), frameOn(1, 416), frameOn(2, 1700, externalBounds)},
                std::map<std::string, AgentIslandDisplayState>{{"2", titled("for two")}},
                {{1, "shared"}, {2, "for two"}}},
       }) {
    Fixture f;
    f.apply(titled("shared"), c.frames, c.perDisplay);
    for (const auto& [display, policy] : c.expected) {
      const auto* controller = f.manager.controller(display);
      ASSERT_NE(controller, nullptr) << c.name;
      const auto& state = controller->model().state.get();
      EXPECT_EQ(state.displayPolicy, policy) << c.name << ", display " << display;
      ASSERT_EQ(state.sessions.size(), 1u) << c.name << ", display " << display;
      EXPECT_EQ(state.sessions[0].title, "A title longer than any short-string buffer: " + policy)
          << c.name << ", display " << display;
    }
  }
}

TEST(DisplayControllerManager, SameDisplayTwiceAppliesInOrder) {
  Fixture f;
  f.apply(stateNamed("shared"), {frameOn(1, 100), frameOn(1, 416)}, std::nullopt);
  EXPECT_EQ(f.manager.displayIds().size(), 1u);
  EXPECT_EQ(f.manager.controller(1)->lastCarrierFrame()->x, 416);
}

TEST(DisplayControllerManager, CloseAllStopsEveryIsland) {
  Fixture f;
  f.apply(stateNamed("shared"), {frameOn(1, 416)}, std::nullopt);
  bool stopped = false;
  auto watch = const_cast<AgentIslandController*>(f.manager.controller(1))
                   ->model()
                   .mascotAnimationsActive.subscribe([&](const bool& on) { stopped = !on; });
  f.manager.closeAll();
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(f.manager.displayIds().empty());
}

TEST(DisplayControllerManager, AnyPanelContainsThePointsOfEveryDisplaysIsland) {
  Fixture f;
  f.apply(stateNamed("shared"), {frameOn(1, 416), frameOn(2, 1800, {1512, 0, 1920, 1080})}, std::nullopt);
  EXPECT_TRUE(f.manager.containsAnyPanel({756, 970}));   // the notebook's island
  EXPECT_TRUE(f.manager.containsAnyPanel({2140, 970}));  // the external one's
  EXPECT_FALSE(f.manager.containsAnyPanel({1200, 970}));
  EXPECT_FALSE(f.manager.containsAnyPanel({756, 500}));
}

TEST(DisplayControllerManager, EventsCarryTheirDisplayId) {
  Fixture f;
  f.apply(stateNamed("shared"), {frameOn(2, 1800, {1512, 0, 1920, 1080})}, std::nullopt);
  f.manager.controller(2)->eventSink()(base::Json{{"type", "hover"}, {"displayId", 99}});
  ASSERT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.events[0]["displayId"], 2);
  EXPECT_EQ(f.events[0]["type"], "hover");
}

// A display that no screen has gets no island, however many of them the host names; a display
// whose screen has gone loses its island at the next update.
TEST(DisplayControllerManager, DisplaysNoScreenHasGetNoIsland) {
  Fixture f;
  std::vector<AgentIslandCarrierFrame> frames{frameOn(1, 416), frameOn(2, 1800, {1512, 0, 1920, 1080})};
  for (std::int64_t unknown = 3; unknown < 53; ++unknown) frames.push_back(frameOn(unknown, 416, {0, 0, 800, 600}));
  f.apply(stateNamed("shared"), frames, std::nullopt);
  EXPECT_EQ(f.manager.displayIds(), (std::vector<std::int64_t>{1, 2}));

  f.screens.configuration.screens.pop_back();  // the external display is unplugged
  f.apply(stateNamed("shared"), frames, std::nullopt);
  EXPECT_EQ(f.manager.displayIds(), (std::vector<std::int64_t>{1}));
}

// A number no screen has still finds a screen by its bounds or its size, but one screen shows
// one island: that of the frame that names the screen best (by its number, then by its bounds,
// then by its size), the earliest such frame where several name it alike.
TEST(DisplayControllerManager, AtMostOneIslandStandsOnAScreen) {
  const AgentIslandRect notebookBounds{0, 0, 1512, 982};
  const AgentIslandRect notebookSize{5000, 0, 1512, 982};
  const AgentIslandRect externalBounds{1512, 0, 1920, 1080};
  std::vector<AgentIslandCarrierFrame> manyUnknown;
  for (std::int64_t unknown = 100; unknown < 164; ++unknown) manyUnknown.push_back(frameOn(unknown, 416, notebookSize));
  struct Case {
    std::string name;
    std::vector<AgentIslandCarrierFrame> frames;
    std::vector<std::int64_t> islands;
  };
  const Case cases[] = {
      {"64 numbers no screen has, of one screen's size", manyUnknown, {100}},
      {"a screen's number before its bounds", {frameOn(90, 1800, externalBounds), frameOn(2, 1800, externalBounds)}, {2}},
      {"a screen's number before its size", {frameOn(90, 416, notebookSize), frameOn(1, 416)}, {1}},
      {"bounds before size", {frameOn(91, 416, notebookSize), frameOn(90, 416, notebookBounds)}, {90}},
      {"alike: the earlier", {frameOn(92, 416, notebookBounds), frameOn(90, 416, notebookBounds)}, {92}},
      {"one each on two screens", {frameOn(90, 416, notebookBounds), frameOn(91, 1800, externalBounds)}, {90, 91}},
      {"the same number twice", {frameOn(90, 100, notebookSize), frameOn(90, 416, notebookBounds)}, {90}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.apply(stateNamed("shared"), c.frames, std::nullopt);
    EXPECT_EQ(f.manager.displayIds(), c.islands) << c.name;
  }

  // The island of a screen that a better frame names goes before the better one's comes.
  Fixture f;
  f.apply(stateNamed("shared"), {frameOn(90, 416, notebookSize)}, std::nullopt);
  ASSERT_EQ(f.manager.displayIds(), (std::vector<std::int64_t>{90}));
  bool closed = false;
  auto watch = const_cast<AgentIslandController*>(f.manager.controller(90))
                   ->model()
                   .mascotAnimationsActive.subscribe([&](const bool& on) { closed = !on; });
  f.apply(stateNamed("shared"), {frameOn(90, 416, notebookSize), frameOn(1, 416)}, std::nullopt);
  EXPECT_TRUE(closed);
  EXPECT_EQ(f.manager.displayIds(), (std::vector<std::int64_t>{1}));
}

// Whoever captures a window holds its content until the main queue draws it. An update that
// retires the display meanwhile takes the island's views with it: the capture, drawn after the
// controller is gone, finds nothing of the island, and no view of it is built again.
TEST(DisplayControllerManager, ARetiredIslandHeldByACaptureShowsNothing) {
  platform::VirtualClock clock;  // this thread plays the main thread
  Fixture f;
  f.apply(stateNamed("shared"), {frameOn(1, 416), frameOn(2, 1800, {1512, 0, 1920, 1080})}, std::nullopt);
  ASSERT_TRUE(clock.advance(platform::Duration::zero()));
  const std::uint32_t window = f.manager.controller(2)->panel()->windowNumber();

  const testkit::TempDir dir("retired-island");
  std::promise<void> drawingQueued;
  std::once_flag once;
  platform::setMainQueueWaker([&] { std::call_once(once, [&] { drawingQueued.set_value(); }); });
  auto capture = std::async(std::launch::async, [&] {
    return testkit::simRequest({{"cmd", "snapshot"}, {"window", window}, {"path", dir.file("island.png")}, {"scale", 1}});
  });
  const bool queued = drawingQueued.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  platform::setMainQueueWaker({});
  ASSERT_TRUE(queued);

  f.apply(stateNamed("next"), {frameOn(1, 416)}, std::nullopt);
  ASSERT_EQ(f.manager.controller(2), nullptr);
  while (capture.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    ASSERT_TRUE(clock.advance(platform::Duration::zero()));
  }
  const base::Json answer = capture.get();
  ASSERT_FALSE(answer.contains("error")) << answer.dump();
  ASSERT_TRUE(clock.advance(platform::seconds(1)));

  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.file("island.png").c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(png);
  const int height = cairo_image_surface_get_height(png);
  const int stride = cairo_image_surface_get_stride(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  int drawn = 0;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) drawn += (row[x] >> 24) != 0 ? 1 : 0;
  }
  cairo_surface_destroy(png);
  EXPECT_GT(width * height, 0);
  EXPECT_EQ(drawn, 0) << "pixels of a retired island";
}

TEST(IslandController, WritesGeometryAndStateIntoTheModel) {
  ScreenReading screens{platform::ScreenConfiguration{{notebook(), external()}, 0}, false};
  AgentIslandController controller([](base::Json) {});
  std::vector<std::string> order;
  auto metrics = controller.model().screenMetrics.subscribe([&](const auto&) { order.push_back("metrics"); });
  auto state = controller.model().state.subscribe([&](const auto&) { order.push_back("state"); });

  controller.apply(stateNamed("p"), frameOn(1, 416, {0, 0, 1512, 982}, 500), screens);
  const auto& model = controller.model();
  EXPECT_EQ(order, (std::vector<std::string>{"metrics", "state"}));
  EXPECT_EQ(model.carrierWidth.get(), 680);
  EXPECT_EQ(model.preferredContentWidth.get(), 500);
  EXPECT_EQ(model.notchBaselineHeight.get(), 32);
  EXPECT_EQ(model.screenMetrics.get().signature, "0:0:1512:982:1");
  EXPECT_TRUE(model.hardwareNotchLayoutEnabled.get());
  EXPECT_TRUE(model.mascotAnimationsActive.get());
  EXPECT_EQ(model.state.get().displayPolicy, "p");

  controller.apply(stateNamed("q"), frameOn(1, 416), screens);
  EXPECT_FALSE(model.preferredContentWidth.get());  // absent stays absent
}

TEST(IslandController, HardwareNotchOnlyWhenCentredWithinTwoPoints) {
  ScreenReading screens{platform::ScreenConfiguration{{notebook()}, 0}, false};
  struct Case {
    double offset;
    bool enabled;
  };
  for (const auto& c : {Case{0, true}, Case{1.5, true}, Case{-2, true}, Case{2.5, false}, Case{-2.5, false}}) {
    AgentIslandController controller([](base::Json) {});
    controller.apply(stateNamed("p"), frameOn(1, 416 + c.offset), screens);
    EXPECT_EQ(controller.model().hardwareNotchLayoutEnabled.get(), c.enabled) << c.offset;
    EXPECT_TRUE(controller.model().screenMetrics.get().hasNotch);  // the real notch is reported regardless
    EXPECT_EQ(controller.model().screenMetrics.get().notchWidth, 200);
  }
}

TEST(IslandController, MascotEpochCountsTurnsToVisible) {
  ScreenReading screens{platform::ScreenConfiguration{{notebook()}, 0}, false};
  AgentIslandController controller([](base::Json) {});
  const auto& model = controller.model();
  controller.apply(stateNamed("p"), frameOn(1, 416), screens);
  controller.apply(stateNamed("p"), frameOn(1, 416), screens);
  EXPECT_EQ(model.mascotAnimationEpoch.get(), 1);
  controller.apply(stateNamed("p", false), frameOn(1, 416), screens);
  EXPECT_FALSE(model.mascotAnimationsActive.get());
  controller.apply(stateNamed("p"), frameOn(1, 416), screens);
  EXPECT_EQ(model.mascotAnimationEpoch.get(), 2);
}

TEST(IslandController, CarrierFrameToScreenSpace) {
  ScreenReading screens{platform::ScreenConfiguration{{notebook(), external()}, 0}, false};
  AgentIslandController onNotebook([](base::Json) {});
  onNotebook.apply(stateNamed("p"), AgentIslandCarrierFrame{100, 0, 680, 54, 1, {0, 0, 1512, 982}, {}}, screens);
  EXPECT_EQ(onNotebook.lastScreenFrame(), (Rect{100, 928, 680, 54}));

  AgentIslandController onExternal([](base::Json) {});
  onExternal.apply(stateNamed("p"), AgentIslandCarrierFrame{1800, 0, 680, 54, 2, {1512, 0, 1920, 1080}, {}}, screens);
  EXPECT_EQ(onExternal.lastScreenFrame(), (Rect{1800, 928, 680, 54}));
  EXPECT_EQ(onExternal.model().screenMetrics.get().displayId, 2);
  EXPECT_EQ(onExternal.model().notchBaselineHeight.get(), 25);  // its own 25-point menu bar
  EXPECT_FALSE(onExternal.model().hardwareNotchLayoutEnabled.get());
}

TEST(IslandController, ScreenForFrameFallsBackByBoundsSizeThenMain) {
  const platform::ScreenConfiguration config{{notebook(), external()}, 0};
  struct Case {
    const char* name;
    AgentIslandCarrierFrame frame;
    std::optional<std::size_t> expected;
  };
  const Case cases[] = {
      {"ByNumber", frameOn(2, 0, {0, 0, 1, 1}), 1},
      {"ByBoundsIgnoringY", frameOn(9, 0, {1512.5, 400, 1920.4, 1080.9}), 1},
      {"BySizeOnly", frameOn(9, 0, {7000, 0, 1920, 1080}), 1},
      {"MainWhenNothingMatches", frameOn(9, 0, {0, 0, 800, 600}), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(screenForFrame(config, c.frame), c.expected) << c.name;
  EXPECT_EQ(screenForFrame(platform::ScreenConfiguration{{external(), notebook()}, std::nullopt}, frameOn(9, 0, {0, 0, 1, 1})), 0u);
  EXPECT_EQ(screenForFrame(platform::ScreenConfiguration{}, frameOn(1, 0)), std::nullopt);
}

TEST(IslandController, WithoutScreensUsesFallbackMetricsAndRawFrame) {
  ScreenReading none{};
  AgentIslandController controller([](base::Json) {});
  controller.apply(stateNamed("p"), AgentIslandCarrierFrame{524, 0, 680, 54, 1, {0, 0, 1728, 1117}, {}}, none);
  EXPECT_EQ(controller.model().screenMetrics.get(), AgentIslandScreenMetrics::fallback());
  EXPECT_EQ(controller.lastScreenFrame(), (Rect{524, 0, 680, 54}));
  EXPECT_FALSE(controller.model().hardwareNotchLayoutEnabled.get());  // the fallback has no notch
}

}  // namespace
}  // namespace notchbar::display_controller_manager_test
