// Screen measurement and the preferred screen, on hand-built screen configurations.

#include <gtest/gtest.h>

#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"
#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"
#include "base/json.h"

namespace notchbar {
namespace {

namespace provider = AgentIslandScreenMetricsProvider;
using platform::Rect;
using platform::Screen;
using platform::WindowInfo;

using testing::external;
using testing::notebook;

ScreenReading readingOf(std::vector<Screen> screens, std::optional<std::size_t> main = 0, bool simulate = false) {
  return ScreenReading{platform::ScreenConfiguration{std::move(screens), main}, simulate};
}

TEST(ScreenMetricsNotch, WidthFromAuxiliaryAreasOrClampedDefault) {
  struct Case {
    const char* name;
    double width;
    std::optional<Rect> left;
    std::optional<Rect> right;
    bool hasNotch;
    double notchWidth;
  };
  const Case cases[] = {
      {"BothAreas", 1512, Rect{0, 950, 656, 32}, Rect{856, 950, 656, 32}, true, 200},
      {"NoAreas", 1512, std::nullopt, std::nullopt, false, 211.68},
      {"NarrowWithoutAreas", 1000, std::nullopt, std::nullopt, false, 160},
      {"WideWithoutAreas", 2000, std::nullopt, std::nullopt, false, 240},
      {"AreasOfZeroWidth", 1512, Rect{0, 950, 0, 32}, Rect{1512, 950, 0, 32}, true, 211.68},
      {"OnlyLeftArea", 1512, Rect{0, 950, 700, 32}, std::nullopt, true, 812},
      {"AreasCoveringTheWidth", 1512, Rect{0, 950, 800, 32}, Rect{712, 950, 800, 32}, true, 1},
  };
  for (const auto& c : cases) {
    Screen s = notebook();
    s.frame.width = c.width;
    s.auxiliaryTopLeftArea = c.left;
    s.auxiliaryTopRightArea = c.right;
    const auto m = provider::metrics(readingOf({s}), 0);
    EXPECT_EQ(m.hasNotch, c.hasNotch) << c.name;
    EXPECT_DOUBLE_EQ(m.notchWidth, c.notchWidth) << c.name;
  }
}

TEST(ScreenMetricsNotch, NotebookMeasuresAsExpected) {
  const auto m = provider::metrics(readingOf({notebook()}), 0);
  EXPECT_EQ(m.displayId, 1);
  EXPECT_EQ(m.frame, (AgentIslandRect{0, 0, 1512, 982}));
  EXPECT_TRUE(m.hasNotch);
  EXPECT_FALSE(m.hasSystemIsland);
  EXPECT_EQ(m.notchWidth, 200);
  EXPECT_EQ(m.topBarHeight, 32);  // the safe area wins over the 38-point menu bar
  EXPECT_EQ(m.menuBarHeight, 38);
  EXPECT_EQ(m.safeAreaTop, 32);
  EXPECT_TRUE(m.isMain);
  EXPECT_EQ(m.signature, "0:0:1512:982:1");
}

TEST(ScreenMetricsTopBar, SafeAreaThenMenuBarThenMainMenuBarThenDefault) {
  Screen withMenuBar = external();
  withMenuBar.visibleFrame.height -= 25;  // its own 25-point menu bar

  Screen mainWithoutSafeArea = notebook();
  mainWithoutSafeArea.safeAreaTop = 0;

  Screen flatMain = external(3, {0, 0, 1440, 900});  // no menu bar anywhere

  struct Case {
    const char* name;
    std::vector<Screen> screens;
    std::optional<std::size_t> main;
    std::size_t index;
    double topBar;
    double menuBar;
  };
  const Case cases[] = {
      {"SafeArea", {notebook()}, 0, 0, 32, 38},
      {"OwnMenuBar", {mainWithoutSafeArea, withMenuBar}, 0, 1, 25, 25},
      {"MenuBarWithoutSafeArea", {mainWithoutSafeArea}, 0, 0, 38, 38},
      {"SecondaryTakesTheMainMenuBar", {notebook(), external()}, 0, 1, 38, 0},
      {"NoMenuBarAnywhere", {flatMain, external()}, 0, 1, 25, 0},
      {"NoMainScreen", {notebook(), external()}, std::nullopt, 1, 25, 0},
  };
  for (const auto& c : cases) {
    const auto m = provider::metrics(readingOf(c.screens, c.main), c.index);
    EXPECT_EQ(m.topBarHeight, c.topBar) << c.name;
    EXPECT_EQ(m.menuBarHeight, c.menuBar) << c.name;
  }
}

TEST(ScreenMetricsSystemIsland, SimulationSwitchMarksOnlyTheFirstScreen) {
  const auto reading = readingOf({external(5, {0, 0, 1512, 982}), notebook()}, 0, /*simulate=*/true);
  const auto all = provider::allMetrics(reading);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0].hasSystemIsland);
  EXPECT_FALSE(all[0].hasNotch);
  EXPECT_DOUBLE_EQ(all[0].notchWidth, 211.68);
  EXPECT_FALSE(all[1].hasSystemIsland);
  EXPECT_TRUE(all[1].hasNotch);
  EXPECT_FALSE(all[1].isMain);
}

TEST(ScreenMetricsSystemIsland, PlatformHintsDecide) {
  struct Case {
    const char* name;
    Screen screen;
    bool expected;
  };
  Screen hud = external();
  hud.centerHudDefaultFrame = Rect{600, 900, 300, 60};
  Screen emptyHud = external();
  emptyHud.centerHudDefaultFrame = Rect{0, 0, 0, 0};
  Screen touch = notebook();
  touch.touchCapabilities = 3;
  Screen touchEven = notebook();
  touchEven.touchCapabilities = 2;
  Screen touchExternal = external();
  touchExternal.touchCapabilities = 1;
  Screen touchNoNumber = notebook();
  touchNoNumber.touchCapabilities = 1;
  touchNoNumber.displayNumber = std::string("one");
  Screen touchZero = notebook(0);
  touchZero.touchCapabilities = 1;
  Screen touchWraps = notebook(std::int64_t{1} << 32);  // reads as 0 in 32 bits
  touchWraps.touchCapabilities = 1;
  const Case cases[] = {
      {"HudFrame", hud, true},           {"EmptyHudFrame", emptyHud, false},
      {"BuiltInTouch", touch, true},     {"BuiltInTouchBitClear", touchEven, false},
      {"NotBuiltIn", touchExternal, false}, {"NoNumber", touchNoNumber, false},
      {"NumberZero", touchZero, false},  {"NumberWrapsToZero", touchWraps, false},
      {"NoHints", notebook(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(provider::screenHasSystemIsland(readingOf({c.screen}), 0), c.expected) << c.name;
  }
  const auto m = provider::metrics(readingOf({touch}), 0);
  EXPECT_FALSE(m.hasNotch);  // a system island hides the camera notch
  EXPECT_DOUBLE_EQ(m.notchWidth, 211.68);
}

TEST(ScreenMetricsIdentity, DisplayNumberForms) {
  struct Case {
    platform::DeviceDescriptionValue value;
    std::int64_t id;
  };
  for (const auto& c : {Case{std::monostate{}, 0}, Case{std::int64_t{69734208}, 69734208}, Case{2.9, 2},
                        Case{std::string("3"), 0}, Case{1e300, 0}}) {
    Screen s = notebook();
    s.displayNumber = c.value;
    EXPECT_EQ(provider::displayId(s), c.id);
  }
}

TEST(ScreenMetricsIdentity, SignatureUsesTheIntegralFrame) {
  Screen s = external(7, {1512.4, -97.6, 1919.2, 1080});
  EXPECT_EQ(provider::signature(s), "1512:-98:1920:1081:7");
  const auto m = provider::metrics(readingOf({notebook(), s}), 1);
  EXPECT_EQ(m.frame, (AgentIslandRect{1512, -98, 1920, 1081}));
  s.displayNumber = std::monostate{};
  EXPECT_EQ(provider::signature(s), "1512:-98:1920:1081:0");
}

WindowInfo window(std::int32_t pid, Rect bounds, std::int64_t layer = 0) {
  WindowInfo w;
  w.ownerPid = pid;
  w.bounds = bounds;
  w.layer = layer;
  return w;
}

constexpr platform::ProcessId kSelf = 900;

TEST(PreferredScreen, FollowsTheFrontWindow) {
  // The external display sits to the right, 98 points lower at its top than the notebook.
  const auto twoScreens = readingOf({notebook(), external(2, {1512, -98, 1920, 1080})});
  // Top-left coordinates: the external display spans y 0..1080 in screen space -98..982,
  // i.e. top-left y from 0 to 1080.
  const Rect onExternal{1600, 100, 800, 600};
  const Rect onNotebook{100, 100, 800, 600};
  const Rect lowOnExternal{1600, 900, 800, 160};  // centre below the notebook's bottom edge

  struct Case {
    const char* name;
    std::optional<platform::ProcessId> front;
    std::vector<WindowInfo> windows;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"FrontAppWindowOnExternal", 501, {window(501, onExternal)}, 2},
      {"FrontAppWindowOnNotebook", 501, {window(502, onExternal), window(501, onNotebook)}, 1},
      {"FrontAppHasNoWindowTakesAnyOther", 501, {window(502, onExternal)}, 2},
      {"SelfFrontSkipsOwnWindows", kSelf, {window(kSelf, onNotebook), window(502, onExternal)}, 2},
      {"PanelsAndMenusDoNotQualify", 501, {window(501, onExternal, 3), window(501, onNotebook)}, 1},
      {"EmptyBoundsDoNotQualify", 501, {window(501, {1600, 100, 0, 600}), window(501, onNotebook)}, 1},
      {"WindowBelowTheNotebookEdge", 501, {window(501, lowOnExternal)}, 2},
      {"NoFrontAppUsesTheNotch", std::nullopt, {window(501, onExternal)}, 1},
      {"NoWindowUsesTheNotch", 501, {}, 1},
  };
  for (const auto& c : cases) {
    FrontWindowReading reading{c.front, kSelf, c.windows};
    const auto index = provider::preferredScreen(twoScreens, reading);
    ASSERT_TRUE(index) << c.name;
    EXPECT_EQ(provider::displayId(twoScreens.configuration.screens[*index]), c.expected) << c.name;
  }
}

TEST(PreferredScreen, CentreOffEveryScreenTakesTheLargestOverlap) {
  // Two screens side by side with a gap; the window's centre falls into the gap.
  const auto reading = readingOf({external(1, {0, 0, 1000, 800}), external(2, {1100, 0, 1000, 800})});
  FrontWindowReading front{501, kSelf, {window(501, {900, 100, 450, 400})}};  // 100 on 1, 250 on 2
  EXPECT_EQ(provider::preferredScreen(reading, front), 1u);
  front.windows = {window(501, {850, 100, 400, 400})};  // 150 on each: the earlier wins
  EXPECT_EQ(provider::preferredScreen(reading, front), 0u);
}

TEST(PreferredScreen, ConvertsWindowBoundsBeforeTesting) {
  // The external display stands above and to the right of the notebook: its screen frame
  // spans y 500..1580, which the window list reaches with negative top-left y values.
  Screen above;
  above.displayNumber = std::int64_t{2};
  above.frame = {1512, 500, 1920, 1080};
  above.visibleFrame = above.frame;
  const ScreenReading reading{platform::ScreenConfiguration{{notebook(), above}, 0}, false};
  FrontWindowReading front{501, 900, {}};
  WindowInfo w;
  w.ownerPid = 501;
  w.bounds = {1600, -500, 800, 400};
  front.windows = {w};
  EXPECT_EQ(AgentIslandScreenMetricsProvider::preferredScreen(reading, front), 1u);
}

TEST(PreferredScreen, FallbacksWithoutAWindow) {
  FrontWindowReading none{std::nullopt, kSelf, {}};
  EXPECT_EQ(provider::preferredScreen(readingOf({}), none), std::nullopt);
  EXPECT_EQ(provider::preferredScreen(readingOf({external(1), external(2)}, 1), none), 1u);  // main
  EXPECT_EQ(provider::preferredScreen(readingOf({external(1), external(2)}, std::nullopt), none), 0u);
  EXPECT_EQ(provider::preferredScreen(readingOf({external(1), notebook(2)}, 0), none), 1u);  // notch
  EXPECT_EQ(provider::preferredScreen(readingOf({external(1), external(2)}, 0, true), none), 0u);
  // A window off every screen falls back the same way.
  FrontWindowReading offscreen{501, kSelf, {window(501, {-5000, -5000, 100, 100})}};
  EXPECT_EQ(provider::preferredScreen(readingOf({external(1), notebook(2)}, 0), offscreen), 1u);
}

TEST(ScreenMetricsEvent, ListsScreensAndThePreferredDisplay) {
  FrontWindowReading none{std::nullopt, kSelf, {}};
  const auto event = provider::screenMetricsEvent(readingOf({notebook(), external()}), none);
  EXPECT_EQ(event["type"], "screen-metrics");
  ASSERT_EQ(event["screens"].size(), 2u);
  EXPECT_EQ(event["screens"][0]["signature"], "0:0:1512:982:1");
  EXPECT_EQ(event["screens"][1]["isMain"], false);
  EXPECT_EQ(event["preferredDisplayId"], 1);
  EXPECT_FALSE(event.contains("displayId"));

  const auto empty = provider::screenMetricsEvent(readingOf({}, std::nullopt), none);
  EXPECT_EQ(base::writeJson(empty), R"({"screens":[],"type":"screen-metrics"})");
}

}  // namespace
}  // namespace notchbar
