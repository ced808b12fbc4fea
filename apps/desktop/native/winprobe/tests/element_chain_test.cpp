// winprobe's "elements" end to end: the chain of element rectangles under a point, the fast way
// up from the hit element and the search down a window, with their limits and time budget on
// the virtual clock.

#include <string>
#include <vector>

#include "apps/desktop/native/winprobe/tests/winprobe_fixture.h"
#include "testkit/case_name.h"

namespace winprobe_test {
namespace {

using testkit::PrintTo;

constexpr int kPid = 800;

base::Json element(const char* role, std::vector<double> frame, base::Json children = base::Json::array()) {
  return {{"role", role}, {"frame", frame}, {"children", std::move(children)}};
}

// `levels` groups nested in one another, each 2 points inside the one around it.
base::Json nestedGroups(std::vector<double> outer, int levels) {
  base::Json inner = base::Json::array();
  for (int level = levels; level >= 1; --level) {
    const double inset = 2.0 * level;
    base::Json group = element("AXGroup", {outer[0] + inset, outer[1] + inset, outer[2] - 2 * inset, outer[3] - 2 * inset},
                               std::move(inner));
    inner = base::Json::array({std::move(group)});
  }
  return inner;
}

// One application whose accessibility windows are `windows`, front to back.
base::Json chainWorld(base::Json windows, base::Json appFields = base::Json::object()) {
  base::Json app{{"pid", kPid}, {"windows", std::move(windows)}};
  app.update(appFields);
  return world({{"applications", {{"running", {{{"pid", kPid}, {"name", "Chains"}}}}, {"frontmost", kPid}}},
                {"accessibility", {{"applications", {std::move(app)}}}}});
}

base::Json ask(const base::Json& scenario, base::Json request) {
  Probe probe(scenario);
  request["id"] = "e";
  request["op"] = "elements";
  if (!request.contains("pid")) request["pid"] = kPid;
  auto reply = probe.ask(request);
  EXPECT_EQ(reply["id"], "e");
  reply.erase("id");
  return reply;
}

base::Json chain(std::vector<std::vector<double>> rects, std::vector<double> preferred) {
  return {{"rects", rects}, {"preferredRect", preferred}};
}

const base::Json kNoChain{{"rects", base::Json::array()}};

TEST(ElementChain, AFieldInAScrollAreaGivesFieldScrollAreaAndWindowWithTheScrollAreaPreferred) {
  const base::Json scenario = chainWorld(
      {element("AXWindow", {100, 100, 600, 400},
               {element("AXScrollArea", {120, 140, 300, 300},
                        {element("AXGroup", {130, 150, 200, 100}, {element("AXTextField", {130, 150, 200, 100})})}),
                element("AXButton", {500, 120, 50, 20})})});
  EXPECT_EQ(ask(scenario, {{"x", 150}, {"y", 160}}),
            chain({{130, 150, 330, 250}, {120, 140, 420, 440}, {100, 100, 700, 500}}, {120, 140, 420, 440}));
}

TEST(ElementChain, OverAWebViewTheOutermostWebAreaIsPreferred) {
  const base::Json scenario = chainWorld({element(
      "AXWindow", {0, 0, 800, 600},
      {element("AXScrollArea", {0, 50, 800, 550},
               {element("AXWebArea", {10, 60, 780, 530},
                        {element("AXScrollArea", {20, 70, 760, 500},
                                 {element("AXWebArea", {30, 80, 700, 400}, {element("AXLink", {40, 90, 100, 20})})})})})})});
  EXPECT_EQ(ask(scenario, {{"x", 50}, {"y", 95}}),
            chain({{40, 90, 140, 110}, {30, 80, 730, 480}, {20, 70, 780, 570}, {10, 60, 790, 590}, {0, 50, 800, 600},
                   {0, 0, 800, 600}},
                  {10, 60, 790, 590}));
}

TEST(ElementChain, AHitElementTooSmallToHaveAFrameIsLeftOut) {
  const base::Json scenario = chainWorld({element(
      "AXWindow", {0, 0, 400, 400}, {element("AXGroup", {5, 5, 100, 100}, {element("AXImage", {10, 10, 3, 20})})})});
  EXPECT_EQ(ask(scenario, {{"x", 11}, {"y", 15}}), chain({{5, 5, 105, 105}, {0, 0, 400, 400}}, {0, 0, 400, 400}));
}

// Two windows of the application, the second 2 points to the right of the first and behind it.
const base::Json kTwoWindows = chainWorld(
    {element("AXWindow", {100, 100, 400, 300}, {element("AXButton", {150, 150, 100, 50})}),
     element("AXWindow", {102, 100, 400, 300}, {element("AXButton", {140, 140, 200, 100})})});

struct BoundsCase {
  const char* name;
  base::Json rect;
  base::Json reply;
};

class PinnedWindow : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(PinnedWindow, OnlyAWindowMatchingTheBoundsWithinTwoPointsIsAccepted) {
  base::Json request{{"x", 200}, {"y", 170}};
  if (!GetParam().rect.is_null()) request["rect"] = GetParam().rect;
  EXPECT_EQ(ask(kTwoWindows, request), GetParam().reply);
}

const base::Json kFront = chain({{150, 150, 250, 200}, {100, 100, 500, 400}}, {100, 100, 500, 400});
const base::Json kBack = chain({{140, 140, 340, 240}, {102, 100, 502, 400}}, {102, 100, 502, 400});

INSTANTIATE_TEST_SUITE_P(
    Rects, PinnedWindow,
    ::testing::Values(BoundsCase{"NoRect", nullptr, kFront},
                      BoundsCase{"Exact", {100, 100, 500, 400}, kFront},
                      BoundsCase{"WithinOnePointNine", {101.9, 98.1, 503.8, 396.2}, kFront},
                      BoundsCase{"TwoPointsOffFindsTheOtherWindow", {102, 100, 502, 400}, kBack},
                      BoundsCase{"WidthTwoPointsOffMatchesNeither", {100, 100, 502, 400}, kNoChain},
                      BoundsCase{"InvertedIsIgnored", {10, 10, 5, 50}, kFront},
                      BoundsCase{"ThreeNumbersAreIgnored", {102, 100, 502}, kFront},
                      BoundsCase{"NonNumbersAreIgnored", {102, 100, "502", 400}, kFront},
                      BoundsCase{"AnObjectIsIgnored", {{"minX", 102}}, kFront}),
    testkit::CaseName());

TEST(ElementChain, NoWindowAtThePointGivesAnEmptyChainWithoutPreference) {
  EXPECT_EQ(ask(kTwoWindows, {{"x", 5}, {"y", 5}}), kNoChain);
  EXPECT_EQ(ask(kTwoWindows, {{"x", 200}, {"y", 170}, {"pid", 4242}}), kNoChain);
  EXPECT_EQ(ask(chainWorld(base::Json::array()), {{"x", 200}, {"y", 170}}), kNoChain);
}

TEST(ElementChain, WithoutAccessibilityTrustTheChainIsEmpty) {
  base::Json scenario = kTwoWindows;
  scenario["permissions"] = {{"grants", {{"accessibility", false}}}};
  EXPECT_EQ(ask(scenario, {{"x", 200}, {"y", 170}}), kNoChain);
}

// A front window 45 levels deep, so the walk up from the hit element gives up after 40, and a
// second window at the point.
base::Json deepWorld(std::vector<double> second) {
  return chainWorld({element("AXWindow", {0, 0, 600, 600}, nestedGroups({0, 0, 600, 600}, 45)),
                     element("AXWindow", second, {element("AXButton", {80, 80, 100, 100})})});
}

TEST(ElementChain, WhenTheWalkUpFailsTheSmallerWindowAtThePointIsSearched) {
  EXPECT_EQ(ask(deepWorld({50, 50, 300, 300}), {{"x", 100}, {"y", 100}}),
            chain({{80, 80, 180, 180}, {50, 50, 350, 350}}, {50, 50, 350, 350}));
}

TEST(ElementChain, OfWindowsOfEqualAreaTheFirstListedIsSearchedDownToTheDepthLimit) {
  const auto reply = ask(deepWorld({0, 0, 600, 600}), {{"x", 100}, {"y", 100}});
  std::vector<std::vector<double>> expected;
  for (int level = 40; level >= 0; --level) {
    const double inset = 2.0 * level;
    expected.push_back({inset, inset, 600 - inset, 600 - inset});
  }
  EXPECT_EQ(reply, chain(expected, {0, 0, 600, 600}));
}

// A front window that does not match the bounds, so the search runs down the second one.
base::Json searchWorld(base::Json secondChildren, base::Json appFields = base::Json::object()) {
  return chainWorld({element("AXWindow", {0, 0, 1000, 800}),
                     element("AXWindow", {100, 100, 600, 400}, std::move(secondChildren))},
                    std::move(appFields));
}
const base::Json kSecond = {100, 100, 700, 500};

TEST(ElementChain, TheSearchPrefersAChainThroughAWebAreaOverALongerOne) {
  const base::Json scenario = searchWorld(
      {element("AXGroup", {150, 150, 100, 100},
               {element("AXGroup", {160, 160, 80, 80}, {element("AXGroup", {170, 170, 60, 60})})}),
       element("AXWebArea", {120, 120, 400, 300}, {element("AXGroup", {150, 150, 200, 200})})});
  EXPECT_EQ(ask(scenario, {{"x", 180}, {"y", 180}, {"rect", kSecond}}),
            chain({{150, 150, 350, 350}, {120, 120, 520, 420}, {100, 100, 700, 500}}, {120, 120, 520, 420}));
}

TEST(ElementChain, TheSearchPrefersTheScrollAreaNearestTheWindowAndStoresEqualFramesOnce) {
  const base::Json scenario = searchWorld({element(
      "AXScrollArea", {110, 110, 500, 300},
      {element("AXScrollArea", {120, 120, 300, 200}, {element("AXGroup", {120, 120, 300, 200})})})});
  EXPECT_EQ(ask(scenario, {{"x", 180}, {"y", 180}, {"rect", kSecond}}),
            chain({{120, 120, 420, 320}, {110, 110, 610, 410}, {100, 100, 700, 500}}, {110, 110, 610, 410}));
}

// Thirty nested levels in the searched window.
std::vector<std::vector<double>> searchedLevels(const base::Json& reply) {
  return reply["rects"].get<std::vector<std::vector<double>>>();
}

TEST(ElementChain, ASlowApplicationGetsTheOutermostLevelsFoundWithinTheBudget) {
  const base::Json request{{"x", 180}, {"y", 180}, {"rect", kSecond}};
  const auto complete = searchedLevels(ask(searchWorld(nestedGroups({100, 100, 600, 400}, 30)), request));
  ASSERT_EQ(complete.size(), 31u);

  const auto reply = ask(searchWorld(nestedGroups({100, 100, 600, 400}, 30), {{"latency", 0.004}}), request);
  EXPECT_EQ(reply["preferredRect"], kSecond);
  const auto cut = searchedLevels(reply);
  ASSERT_GT(cut.size(), 1u);
  ASSERT_LT(cut.size(), complete.size());
  // The levels found are the outermost ones, innermost first.
  EXPECT_EQ(cut, std::vector(complete.end() - static_cast<std::ptrdiff_t>(cut.size()), complete.end()));
}

TEST(ElementChain, AHungApplicationGivesAnEmptyChain) {
  const base::Json scenario = searchWorld(nestedGroups({100, 100, 600, 400}, 3), {{"hung", true}});
  EXPECT_EQ(ask(scenario, {{"x", 180}, {"y", 180}}), kNoChain);
}

}  // namespace
}  // namespace winprobe_test
