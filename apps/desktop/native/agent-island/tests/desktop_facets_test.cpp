// The screens, windows and applications of the simulated desktop, as the program reads them
// through the platform API, and as tests change them through `set`.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"
#include "platform/applications.h"
#include "platform/screens.h"
#include "platform/windows.h"
#include "testkit/sim_desktop.h"

namespace notchbar {
namespace {

using base::Json;
namespace provider = AgentIslandScreenMetricsProvider;

Json control(const Json& request) { return testkit::simRequest(request); }

// Every test starts from the built-in desktop.
class DesktopFacets : public ::testing::Test {
 protected:
  void SetUp() override { testkit::simRestoreDefaults({"screens", "windows", "applications"}); }
};

// The signature names a screen by its whole frame and number: fractions widen the frame to
// whole points, and values past the whole numbers a double holds exactly are written out in
// full, however long the text gets.
TEST(ScreenSignature, WholeFrameAndNumberWhateverTheirSize) {
  struct Case {
    platform::Rect frame;
    platform::DeviceDescriptionValue number;
    std::string signature;
  };
  const Case cases[] = {
      {{0, 0, 1512, 982}, std::int64_t{1}, "0:0:1512:982:1"},
      {{-1920, -0.0, 1920, 1080}, std::int64_t{2}, "-1920:0:1920:1080:2"},  // -0 is written as 0
      {{0.5, 0, 1511.25, 982}, 3.9, "0:0:1512:982:3"},                      // a fractional number truncates
      {{0, 0, 1e20, 982}, std::string("7"), "0:0:100000000000000000000:982:0"},
      {{-9e15, -9e15, 1.8e16, 1.8e16}, std::int64_t{-9223372036854775807 - 1},
       "-9000000000000000:-9000000000000000:18000000000000000:18000000000000000:-9223372036854775808"},
  };
  for (const auto& c : cases) {
    platform::Screen screen;
    screen.frame = c.frame;
    screen.displayNumber = c.number;
    EXPECT_EQ(provider::signature(screen), c.signature);
  }
}

TEST_F(DesktopFacets, DefaultDesktopIsANotchedNotebook) {
  const auto screens = platform::currentScreens();
  ASSERT_EQ(screens.screens.size(), 1u);
  EXPECT_EQ(screens.mainIndex, 0u);
  const auto m = provider::metrics(ScreenReading{screens, false}, 0);
  EXPECT_EQ(m.signature, "0:0:1512:982:1");
  EXPECT_TRUE(m.hasNotch);
  EXPECT_EQ(m.notchWidth, 200);
  EXPECT_EQ(m.safeAreaTop, 32);
  EXPECT_EQ(m.menuBarHeight, 38);
  EXPECT_EQ(screens.screens[0].backingScale, 2);

  const auto front = platform::frontmostApplication();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->name, "Notes");
  const auto windows = platform::windowList();
  ASSERT_FALSE(windows.empty());
  EXPECT_EQ(windows.size(), 4u);  // the desktop picture is left out
  EXPECT_EQ(platform::windowList({.onScreenOnly = true, .excludeDesktopElements = false}).size(), 5u);

  const auto apps = platform::runningApplications();
  EXPECT_TRUE(std::any_of(apps.begin(), apps.end(),
                          [](const auto& app) { return app.pid == platform::currentProcessId(); }));
  EXPECT_EQ(platform::currentProcessId(), ::getpid());
}

TEST_F(DesktopFacets, SetReplacesTheScreens) {
  const auto reply = control(Json::parse(R"({"cmd":"set","facet":"screens","main":1,"screens":[
      {"displayNumber": "built-in", "frame": {"x":0,"y":0,"width":1440,"height":900}},
      {"displayNumber": 2.0, "frame": {"x":1440,"y":0,"width":1920,"height":1080},
       "visibleFrame": {"x":1440,"y":0,"width":1920,"height":1055}}]})"));
  EXPECT_EQ(reply["ok"], true) << reply.dump();
  const auto screens = platform::currentScreens();
  ASSERT_EQ(screens.screens.size(), 2u);
  EXPECT_EQ(screens.mainIndex, 1u);
  EXPECT_EQ(provider::displayId(screens.screens[0]), 0);  // not a number
  EXPECT_EQ(provider::displayId(screens.screens[1]), 2);
  EXPECT_EQ(screens.screens[0].visibleFrame, screens.screens[0].frame);  // defaults to the frame

  const auto noMain = control(Json::parse(R"({"cmd":"set","facet":"screens","main":null,"screens":[]})"));
  EXPECT_EQ(noMain["ok"], true);
  EXPECT_EQ(platform::currentScreens().main(), nullptr);
}

TEST_F(DesktopFacets, MalformedSetChangesNothing) {
  for (const char* request : {
           R"({"cmd":"set","facet":"screens","screens":[{"frame":{"x":0}}]})",
           R"({"cmd":"set","facet":"screens","screens":[],"main":0})",
           R"({"cmd":"set","facet":"screens"})",
           R"({"cmd":"set","facet":"applications","frontmost":"Notes"})",
           R"({"cmd":"set","facet":"windows","windows":[{"number":1,"ownerPid":2}]})",
       }) {
    const auto reply = control(Json::parse(request));
    EXPECT_EQ(reply["ok"], false) << request;
    EXPECT_TRUE(reply.contains("error")) << request;
  }
  EXPECT_EQ(platform::currentScreens().screens.size(), 1u);
  EXPECT_EQ(platform::frontmostApplication()->name, "Notes");
  EXPECT_EQ(platform::windowList().size(), 4u);
}

TEST_F(DesktopFacets, FrontmostCanBeThisProcessOrNone) {
  EXPECT_EQ(control(Json::parse(R"({"cmd":"set","facet":"applications","frontmost":"self"})"))["ok"], true);
  EXPECT_EQ(platform::frontmostApplication()->pid, platform::currentProcessId());
  EXPECT_EQ(control(Json::parse(R"({"cmd":"set","facet":"applications","frontmost":null})"))["ok"], true);
  EXPECT_FALSE(platform::frontmostApplication());
  EXPECT_EQ(control(Json::parse(R"({"cmd":"set","facet":"applications","frontmost":503})"))["ok"], true);
  EXPECT_EQ(platform::frontmostApplication()->bundleId, "com.apple.Safari");
  // A process that is not running cannot be frontmost.
  EXPECT_EQ(control(Json::parse(R"({"cmd":"set","facet":"applications","frontmost":4242})"))["ok"], true);
  EXPECT_FALSE(platform::frontmostApplication());
}

TEST_F(DesktopFacets, WindowsOwnedBySelfAndOffScreenWindows) {
  const auto reply = control(Json::parse(R"({"cmd":"set","facet":"windows","windows":[
      {"number": 7, "ownerPid": "self", "bounds": {"x":0,"y":0,"width":10,"height":10}},
      {"number": 8, "ownerPid": 502, "onScreen": false, "bounds": {"x":0,"y":0,"width":10,"height":10}}]})"));
  EXPECT_EQ(reply["ok"], true) << reply.dump();
  const auto visible = platform::windowList();
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0].ownerPid, platform::currentProcessId());
  EXPECT_EQ(platform::windowList({.onScreenOnly = false}).size(), 2u);
}

TEST_F(DesktopFacets, DumpShowsTheWorld) {
  const auto reply = control(Json{{"cmd", "dump"}});
  const auto& world = reply["world"];
  EXPECT_EQ(world["screens"]["screens"][0]["displayNumber"], 1);
  EXPECT_EQ(world["screens"]["main"], 0);
  EXPECT_EQ(world["applications"]["frontmost"], 502);
  EXPECT_EQ(world["windows"].size(), 5u);
}

TEST(WindowCoordinates, FlipAroundTheFirstScreen) {
  const platform::ScreenConfiguration screens{{platform::Screen{.frame = {0, 0, 1512, 982}}}, 0};
  const platform::Rect topLeft{100, 50, 400, 300};
  const auto flipped = platform::topLeftToScreenSpace(topLeft, screens);
  EXPECT_EQ(flipped, (platform::Rect{100, 632, 400, 300}));
  EXPECT_EQ(platform::screenSpaceToTopLeft(flipped, screens), topLeft);
}

}  // namespace
}  // namespace notchbar
