// Path construction, measuring and trimming.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "ui/path.h"
#include "ui/shape.h"

namespace ui {
namespace {

TEST(Path, LengthsOfBasicFigures) {
  struct Case {
    std::string name;
    Path path;
    double length;
  };
  Path square;
  square.addRect({0, 0, 10, 10});
  Path circle;
  circle.addEllipse({0, 0, 20, 20});
  Path arc;
  arc.addArc({0, 0}, 10, 0, std::numbers::pi / 2, true);
  Path counter;
  counter.addArc({0, 0}, 10, 0, std::numbers::pi / 2, false);
  Path quad;
  quad.moveTo({0, 0});
  quad.quadCurveTo({10, 0}, {5, 0});
  for (const Case& c : {Case{"square", square, 40}, Case{"circle", circle, 20 * std::numbers::pi},
                        Case{"quarter arc clockwise", arc, 5 * std::numbers::pi},
                        Case{"three-quarter arc counter-clockwise", counter, 15 * std::numbers::pi},
                        Case{"straight quadratic", quad, 10}})
    EXPECT_NEAR(c.path.length(), c.length, c.length * 0.002) << c.name;
}

TEST(Path, ArcRunsTheWayAsked) {
  Path cw;
  cw.addArc({0, 0}, 10, 0, std::numbers::pi / 2, true);
  EXPECT_NEAR(cw.currentPoint()->x, 0, 1e-9);
  EXPECT_NEAR(cw.currentPoint()->y, 10, 1e-9);
  // Clockwise on screen passes through the lower right quadrant.
  EXPECT_GT(cw.bounds().maxX(), 9.9);
  EXPECT_GT(cw.bounds().minY(), -0.1);
}

TEST(Path, TrimKeepsTheAskedFraction) {
  Path square;
  square.addRect({0, 0, 10, 10});
  struct Case {
    double from, to;
    Point start, end;
  };
  for (const Case& c : {Case{0, 0.25, {0, 0}, {10, 0}}, Case{0.125, 0.625, {5, 0}, {5, 10}},
                        Case{0.5, 1, {10, 10}, {0, 0}}}) {
    const Path t = square.trimmed(c.from, c.to);
    EXPECT_NEAR(t.length(), 40 * (c.to - c.from), 1e-6);
    EXPECT_NEAR(t.elements().front().p1.x, c.start.x, 1e-6);
    EXPECT_NEAR(t.elements().front().p1.y, c.start.y, 1e-6);
    EXPECT_NEAR(t.currentPoint()->x, c.end.x, 1e-6);
    EXPECT_NEAR(t.currentPoint()->y, c.end.y, 1e-6);
  }
  EXPECT_TRUE(square.trimmed(0.6, 0.4).empty());
}

TEST(Shapes, ContinuousCornersStartEarlierThanCircularOnes) {
  const Rect r{0, 0, 100, 60};
  const Path circular = Shape::roundedRectangle(20).path(r);
  const Path continuous = Shape::roundedRectangle(20, CornerStyle::continuous).path(r);
  // The top edge's straight part ends where the corner starts to bend.
  EXPECT_NEAR(circular.elements()[1].p1.x, 80, 1e-9);
  EXPECT_LT(continuous.elements()[1].p1.x, 75);
  // Both keep their radius clamped to half the shorter side.
  const Path pill = Shape::roundedRectangle(500, CornerStyle::continuous).path(r);
  EXPECT_NEAR(pill.bounds().width, 100, 1e-9);
  EXPECT_NEAR(pill.bounds().height, 60, 1e-9);
  // The circle shape is the largest centred circle.
  const Rect c = Shape::circle().path(r).bounds();
  EXPECT_NEAR(c.x, 20, 1e-9);
  EXPECT_NEAR(c.width, 60, 1e-9);
}

}  // namespace
}  // namespace ui
