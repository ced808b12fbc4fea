// The usage rings: the band width and insets, the arc's region for a fraction (empty, partial
// with round ends, a dot, a closed ring), and the staggered fill on the virtual clock, replayed
// by a new token, stilled by Reduce Motion.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/panel/rings_view.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"
#include "ui/internal/node.h"
#include "ui/tests/host_fixture.h"

namespace statusdock::panel {
namespace {

using ui::testing::frameOf;
using ui::testing::ofKind;

TEST(RingsGeometry, BandsAreRoundedToWholePointsAndStandThreePointsApart) {
  struct Case {
    double size;
    std::size_t count;
    double width;
  };
  for (const Case& c : {Case{195, 1, 13}, Case{195, 3, 12}, Case{188, 0, 13}, Case{188, 2, 11}, Case{160, 1, 11},
                        Case{160, 4, 10}}) {
    EXPECT_EQ(RingsGeometry::lineWidth(c.size, c.count), c.width) << c.size << " " << c.count;
  }
  EXPECT_EQ(RingsGeometry::inset(0, 12), 3);
  EXPECT_EQ(RingsGeometry::inset(1, 12), 18);
  EXPECT_EQ(RingsGeometry::inset(2, 12), 33);
}

struct ArcCase {
  const char* name;
  double side;  // of the square laid out in
  double lineWidth;
  double progress;
  std::vector<ui::Point> inside;
  std::vector<ui::Point> outside;
};

class RingArcRegion : public ::testing::TestWithParam<ArcCase> {};

// In a 100-point square with a 10-point band, the band's centre line is the circle of radius 45
// around (50, 50): twelve o'clock is (50, 5), three o'clock (95, 50), six o'clock (50, 95).
TEST_P(RingArcRegion, CoversItsFractionFromTwelveOClockClockwise) {
  const ArcCase& c = GetParam();
  const ui::Path path = ringArcPath({0, 0, c.side, c.side}, c.progress, c.lineWidth);
  if (c.inside.empty()) {
    EXPECT_TRUE(path.empty());
  }
  for (const ui::Point& p : c.inside) EXPECT_TRUE(ui::pathContains(path, p)) << p.x << "," << p.y;
  for (const ui::Point& p : c.outside) EXPECT_FALSE(ui::pathContains(path, p)) << p.x << "," << p.y;
  if (!path.empty()) {
    // Never outside the square: the band lies inside it.
    const ui::Rect b = path.flattened().bounds();
    EXPECT_GE(b.minX(), -1e-6);
    EXPECT_GE(b.minY(), -1e-6);
    EXPECT_LE(b.maxX(), c.side + 1e-6);
    EXPECT_LE(b.maxY(), c.side + 1e-6);
  }
}

const ArcCase kArcCases[] = {
        ArcCase{"nothing_below_the_threshold", 100, 10, 0.0004, {}, {}},
        ArcCase{"negative_draws_nothing", 100, 10, -0.2, {}, {}},
        ArcCase{"too_small_for_its_band", 10, 12, 0.5, {}, {}},
        // The round ends stop exactly at twelve and at six o'clock.
        ArcCase{"half_ends_at_twelve_and_six",
                100, 10, 0.5,
                {{95, 50}, {50.5, 5}, {50.5, 95}, {82, 18}, {52, 4}, {99.5, 50}},
                {{49.5, 5}, {49.5, 95}, {5, 50}, {50, 50}, {85, 50}, {52, 1}}},
        ArcCase{"quarter", 100, 10, 0.25, {{50.5, 5}, {82, 18}, {95, 49.5}}, {{95, 50.5}, {49.5, 5}, {50, 95}}},
        ArcCase{"closed_ring_with_a_hole", 100, 10, 0.9996,
                {{49.5, 5}, {50.5, 5}, {5, 50}, {50, 95}, {95, 50}}, {{50, 50}, {50, 12}, {1, 1}}},
        ArcCase{"beyond_one_is_a_full_ring", 100, 10, 1.7, {{49.5, 5}, {5, 50}}, {{50, 50}}},
        // 0.001 of a circle is far less than the two caps of a 40-point band: a dot of radius
        // 20 around the start of the band's centre line, just after twelve o'clock.
        ArcCase{"a_sliver_is_a_dot", 100, 40, 0.001,
                {{68.55, 26.42}},
                {{20, 50}, {80, 50}, {50, 80}}}};

INSTANTIATE_TEST_SUITE_P(Fractions, RingArcRegion, ::testing::ValuesIn(kArcCases), statusdock::testing::CaseName());

// The arcs the rings show now: the fraction each animatable arc is drawn at, outermost first.
std::vector<double> arcProgress(const base::Json& dump) {
  std::vector<double> out;
  for (const base::Json& n : ofKind(dump, "animatableContent")) out.push_back(n["values"][0].get<double>());
  return out;
}

class RingsFill : public ui::testing::HostTest {
 protected:
  ui::View rings(int token, bool reduceMotion, std::vector<MBRing> list = kRings) {
    return ringsView(list, token, 195).environment("reduceMotion",
                                                   [reduceMotion](ui::Environment& e) { e.reduceMotion = reduceMotion; });
  }
  // The value ring i shows `seconds` after its fill started with the others.
  static double expected(std::size_t i, double seconds) {
    const double fraction = std::clamp(kRings[i].fraction, 0.0, 1.0);
    return fraction * Motion::fill.delay(0.06 * static_cast<double>(i)).progress(seconds);
  }
  void expectFillAt(const std::vector<double>& times) {
    double at = 0;
    for (double t : times) {
      advance(t - at);
      at = t;
      const std::vector<double> shown = arcProgress(dump());
      ASSERT_EQ(shown.size(), 3u);
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], expected(i, t), 1e-6) << "ring " << i << " at " << t;
    }
  }
  static inline const std::vector<MBRing> kRings{{0.5, "claude"}, {0.25, "codex"}, {1.7, "pi"}};
};

TEST_F(RingsFill, ThreeRingsAreInsetByTheirBandsAndGrowInFromTheOutsideOneAfterAnother) {
  show(rings(1, false), {195, 195});
  settle();
  EXPECT_EQ(arcProgress(dump()), (std::vector<double>{0, 0, 0}));
  const auto arcs = ofKind(dump(), "animatableContent");
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    const double inset = 3 + 15.0 * static_cast<double>(i);
    EXPECT_EQ(frameOf(arcs[i]), (ui::Rect{inset, inset, 195 - 2 * inset, 195 - 2 * inset})) << i;
  }
  // 0.03 s: only the outer ring has started; 0.09 s: the second too; 0.7 s: all have landed.
  expectFillAt({0.03, 0.09, 0.15, 0.3, 0.7});
  EXPECT_EQ(arcProgress(dump()), (std::vector<double>{0.5, 0.25, 1.0}));
  EXPECT_FALSE(host().isAnimating());
}

TEST_F(RingsFill, ANewTokenEmptiesTheArcsAtOnceAndReplaysTheFill) {
  show(rings(1, false), {195, 195});
  advance(1);
  ASSERT_EQ(arcProgress(dump()), (std::vector<double>{0.5, 0.25, 1.0}));
  host().setRoot(rings(2, false));
  settle();
  expectFillAt({0.0, 0.03, 0.09, 0.2, 0.7});
  host().setRoot(rings(2, false));  // the same token changes nothing
  settle();
  EXPECT_EQ(arcProgress(dump()), (std::vector<double>{0.5, 0.25, 1.0}));
  EXPECT_FALSE(host().isAnimating());
}

TEST_F(RingsFill, ReduceMotionShowsTheFractionsFromTheStartAndATokenChangesNothing) {
  show(rings(1, true), {195, 195});
  EXPECT_EQ(arcProgress(dump()), (std::vector<double>{0.5, 0.25, 1.0}));
  settle();
  EXPECT_FALSE(host().isAnimating());
  host().setRoot(rings(2, true));
  settle();
  EXPECT_EQ(arcProgress(dump()), (std::vector<double>{0.5, 0.25, 1.0}));
  EXPECT_FALSE(host().isAnimating());
}

TEST_F(RingsFill, ANewFractionWithTheSameTokenMovesThatArcFromItsOldValueWithoutDelay) {
  show(rings(1, false), {195, 195});
  advance(1);
  host().setRoot(rings(1, false, {{0.5, "claude"}, {0.75, "codex"}, {1.7, "pi"}}));
  settle();
  advance(0.1);
  const std::vector<double> moving = arcProgress(dump());
  ASSERT_EQ(moving.size(), 3u);
  EXPECT_EQ(moving[0], 0.5);
  EXPECT_NEAR(moving[1], 0.25 + 0.5 * Motion::fill.progress(0.1), 1e-6);
  EXPECT_EQ(moving[2], 1.0);
  advance(1);
  EXPECT_EQ(arcProgress(dump()), (std::vector<double>{0.5, 0.75, 1.0}));
}

TEST_F(RingsFill, NoRingsDrawAnEmptySquare) {
  show(rings(1, false, {}), {300, 300});
  settle();
  EXPECT_TRUE(ofKind(dump(), "shape").empty());
  const auto view = ofKind(dump(), "RingsView");
  ASSERT_EQ(view.size(), 1u);
  EXPECT_EQ(frameOf(view[0]).width, 195);
  EXPECT_EQ(frameOf(view[0]).height, 195);
}

}  // namespace
}  // namespace statusdock::panel
