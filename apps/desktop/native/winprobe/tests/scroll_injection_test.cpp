// winprobe's "scroll-target" and "scroll" end to end: which window lies under a point, and the
// one pixel scroll posted to its process, as the desktop received it.

#include <unistd.h>

#include <string>
#include <vector>

#include "apps/desktop/native/winprobe/tests/winprobe_fixture.h"
#include "testkit/case_name.h"

namespace winprobe_test {
namespace {

using testkit::PrintTo;

const base::Json kUntrusted = world({{"permissions", {{"grants", {{"accessibility", false}}}}}});
const base::Json kWithoutWindowLocation = world({{"symbols", {{"missing", {"CGEventSetWindowLocation"}}}}});

base::Json scrollRequest(base::Json changes = base::Json::object()) {
  base::Json request{{"id", "s"}, {"op", "scroll"}, {"pid", 502}, {"hwnd", 1201}, {"x", 300}, {"y", 300}, {"delta", -40}};
  request.update(changes);
  return request;
}

const base::Json kOk{{"id", "s"}, {"ok", true}};
const base::Json kRefused{{"id", "s"}, {"ok", false}};

struct TargetCase {
  const char* name;
  double x;
  double y;
  base::Json reply;  // besides "id"
};

class ScrollTarget : public ::testing::TestWithParam<TargetCase> {};

// Notes (1201) lies in front of Safari (1202); the desktop picture is behind both.
TEST_P(ScrollTarget, NamesTheWindowOfTheProcessUnderThePoint) {
  Probe probe;
  base::Json expected = GetParam().reply;
  expected["id"] = 4;
  EXPECT_EQ(probe.ask({{"id", 4}, {"op", "scroll-target"}, {"x", GetParam().x}, {"y", GetParam().y}}), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ScrollTarget,
    ::testing::Values(TargetCase{"InsideTheFrontWindow", 300, 300, {{"hwnd", 1201}, {"pid", 502}}},
                      TargetCase{"LeftEdgeHits", 220, 300, {{"hwnd", 1201}, {"pid", 502}}},
                      TargetCase{"TopEdgeHits", 300, 140, {{"hwnd", 1201}, {"pid", 502}}},
                      TargetCase{"RightEdgeMisses", 1120, 300, {{"hwnd", 1202}, {"pid", 503}}},
                      TargetCase{"BottomEdgeMisses", 300, 760, {{"hwnd", 1202}, {"pid", 503}}},
                      TargetCase{"OverTheDesktop", 50, 900, {{"ok", false}}},
                      TargetCase{"OverTheMenuBar", 50, 10, {{"ok", false}}}),
    testkit::CaseName());

// The host's windows, a panel above the Dock's level and a sliver of a window, over Notes.
base::Json hostWorld() {
  const int host = static_cast<int>(::getpid());
  auto windowOf = [](int number, int pid, const base::Json& rect, int layer) {
    return base::Json{{"number", number}, {"ownerPid", pid}, {"bounds", rect}, {"layer", layer}};
  };
  auto axApp = [](int pid, std::vector<int> numbers) {
    base::Json windows = base::Json::array();
    for (const int n : numbers) windows.push_back({{"window", n}});
    return base::Json{{"pid", pid}, {"windows", windows}};
  };
  return world(
      {{"applications",
        {{"running", {{{"pid", 502}, {"name", "Notes"}}, {{"pid", 700}, {"name", "Panel"}}, {{"pid", host}, {"name", "Host"}}}}}},
       {"windows",
        {{"windows",
          {windowOf(50, 700, bounds(0, 0, 200, 200), 25), windowOf(51, 700, bounds(0, 300, 3, 100), 0),
           windowOf(60, host, bounds(400, 0, 200, 200), 0), windowOf(61, host, bounds(700, 0, 200, 200), 25),
           windowOf(1201, 502, bounds(0, 0, 1000, 800), 0)}}}},
       {"accessibility",
        {{"applications", {axApp(502, {1201}), axApp(700, {50, 51}), axApp(host, {60, 61})}}}}});
}

double clockNow(Probe& probe) { return probe.control().dump("clock")["now"].get<double>(); }

TEST(ScrollTarget, TheHostsOwnWindowIsLookedPastForATenthOfASecondThenAnswered) {
  Probe probe(hostWorld());
  const double before = clockNow(probe);
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "scroll-target"}, {"x", 500}, {"y", 100}}),
            (base::Json{{"id", 1}, {"hwnd", 60}, {"pid", ::getpid()}}));
  EXPECT_NEAR(clockNow(probe) - before, 0.1, 1e-6);
  // Not among the windows a user could point at: then there is no target at all.
  EXPECT_EQ(probe.ask({{"id", 2}, {"op", "scroll-target"}, {"x", 800}, {"y", 100}}), (base::Json{{"id", 2}, {"ok", false}}));
  const double afterHost = clockNow(probe);
  EXPECT_EQ(probe.ask({{"id", 3}, {"op", "scroll-target"}, {"x", 500}, {"y", 500}}),
            (base::Json{{"id", 3}, {"hwnd", 1201}, {"pid", 502}}));
  EXPECT_EQ(clockNow(probe), afterHost);
}

TEST(ScrollTarget, AWindowTheListLeavesOutIsNoTarget) {
  Probe probe(hostWorld());
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "scroll-target"}, {"x", 100}, {"y", 100}}), (base::Json{{"id", 1}, {"ok", false}}));
  EXPECT_EQ(probe.ask({{"id", 2}, {"op", "scroll-target"}, {"x", 1}, {"y", 350}}), (base::Json{{"id", 2}, {"ok", false}}));
}

TEST(ScrollTarget, WithoutAccessibilityTrustThereIsNoTarget) {
  Probe probe(kUntrusted);
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "scroll-target"}, {"x", 300}, {"y", 300}}), (base::Json{{"id", 1}, {"ok", false}}));
}

TEST(ScrollTarget, StillWorksWithoutTheWindowLocationFunction) {
  Probe probe(kWithoutWindowLocation);
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "scroll-target"}, {"x", 300}, {"y", 300}}),
            (base::Json{{"id", 1}, {"hwnd", 1201}, {"pid", 502}}));
  EXPECT_EQ(probe.ask(scrollRequest()), kRefused);
}

TEST(Scroll, PostsOnePixelScrollToTheProcessAddressedToItsWindow) {
  Probe probe;
  EXPECT_EQ(probe.ask(scrollRequest()), kOk);
  const auto posted = probe.control().logOf("event-posted");
  ASSERT_EQ(posted.size(), 1u);
  const auto& event = posted[0];
  EXPECT_EQ(event["tap"], "pid");
  EXPECT_EQ(event["pid"], 502);
  EXPECT_EQ(event["type"], "scrollWheel");
  EXPECT_EQ(event["scrollUnit"], "pixel");
  EXPECT_EQ(event["wheelCount"], 1);
  EXPECT_EQ(event["flags"], 0);
  EXPECT_EQ(event["location"], base::Json({300, 300}));
  EXPECT_EQ(event["windowLocation"], base::Json({300, 300}));
  const auto& fields = event["fields"];
  EXPECT_EQ(fields["96"], -40);
  EXPECT_EQ(fields.value("97", 0), 0);
  EXPECT_EQ(fields["51"], 1201);
  EXPECT_EQ(fields["91"], 1201);
  EXPECT_EQ(fields["92"], 1201);
  EXPECT_EQ(fields["40"], 502);
  EXPECT_EQ(fields["45"], 0);  // the combined session state's source
  EXPECT_EQ(fields["41"], probe.program().pid());
}

struct DeltaCase {
  const char* name;
  base::Json delta;
  std::optional<int> posted;  // none: refused
};

class ScrollDelta : public ::testing::TestWithParam<DeltaCase> {};

TEST_P(ScrollDelta, OnlyDownwardStepsOfOneTo120PixelsArePosted) {
  Probe probe;
  EXPECT_EQ(probe.ask(scrollRequest({{"delta", GetParam().delta}})), GetParam().posted ? kOk : kRefused);
  const auto posted = probe.control().logOf("event-posted");
  ASSERT_EQ(posted.size(), GetParam().posted ? 1u : 0u);
  if (GetParam().posted) {
    EXPECT_EQ(posted[0]["fields"]["96"], *GetParam().posted);
  }
}

INSTANTIATE_TEST_SUITE_P(Deltas, ScrollDelta,
                         ::testing::Values(DeltaCase{"MinusOne", -1, -1}, DeltaCase{"Minus120", -120, -120},
                                           DeltaCase{"FractionDropped", -40.7, -40}, DeltaCase{"True", true, std::nullopt},
                                           DeltaCase{"Zero", 0, std::nullopt}, DeltaCase{"One", 1, std::nullopt},
                                           DeltaCase{"Plus120", 120, std::nullopt},
                                           DeltaCase{"Minus121", -121, std::nullopt},
                                           DeltaCase{"BeyondInt32", -4294967336.0, std::nullopt}),
                         testkit::CaseName());

struct FailureCase {
  const char* name;
  base::Json scenario;
  base::Json changes;
};

class ScrollFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScrollFailure, AnswersNotOkAndPostsNothing) {
  Probe probe(GetParam().scenario);
  base::Json request = scrollRequest();
  for (const auto& [key, value] : GetParam().changes.items()) {
    if (value == "absent") {
      request.erase(key);
    } else {
      request[key] = value;
    }
  }
  EXPECT_EQ(probe.ask(request), kRefused);
  EXPECT_TRUE(probe.control().logOf("event-posted").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollFailure,
    ::testing::Values(
        FailureCase{"Untrusted", kUntrusted, base::Json::object()},
        FailureCase{"NoWindowLocationFunction", kWithoutWindowLocation, base::Json::object()},
        FailureCase{"AnotherWindowUnderThePoint", world(), {{"hwnd", 1202}}},
        FailureCase{"AnotherProcessUnderThePoint", world(), {{"pid", 503}}},
        FailureCase{"NoWindowUnderThePoint", world(), {{"x", 50}, {"y", 900}}},
        FailureCase{"NoEventSource", world({{"events", {{"refuseSources", true}}}}), base::Json::object()},
        FailureCase{"NoEvent", world({{"events", {{"refuseEvents", true}}}}), base::Json::object()},
        FailureCase{"PidAsText", world(), {{"pid", "502"}}},
        FailureCase{"HwndMissing", world(), {{"hwnd", "absent"}}},
        FailureCase{"XMissing", world(), {{"x", "absent"}}},
        FailureCase{"YNull", world(), {{"y", nullptr}}},
        FailureCase{"DeltaMissing", world(), {{"delta", "absent"}}}),
    testkit::CaseName());

}  // namespace
}  // namespace winprobe_test
