// What a click on the island asks of the host: a press in the menu-bar zone as it is released,
// and one decision however many readings of the same click arrive.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/island_click.h"
#include "platform/virtual_clock.h"
#include "testkit/case_name.h"

namespace notchbar {
namespace {

using testkit::PrintTo;

AgentIslandLayout compactLayout(double width) {
  AgentIslandLayout l;
  l.width = width;
  l.height = 32;
  l.menuBarZoneHeight = 32;
  return l;
}

// ---- What a press in the menu-bar zone asks when released

struct PressCase {
  std::string name;
  AgentIslandLayout layout;
  double startX;
  platform::Point release;
  std::optional<double> lastCompactWidth;
  IslandClickRequest request;
};

AgentIslandLayout expandedAround(bool notch) {
  AgentIslandLayout l;
  l.expanded = true;
  l.width = 440;
  l.hasHardwareNotch = notch;
  l.notchWidth = 200;
  return l;
}

class PressRelease : public ::testing::TestWithParam<PressCase> {};

// The carrier is centred on x 756; presses go down at y 970.
TEST_P(PressRelease, AsksWhatTheClickMeans) {
  const auto& c = GetParam();
  const IslandPress press{{c.startX, 970}, 756, c.layout};
  EXPECT_EQ(pressRequest(press, c.release, c.lastCompactWidth), c.request);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PressRelease,
    ::testing::Values(
        PressCase{"CompactStillExpands", compactLayout(264), 756, {760, 966}, std::nullopt, IslandClickRequest::expand},
        PressCase{"MovedMoreThanFourIsNoClick", compactLayout(264), 756, {761, 970}, std::nullopt, IslandClickRequest::none},
        PressCase{"ExpandedWithinTheCompactSpanCollapses", expandedAround(true), 870, {870, 970}, 264,
                  IslandClickRequest::collapse},
        PressCase{"ExpandedNearItsRightEndKeepsItsControls", expandedAround(true), 880, {880, 970}, 264,
                  IslandClickRequest::none},
        PressCase{"ExpandedBesideTheCompactSpanAsksNothing", expandedAround(true), 620, {620, 970}, 264,
                  IslandClickRequest::none},
        PressCase{"WithoutACompactWidthTheNotchIsTheSpan", expandedAround(true), 650, {650, 970}, std::nullopt,
                  IslandClickRequest::none},
        PressCase{"WithoutANotchTheSpanIs210", expandedAround(false), 652, {652, 970}, std::nullopt,
                  IslandClickRequest::collapse}),
    testkit::CaseName());

// The controller's press handling reports a click first, then the panel's tap does, within one
// dispatch of the event: one request goes out. The next click, in a later turn, is decided anew.
TEST(ClickDecision, TheSameClickHeardTwiceIsDecidedOnceAndTheNextClickAgain) {
  platform::VirtualClock clock;
  std::vector<base::Json> sent;
  IslandClickDecision clicks([&](base::Json e) { sent.push_back(std::move(e)); });
  clicks.decide(IslandClickRequest::expand);
  clicks.decide(IslandClickRequest::expand);
  ASSERT_EQ(sent, (std::vector<base::Json>{{{"type", "expand"}}}));
  ASSERT_TRUE(clock.advance(platform::Duration::zero()));
  clicks.decide(IslandClickRequest::none);  // a drag's release decides the click: nothing goes out
  clicks.decide(IslandClickRequest::expand);
  EXPECT_EQ(sent.size(), 1u);
  ASSERT_TRUE(clock.advance(platform::Duration::zero()));
  clicks.decide(IslandClickRequest::collapse);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], (base::Json{{"type", "collapse"}}));
}

}  // namespace
}  // namespace notchbar
