// winprobe's window, screen and key queries and "activate", end to end on the simulated
// desktop.

#include <string>
#include <vector>

#include "apps/desktop/native/winprobe/tests/winprobe_fixture.h"
#include "testkit/case_name.h"

namespace winprobe_test {
namespace {

using testkit::PrintTo;

base::Json window(int number, const base::Json& rect, base::Json extra = base::Json::object()) {
  base::Json w{{"number", number}, {"ownerPid", 600 + number}, {"ownerName", "App"}, {"bounds", rect}};
  w.update(extra);
  return w;
}

TEST(Windows, ListsOnlyWindowsAUserCouldPointAtFrontToBack) {
  const base::Json scenario = world({{"windows",
                                      {{"windows",
                                        {window(1, bounds(0, 0, 100, 100), {{"ownerName", "Window Server"}}),
                                         window(2, bounds(10, 10, 100, 100), {{"alpha", 0.01}}),
                                         window(3, bounds(20, 30, 100, 50), {{"alpha", 0.011}}),
                                         window(4, bounds(0, 0, 100, 100), {{"layer", 20}}),
                                         window(5, bounds(-50, 5, 40, 60), {{"layer", 19}}),
                                         window(6, bounds(0, 0, 100, 100), {{"layer", -1}}),
                                         window(7, bounds(0, 0, 3, 100)),
                                         window(8, bounds(7.5, 8, 4, 4)),
                                         window(9, bounds(0, 0, 100, 3.9)),
                                         window(10, bounds(0, 0, 100, 100), {{"onScreen", false}}),
                                         window(11, bounds(0, 0, 100, 100), {{"desktopElement", true}}),
                                         window(12, bounds(0, 0, 100, 100), {{"minimized", true}})}}}}});
  Probe probe(scenario);
  EXPECT_EQ(probe.ask({{"id", "w"}, {"op", "windows"}}),
            (base::Json{{"id", "w"},
                        {"windows",
                         {{{"hwnd", 3}, {"pid", 603}, {"rect", {20, 30, 120, 80}}},
                          {{"hwnd", 5}, {"pid", 605}, {"rect", {-50, 5, -10, 65}}},
                          {{"hwnd", 8}, {"pid", 608}, {"rect", {7.5, 8, 11.5, 12}}}}}}));
}

TEST(Windows, TheDefaultDesktopListsItsApplicationWindowsButNotTheMenuBar) {
  Probe probe;
  const auto reply = probe.ask({{"op", "windows"}});
  std::vector<std::int64_t> numbers;
  for (const auto& w : reply["windows"]) numbers.push_back(w["hwnd"].get<std::int64_t>());
  EXPECT_EQ(numbers, (std::vector<std::int64_t>{1201, 1202, 1203}));
}

// One screen 800 points high; a band at the top, a band at the bottom, a column through both
// and a window over the whole screen, front to back.
const base::Json kStack = world(
    {{"screens",
      {{"screens", {{{"displayNumber", 1}, {"frame", bounds(0, 0, 1000, 800)}}}}}},
     {"windows",
      {{"windows",
        {window(100, bounds(0, 0, 1000, 100)), window(200, bounds(0, 700, 1000, 100)),
         window(300, bounds(50, 0, 200, 800)), window(400, bounds(0, 0, 1000, 800), {{"layer", -2147483603}})}}}}});

struct WindowAtCase {
  const char* name;
  base::Json request;
  std::int64_t hwnd;
};

class WindowAt : public ::testing::TestWithParam<WindowAtCase> {};

TEST_P(WindowAt, AnswersTheTopmostWindowNotExcluded) {
  Probe probe(kStack);
  base::Json request = GetParam().request;
  request["id"] = 9;
  request["op"] = "window-at";
  EXPECT_EQ(probe.ask(request), (base::Json{{"id", 9}, {"hwnd", GetParam().hwnd}}));
}

INSTANTIATE_TEST_SUITE_P(
    Points, WindowAt,
    ::testing::Values(
        WindowAtCase{"Topmost", {{"x", 60}, {"y", 50}, {"exclude", base::Json::array()}}, 100},
        WindowAtCase{"YCountsFromTheTop", {{"x", 600}, {"y", 750}}, 200},
        WindowAtCase{"TopEdgeOfTheMenuBarScreen", {{"x", 600}, {"y", 0}}, 100},
        WindowAtCase{"BottomEdgeBelongsToTheWindowBelow", {{"x", 600}, {"y", 100}}, 400},
        WindowAtCase{"ExcludedTopmostGivesTheNextDown", {{"x", 60}, {"y", 50}, {"exclude", {100}}}, 300},
        WindowAtCase{"DuplicatesCollapse", {{"x", 60}, {"y", 50}, {"exclude", {100, 100, 100}}}, 300},
        WindowAtCase{"TwoExcluded", {{"x", 60}, {"y", 50}, {"exclude", {300, 100}}}, 400},
        WindowAtCase{"EveryWindowExcludedGivesZero", {{"x", 60}, {"y", 50}, {"exclude", {100, 300, 400}}}, 0},
        WindowAtCase{"ExcludingOthersChangesNothing", {{"x", 600}, {"y", 400}, {"exclude", {100, 300}}}, 400},
        WindowAtCase{"NoWindowGivesZero", {{"x", 1200}, {"y", 50}}, 0},
        WindowAtCase{"ExcludeNotAnArrayCountsAsEmpty", {{"x", 60}, {"y", 50}, {"exclude", "abc"}}, 100},
        WindowAtCase{"ExcludeWithAFractionCountsAsEmpty", {{"x", 60}, {"y", 50}, {"exclude", {300, 100.5}}}, 100},
        WindowAtCase{"BooleansAreNumbers", {{"x", true}, {"y", false}}, 100}),
    testkit::CaseName());

TEST(Screens, ReportEachNumberedScreenWithItsTopInset) {
  const base::Json scenario = world(
      {{"screens",
        {{"screens",
          {{{"displayNumber", 1}, {"frame", bounds(0, 0, 1512, 982)}, {"safeAreaTop", 32}},
           {{"displayNumber", "abc"}, {"frame", bounds(1512, 0, 800, 600)}, {"safeAreaTop", 10}},
           {{"displayNumber", 2.7}, {"frame", bounds(-800, 0, 800, 600)}},
           {{"frame", bounds(0, 982, 800, 600)}},
           {{"displayNumber", 69734662}, {"frame", bounds(0, -600, 800, 600)}, {"safeAreaTop", 24.5}}}}}}});
  Probe probe(scenario);
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "screens"}}),
            (base::Json{{"id", 1},
                        {"screens",
                         {{{"id", 1}, {"top", 32}}, {{"id", 2}, {"top", 0}}, {{"id", 69734662}, {"top", 24.5}}}}}));
}

TEST(Screens, NoScreensGiveAnEmptyList) {
  Probe probe(world({{"screens", {{"screens", base::Json::array()}}}}));
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "screens"}}), (base::Json{{"id", 1}, {"screens", base::Json::array()}}));
}

void inject(Probe& probe, base::Json event) {
  event["cmd"] = "inject";
  probe.control().requestOk(event);
}

constexpr std::uint64_t kShift = 0x20000;
constexpr std::uint64_t kCommand = 0x100000;

TEST(Keys, HeldModifiersAreNamedInTableOrderWhateverTheOrderOfPressing) {
  Probe probe;
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "keys"}}), (base::Json{{"id", 1}, {"keys", base::Json::array()}}));
  inject(probe, {{"type", "flagsChanged"}, {"key", 56}, {"flags", kShift}});
  inject(probe, {{"type", "flagsChanged"}, {"key", 55}, {"flags", kShift | kCommand}});
  EXPECT_EQ(probe.ask({{"id", 2}, {"op", "keys"}}), (base::Json{{"id", 2}, {"keys", {"\u2318", "\u21E7"}}}));
  inject(probe, {{"type", "flagsChanged"}, {"key", 56}, {"flags", kCommand}});
  EXPECT_EQ(probe.ask({{"id", 3}, {"op", "keys"}}), (base::Json{{"id", 3}, {"keys", {"\u2318"}}}));
}

TEST(Keys, OfNineHeldKeysTheFirstEightInTableOrderAreNamed) {
  Probe probe;
  // X, G, Z, H, F, D, S, A, then Return; the right Command key and F5 are not watched.
  for (const int key : {7, 5, 6, 4, 3, 2, 1, 0, 36}) inject(probe, {{"type", "keyDown"}, {"key", key}});
  inject(probe, {{"type", "flagsChanged"}, {"key", 54}, {"flags", kCommand}});
  inject(probe, {{"type", "keyDown"}, {"key", 96}});
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "keys"}}),
            (base::Json{{"id", 1}, {"keys", {"Return", "A", "S", "D", "F", "H", "G", "Z"}}}));
  inject(probe, {{"type", "keyUp"}, {"key", 36}});
  inject(probe, {{"type", "keyDown"}, {"key", 126}});
  EXPECT_EQ(probe.ask({{"id", 2}, {"op", "keys"}}),
            (base::Json{{"id", 2}, {"keys", {"\u2191", "A", "S", "D", "F", "H", "G", "Z"}}}));
}

TEST(Keys, WithoutInputMonitoringTheKeysAreNull) {
  Probe probe(world({{"permissions", {{"grants", {{"inputMonitoring", false}}}}}}));
  inject(probe, {{"type", "keyDown"}, {"key", 0}});
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "keys"}}), (base::Json{{"id", 1}, {"keys", nullptr}}));
}

TEST(Frontmost, IsThePidOfTheFrontApplicationOrNull) {
  Probe probe;
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "frontmost"}}), (base::Json{{"id", 1}, {"pid", 502}}));
  probe.control().set("applications", {{"frontmost", nullptr}});
  EXPECT_EQ(probe.ask({{"id", 2}, {"op", "frontmost"}}), (base::Json{{"id", 2}, {"pid", nullptr}}));
}

struct ActivateCase {
  const char* name;
  base::Json pid;
  bool ok;
  base::Json front;  // the frontmost application afterwards
};

class Activate : public ::testing::TestWithParam<ActivateCase> {};

TEST_P(Activate, AnswersWhetherTheApplicationWasAskedToComeForward) {
  const base::Json scenario = world({{"applications",
                                      {{"running",
                                        {{{"pid", 502}, {"name", "Notes"}},
                                         {{"pid", 503}, {"name", "Safari"}},
                                         {{"pid", 504}, {"name", "Stubborn"}, {"activation", "refused"}}}},
                                       {"frontmost", 502}}}});
  Probe probe(scenario);
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "activate"}, {"pid", GetParam().pid}}),
            (base::Json{{"id", 1}, {"ok", GetParam().ok}}));
  EXPECT_EQ(probe.ask({{"id", 2}, {"op", "frontmost"}}), (base::Json{{"id", 2}, {"pid", GetParam().front}}));
}

INSTANTIATE_TEST_SUITE_P(Pids, Activate,
                         ::testing::Values(ActivateCase{"Running", 503, true, 503},
                                           ActivateCase{"FractionDropped", 503.9, true, 503},
                                           ActivateCase{"NotRunning", 9999, false, 502},
                                           ActivateCase{"Refused", 504, false, 502},
                                           ActivateCase{"OutOfRange", 4294967799.0, false, 502}),
                         testkit::CaseName());

}  // namespace
}  // namespace winprobe_test
