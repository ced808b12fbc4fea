// Matched geometry with a source and followers, on the virtual clock: a follower shows its
// content at the frame of its own namespace's source, follows it as it moves, goes back to its
// own place when the source leaves, and follows a source that moves from one branch to another.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"

namespace ui {
namespace {

using testing::HostTest;

// Where the source of the key "badge" in namespace A is: a small square at the left or at the
// right of one branch, nowhere, or a large box in another branch.
enum class Where { left, right, gone, large };

// Namespace B holds the same key with a source of its own that never moves. Follower A fills
// whatever frame it is given (its own place is 10×10 at (95, 75)); follower B keeps its size and
// takes only its source's centre (its own place is at (15, 75)).
View scene(Where where) {
  return component("Scene", [where](Component& c) {
    const Namespace a(c.id(), "A");
    const Namespace b(c.id(), "B");
    const MatchedGeometry follower{.isSource = false};
    const MatchedGeometry centreOnly{.isSource = false, .properties = MatchedProperties::position};
    View followerA = fillRect(Color::hex(0xff9f0a))
                         .accessibilityLabel("follower A")
                         .matchedGeometry("badge", a, follower)
                         .frame(10, 10)
                         .position(100, 80);
    View sourceB = fillRect(Color::hex(0x30d158)).accessibilityLabel("source B").matchedGeometry("badge", b).frame(30, 30).position(100, 50);
    View followerB = fillRect(Color::hex(0x64d2ff))
                         .accessibilityLabel("follower B")
                         .frame(10, 10)
                         .matchedGeometry("badge", b, centreOnly)
                         .position(20, 80);
    View small = where == Where::left || where == Where::right
                     ? fillRect(Color::hex(0x5e5ce6))
                           .accessibilityLabel("source A")
                           .matchedGeometry("badge", a)
                           .frame(20, 20)
                           .position(where == Where::left ? 20 : 180, 20)
                     : emptyView();
    View large = where == Where::large ? fillRect(Color::hex(0x5e5ce6))
                                             .accessibilityLabel("source A")
                                             .matchedGeometry("badge", a)
                                             .frame(60, 40)
                                             .position(150, 60)
                                       : emptyView();
    return zStack({followerA, sourceB, followerB, zStack({small}), zStack({large})}, Alignment::topLeading());
  });
}

struct Sample {
  double at;  // seconds after the change
  Rect sourceA, followerA, followerB;
};

struct FollowCase {
  const char* name;
  Where to;
  std::vector<Sample> samples;
};

const Rect kLeft{10, 10, 20, 20};
const Rect kRight{170, 10, 20, 20};
const Rect kLarge{120, 40, 60, 40};
const Rect kOwnA{95, 75, 10, 10};
const Rect kOnB{95, 45, 10, 10};  // follower B's size at source B's centre
const Rect kGone{-999, -999, -999, -999};

class MatchedFollowTest : public HostTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(MatchedFollowTest, FollowersTrackTheSourceOfTheirOwnNamespace) {
  std::optional<State<Where>> where;
  show(component("Root",
                 [&](Component& c) {
                   where = c.state("where", Where::left);
                   return scene(**where);
                 }),
       {200, 100});
  ASSERT_EQ(frame("source A"), kLeft);
  EXPECT_EQ(frame("follower A"), kLeft) << "a follower shows its content at its source's frame";
  EXPECT_EQ(frame("follower B"), kOnB) << "the same key in another namespace has its own source";
  where->set(GetParam().to, Animation::linear(1));
  settle();
  double at = 0;
  for (const Sample& s : GetParam().samples) {
    advance(s.at - at);
    at = s.at;
    EXPECT_EQ(frame("source A"), s.sourceA) << "t=" << s.at;
    EXPECT_EQ(frame("follower A"), s.followerA) << "t=" << s.at;
    EXPECT_EQ(frame("follower B"), s.followerB) << "t=" << s.at;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MatchedFollowTest,
    ::testing::Values(
        FollowCase{"SourceMovesAndItsFollowerMovesWithIt",
                   Where::right,
                   {{0.5, {90, 10, 20, 20}, {90, 10, 20, 20}, kOnB}, {1.1, kRight, kRight, kOnB}}},
        FollowCase{"SourceLeavesAndItsFollowerGoesBackToItsOwnPlace",
                   Where::gone,
                   {{0.5, {10, 10, 20, 20}, {52.5, 42.5, 15, 15}, kOnB}, {1.1, kGone, kOwnA, kOnB}}},
        FollowCase{"SourceMovesToAnotherBranchAndGrowsOnTheWay",
                   Where::large,
                   {{0.5, {65, 25, 40, 30}, {65, 25, 40, 30}, kOnB}, {1.1, kLarge, kLarge, kOnB}}}),
    [](const auto& c) { return std::string(c.param.name); });

// Size only: the follower keeps its own anchor point and takes the source's size about it.
TEST_F(HostTest, AFollowerOfSizeAloneGrowsAboutItsOwnAnchor) {
  show(component("Sizes", [](Component& c) {
         const Namespace space(c.id(), "size");
         View source = fillRect(Color::hex(0x5e5ce6)).matchedGeometry("box", space).frame(40, 20).position(30, 30);
         View grows = fillRect(Color::hex(0xff9f0a))
                          .accessibilityLabel("grows")
                          .matchedGeometry("box", space,
                                           {.isSource = false, .properties = MatchedProperties::size,
                                            .anchor = UnitPoint::bottomTrailing()})
                          .frame(10, 10)
                          .position(150, 50);
         return zStack({source, grows}, Alignment::topLeading());
       }),
       {200, 100});
  EXPECT_EQ(frame("grows"), (Rect{115, 35, 40, 20}));  // its bottom-right corner stays at (155, 55)
}

}  // namespace
}  // namespace ui
