// Stepped timelines on the virtual clock: their content follows the clock step by step as the
// host shows frames, with no body run and one wake per step while nothing else moves, and an
// animated change beside them leaves their content where its step puts it.

#include <gtest/gtest.h>

#include <optional>

#include "ui/shape_view.h"
#include "ui/stepped_timeline.h"
#include "ui/tests/host_fixture.h"

namespace ui {
namespace {

using testing::HostTest;

class SteppedTimelineTest : public HostTest {
 protected:
  int clockBodies = 0;
  int frames = 0;
  std::optional<State<double>> y;

  // A marker 10 points further right at each step of 0.1 s, in a component of its own, beside a
  // square whose place is state.
  void showTimeline() {
    show(component("Page",
                   [this](Component& c) {
                     y = c.state("y", 0.0);
                     return zStack({component("Clock",
                                              [this](Component& clock) {
                                                ++clockBodies;
                                                const platform::MonoTime start =
                                                    *clock.state("start", platform::monotonicNow());
                                                return steppedTimeline(start, platform::seconds(0.1), marker);
                                              }),
                                    fill(Shape::rectangle(), Color::white(1))
                                        .frame(20, 20)
                                        .accessibilityLabel("square")
                                        .offset(0, **y)},
                                   Alignment::topLeading());
                   }),
         {200, 100});
    host().setOnFrame([this] { ++frames; });
    settle();
  }

  static View marker(platform::Duration elapsed) {
    return fill(Shape::rectangle(), Color::black())
        .frame(10, 10)
        .accessibilityLabel("marker")
        .offset(platform::toSeconds(elapsed) * 100, 0)
        .frame(200, 100, Alignment::topLeading());
  }
};

TEST_F(SteppedTimelineTest, ShowsEachStepAsItBeginsWithoutBuildingAndWakesOncePerStep) {
  showTimeline();
  const int bodies = clockBodies;
  const int framesBefore = frames;
  struct Case {
    double advance;
    double markerX;
  };
  // Moments just inside and just past steps' starts, ending 0.41 s in.
  for (const Case& c : {Case{0.05, 0}, Case{0.0499, 0}, Case{0.0002, 10}, Case{0.3099, 40}}) {
    advance(c.advance);
    EXPECT_NEAR(frame("marker").x, c.markerX, 1e-9);
  }
  EXPECT_EQ(clockBodies, bodies);
  EXPECT_EQ(frames - framesBefore, 4);  // at 0.1, 0.2, 0.3 and 0.4 s
  EXPECT_TRUE(host().isAnimating());
}

TEST_F(SteppedTimelineTest, AnAnimatedChangeBesideItLeavesItsContentAtItsStepAndFramesGoBackToSteps) {
  showTimeline();
  advance(0.55);
  ASSERT_NEAR(frame("marker").x, 50, 1e-9);
  y->set(50, Animation::linear(1));
  settle();
  // Halfway through the square's move: the marker stands where its step puts it, not on a way
  // back to where the layout last placed it.
  for (int i = 0; i < 3; ++i) {
    advance(0.1);
    EXPECT_NEAR(frame("marker").x, 60 + 10 * i, 1e-9);
  }
  const double squareY = frame("square").y;
  EXPECT_GT(squareY, 5);
  EXPECT_LT(squareY, 45);
  // Once the square has landed, the host wakes only at the marker's steps again.
  advance(1);
  const int framesBefore = frames;
  advance(0.5);
  EXPECT_EQ(frames - framesBefore, 5);
  EXPECT_NEAR(frame("marker").x, 230, 1e-9);
}

}  // namespace
}  // namespace ui
