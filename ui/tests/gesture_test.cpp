// Drags measured over time and in named spaces, drags whose view leaves, and which of several
// gestures under one press takes it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"

namespace ui {
namespace {

using testing::HostTest;
using Log = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60;

// ---- Velocity and the predicted end, against their closed forms

struct VelocityCase {
  const char* name;
  // Pointer speeds (points per second along x and y) for stretches of `frames` sixtieths of a
  // second, then a rest of `restBefore` seconds before the release.
  struct Stretch {
    double vx, vy;
    int frames;
  };
  std::vector<Stretch> stretches;
  double restBefore;
  Size velocity;  // expected at the release
};

class DragVelocityTest : public HostTest, public ::testing::WithParamInterface<VelocityCase> {};

TEST_P(DragVelocityTest, VelocityAndPredictedEndFollowTheLastTenthOfASecond) {
  const VelocityCase& c = GetParam();
  std::vector<DragValue> changes;
  std::optional<DragValue> ended;
  show(fillRect(Color::hex(0x0a84ff))
           .frame(400, 400)
           .gesture({.minimumDistance = 0,
                     .onChanged = [&](const DragValue& v) { changes.push_back(v); },
                     .onEnded = [&](const DragValue& v) { ended = v; },
                     .coordinateSpace = CoordinateSpace::window()}),
       {400, 400});
  Point p{200, 200};
  host().pointer({PointerPhase::down, p});
  const platform::MonoTime start = platform::monotonicNow();
  double elapsed = 0;
  for (const auto& s : c.stretches) {
    for (int i = 0; i < s.frames; ++i) {
      advance(kFrame);
      elapsed += kFrame;
      p = {p.x + s.vx * kFrame, p.y + s.vy * kFrame};
      host().pointer({PointerPhase::dragged, p});
    }
  }
  if (c.restBefore > 0) {
    advance(c.restBefore);
    elapsed += c.restBefore;
  }
  host().pointer({PointerPhase::up, p});
  ASSERT_TRUE(ended);
  EXPECT_NEAR(ended->velocity.width, c.velocity.width, 1e-3);
  EXPECT_NEAR(ended->velocity.height, c.velocity.height, 1e-3);
  // A glide decaying by 0.998 each millisecond goes v × 0.998 / 0.002 ms further.
  EXPECT_NEAR(ended->predictedEndLocation.x, p.x + c.velocity.width * 0.499, 1e-3);
  EXPECT_NEAR(ended->predictedEndLocation.y, p.y + c.velocity.height * 0.499, 1e-3);
  EXPECT_NEAR(ended->location.x, p.x, 1e-9);
  EXPECT_NEAR(ended->translation().height, p.y - 200, 1e-9);
  EXPECT_NEAR(platform::toSeconds(ended->time - start), elapsed, 1e-6);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.front().startLocation, (Point{200, 200}));
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragVelocityTest,
    ::testing::Values(VelocityCase{"steadyRight", {{120, 0, 12}}, 0, {120, 0}},
                      VelocityCase{"steadyUp", {{0, -300, 9}}, 0, {0, -300}},
                      VelocityCase{"steadyDiagonal", {{240, 90, 20}}, 0, {240, 90}},
                      // Only the last tenth of a second counts: six frames at the new speed.
                      VelocityCase{"speedsUp", {{100, 0, 12}, {400, 0, 6}}, 0, {400, 0}},
                      VelocityCase{"turnsBack", {{200, 50, 10}, {-150, 0, 8}}, 0, {-150, 0}},
                      // A pointer that rested before it let go throws nothing.
                      VelocityCase{"restsThenReleases", {{300, 300, 10}}, 0.2, {0, 0}}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- Locations in named spaces while the dragged view's parent moves

struct SpaceCase {
  const char* name;
  CoordinateSpace space;
  Point start, end;
};

class DragSpaceTest : public HostTest, public ::testing::WithParamInterface<SpaceCase> {
 protected:
  // A list 20 points in from the window's corner; the row's parent sits `shift` points down
  // it, as a row being reordered does.
  View scene(double shift) {
    const DragGesture drag{.minimumDistance = 5,
                           .onChanged = [this](const DragValue& v) { changes.push_back(v); },
                           .onEnded = [this](const DragValue& v) { ended = v; },
                           .coordinateSpace = GetParam().space};
    View row = fillRect(Color::hex(0x30d158)).frame(100, 40).gesture(drag);
    View parent = vStack({row}, HorizontalAlignment::leading(), 0).coordinateSpace("parent").offset(0, shift);
    return vStack({parent}, HorizontalAlignment::leading(), 0)
        .frame(160, 260, Alignment::topLeading())
        .coordinateSpace("list")
        .padding(20)
        .frame(200, 300, Alignment::topLeading());
  }
  std::vector<DragValue> changes;
  std::optional<DragValue> ended;
};

TEST_P(DragSpaceTest, LocationsAreMeasuredInTheSpaceAsItIsPlacedAtEachEvent) {
  show(scene(0), {200, 300});
  host().pointer({PointerPhase::down, {50, 40}});
  host().pointer({PointerPhase::dragged, {50, 50}});
  host().setRoot(scene(30));
  settle();
  host().pointer({PointerPhase::dragged, {50, 90}});
  host().pointer({PointerPhase::up, {50, 90}});
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->startLocation, GetParam().start);
  EXPECT_EQ(ended->location, GetParam().end);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes.back().location, GetParam().end);
}

// The pointer goes from (50,40) to (50,90) of the window while the row's parent moves 30 down.
INSTANTIATE_TEST_SUITE_P(Drags, DragSpaceTest,
                         ::testing::Values(SpaceCase{"window", CoordinateSpace::window(), {50, 40}, {50, 90}},
                                           SpaceCase{"list", CoordinateSpace::named("list"), {30, 20}, {30, 70}},
                                           SpaceCase{"local", CoordinateSpace::local(), {30, 20}, {30, 40}},
                                           SpaceCase{"movingParent", CoordinateSpace::named("parent"), {30, 20},
                                                     {30, 40}},
                                           SpaceCase{"unnamed", CoordinateSpace::named("nowhere"), {50, 40},
                                                     {50, 90}}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- A dragged view that leaves mid-drag

struct LeaveCase {
  const char* name;
  bool animated;     // removed inside an animation, so it plays its removal
  bool wholeBranch;  // its parent goes with it
};

class DragLeaveTest : public HostTest, public ::testing::WithParamInterface<LeaveCase> {
 protected:
  View scene(bool withRow) {
    View row = fillRect(Color::hex(0xff9f0a))
                   .frame(100, 40)
                   .gesture({.minimumDistance = 5,
                             .onChanged = [this](const DragValue& v) { log.push_back("changed " + at(v.location)); },
                             .onEnded = [this](const DragValue& v) { log.push_back("ended " + at(v.location)); }});
    View branch = withRow ? vStack({row, fillRect(Color::hex(0xdddddd)).frame(100, 20)}, {}, 0) : emptyView();
    if (!withRow && !GetParam().wholeBranch) branch = vStack({emptyView(), fillRect(Color::hex(0xdddddd)).frame(100, 20)}, {}, 0);
    return vStack({branch, fillRect(Color::hex(0x888888)).frame(100, 40)}, {}, 0).frame(200, 200, Alignment::top());
  }
  static std::string at(Point p) { return std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y))); }
  Log log;
};

TEST_P(DragLeaveTest, EndsWithItsLastLocationAndHearsNoMore) {
  show(scene(true), {200, 200});
  host().pointer({PointerPhase::down, {100, 20}});
  host().pointer({PointerPhase::dragged, {110, 25}});
  host().pointer({PointerPhase::dragged, {120, 30}});
  if (GetParam().animated) host().setRoot(scene(false), Transaction{Animation::linear(1), false});
  else host().setRoot(scene(false));
  settle();
  // The gesture ended when its view left, not at the next event.
  EXPECT_EQ(log, (Log{"changed 60,25", "changed 70,30", "ended 70,30"}));
  host().pointer({PointerPhase::dragged, {150, 60}});
  host().pointer({PointerPhase::up, {150, 60}});
  EXPECT_EQ(log.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragLeaveTest,
                         ::testing::Values(LeaveCase{"removed", false, false}, LeaveCase{"fadesOut", true, false},
                                           LeaveCase{"branchRemoved", false, true},
                                           LeaveCase{"branchFadesOut", true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- Which gesture takes a press

// A 200 × 200 list that drags vertically, holding a 200 × 50 row at its top that swipes
// sideways and takes taps.
struct PrecedenceCase {
  const char* name;
  GesturePriority listPriority;
  std::optional<Axis> listAxis;
  std::vector<Point> moves;  // from the press at (100, 25), each a sixtieth of a second apart
  Log expected;
};

class PrecedenceTest : public HostTest, public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(PrecedenceTest, OneGestureTakesThePress) {
  const PrecedenceCase& c = GetParam();
  Log log;
  auto once = [&log](const std::string& what) {
    if (log.empty() || log.back() != what) log.push_back(what);
  };
  View row = fillRect(Color::hex(0x64d2ff))
                 .frame(200, 50)
                 .onTap([&] { log.push_back("row tap"); })
                 .gesture({.onChanged = [&](const DragValue&) { once("row swipe"); },
                           .onEnded = [&](const DragValue&) { log.push_back("row swipe end"); },
                           .axis = Axis::horizontal});
  show(vStack({row, spacer()}, {}, 0)
           .frame(200, 200)
           .contentShape(Shape::rectangle())
           .gesture({.onChanged = [&](const DragValue&) { once("list drag"); },
                     .onEnded = [&](const DragValue&) { log.push_back("list drag end"); },
                     .axis = c.listAxis,
                     .priority = c.listPriority}),
       {200, 200});
  host().pointer({PointerPhase::down, {100, 25}});
  Point last{100, 25};
  for (Point p : c.moves) {
    advance(kFrame);
    host().pointer({PointerPhase::dragged, p});
    last = p;
  }
  host().pointer({PointerPhase::up, last});
  EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, PrecedenceTest,
    ::testing::Values(
        PrecedenceCase{"stillIsATap", GesturePriority::normal, Axis::vertical, {}, {"row tap"}},
        PrecedenceCase{"jitterIsStillATap", GesturePriority::normal, Axis::vertical, {{103, 27}}, {"row tap"}},
        PrecedenceCase{"sidewaysIsTheRowsSwipe",
                       GesturePriority::normal,
                       Axis::vertical,
                       {{106, 26}, {115, 27}, {140, 28}},
                       {"row swipe", "row swipe end"}},
        PrecedenceCase{"downIsTheListsDrag",
                       GesturePriority::normal,
                       Axis::vertical,
                       {{101, 31}, {102, 40}, {103, 80}},
                       {"list drag", "list drag end"}},
        // A list whose drag has no axis still lets the row decide first...
        PrecedenceCase{"innermostFirst", GesturePriority::normal, std::nullopt, {{130, 25}},
                       {"row swipe", "row swipe end"}},
        // ...unless it is marked high priority.
        PrecedenceCase{"highPriorityOuterWins", GesturePriority::high, std::nullopt, {{130, 25}},
                       {"list drag", "list drag end"}}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- Scroll gestures with an axis: a row's swipe against its list's scrolling

TEST_F(HostTest, ScrollGesturesStayWithTheViewWhoseAxisTheyBeganAlong) {
  Log log;
  auto logger = [&log](std::string name) {
    return [&log, name](const ScrollEvent& e, Point) {
      log.push_back(name + " " + std::to_string(int(e.phase)) + "/" + std::to_string(int(e.momentumPhase)));
    };
  };
  show(vStack({fillRect(Color::hex(0x64d2ff)).frame(200, 50).onScroll(logger("row"), Axis::horizontal), spacer()},
              {}, 0)
           .frame(200, 200)
           .contentShape(Shape::rectangle())
           .onScroll(logger("list"), Axis::vertical),
       {200, 200});
  const Point p{100, 25};
  // Sideways: the beginning, without motion, waits for the first motion to choose the row.
  host().scroll({p, 0, 0, ScrollPhase::began});
  host().scroll({p, -6, 1, ScrollPhase::changed});
  host().scroll({p, 0, 8, ScrollPhase::changed});  // stays with the row though it turned
  host().scroll({p, 0, 0, ScrollPhase::ended});
  host().scroll({p, -3, 0, ScrollPhase::none, ScrollPhase::began});
  // Downwards over the same row: the list.
  host().scroll({p, 0, 0, ScrollPhase::began});
  host().scroll({p, 1, 6, ScrollPhase::changed});
  host().scroll({p, 0, 0, ScrollPhase::ended});
  // A notched wheel has no phases: each notch is chosen on its own.
  host().scroll({p, 0, 3, ScrollPhase::none, ScrollPhase::none, false});
  host().scroll({p, 3, 0, ScrollPhase::none, ScrollPhase::none, false});
  EXPECT_EQ(log, (Log{"row 2/0", "row 3/0", "row 3/0", "row 4/0", "row 0/2", "list 2/0", "list 3/0", "list 4/0",
                      "list 0/0", "row 0/0"}));
}

}  // namespace
}  // namespace ui
