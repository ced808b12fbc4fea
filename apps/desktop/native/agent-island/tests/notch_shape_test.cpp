// The island's outline: where its flat top, concave shoulders and rounded lower corners lie.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/notch_shape.h"
#include "ui/internal/node.h"
#include "testkit/case_name.h"

namespace notchbar {
namespace {

using testkit::PrintTo;

using Kind = ui::Path::Element::Kind;
using ui::Point;

// The points the outline passes through: each element's end point.
std::vector<Point> ends(const ui::Path& path) {
  std::vector<Point> out;
  for (const auto& e : path.elements()) {
    if (e.kind == Kind::move || e.kind == Kind::line) out.push_back(e.p1);
    if (e.kind == Kind::cubic) out.push_back(e.p3);
  }
  return out;
}

void expectNear(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

struct OutlineCase {
  std::string name;
  NotchShape shape;
  ui::Rect rect;
  std::vector<Point> through;
};

class NotchOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(NotchOutline, RunsClockwiseThroughItsCorners) {
  const auto& c = GetParam();
  const auto path = c.shape.path(c.rect);
  const auto through = ends(path);
  ASSERT_EQ(through.size(), c.through.size());
  for (std::size_t i = 0; i < through.size(); ++i) expectNear(through[i], c.through[i]);
  ASSERT_EQ(path.elements().size(), 10u);
  EXPECT_EQ(path.elements().back().kind, Kind::close);
}

// Order: top left, top right, right shoulder, down the right side, lower right corner, along the
// bottom, lower left corner, up the left side, left shoulder.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotchOutline,
    ::testing::Values(
        OutlineCase{"CompactOutline", {3, 12, 8}, {0, 0, 300, 40},
                    {{-3, 0}, {303, 0}, {300, 3}, {300, 28}, {288, 40}, {12, 40}, {0, 28}, {0, 3}, {-3, 0}}},
        OutlineCase{"ShortRectangleReachesTheLeastHeight", {3, 12, 24}, {0, 0, 300, 5},
                    {{-3, 0}, {303, 0}, {300, 3}, {300, 12}, {288, 24}, {12, 24}, {0, 12}, {0, 3}, {-3, 0}}},
        OutlineCase{"NarrowRectangleRoundsByAQuarterOfItsWidth", {14, 24, 8}, {10, 0, 40, 100},
                    {{-4, 0}, {64, 0}, {50, 14}, {50, 90}, {40, 100}, {20, 100}, {10, 90}, {10, 14}, {-4, 0}}},
        OutlineCase{"NoFlareGivesSquareUpperCorners", {0, 12, 8}, {0, 0, 100, 40},
                    {{0, 0}, {100, 0}, {100, 0}, {100, 28}, {88, 40}, {12, 40}, {0, 28}, {0, 0}, {0, 0}}}),
    testkit::CaseName());

TEST(NotchOutline, CurveHandlesSitAFractionFromTheSharedCorner) {
  const auto path = NotchShape{10, 20, 8}.path({0, 0, 200, 100});
  const auto& shoulder = path.elements()[2];
  expectNear(shoulder.p1, {203.5, 0});  // 0.35 of the flare beyond the side
  expectNear(shoulder.p2, {200, 3.5});
  const auto& corner = path.elements()[4];
  expectNear(corner.p1, {200, 92.4});  // 0.38 of the radius from the corner
  expectNear(corner.p2, {192.4, 100});
}

TEST(NotchOutline, AnimatesFlareAndRadiusButNotTheLeastHeight) {
  const ui::Shape shape = NotchShape{3, 12, 60}.shape();
  EXPECT_EQ(shape.data(), (std::vector<double>{3, 12}));
  // Mid-way to the expanded outline the flare and radius are between, the least height whole.
  const auto mid = ends(shape.path({0, 0, 300, 5}, {8.5, 18}));
  expectNear(mid.front(), {-8.5, 0});
  expectNear(mid[4], {282, 60});
}

// A clip to the outline draws what lies within its interior with a rectangle clip alone, so every
// point of the interior must lie inside the outline, and the interior should leave out no more
// than the lower corners.
TEST(NotchOutline, InteriorLiesWithinTheOutlineAndLeavesOutTheLowerCornersAlone) {
  struct Case {
    std::string name;
    NotchShape shape;
    ui::Rect rect;
    double leftOut;  // the area of the rectangle (down to the least height) the interior leaves out
  };
  const std::vector<Case> cases = {
      {"expanded", {14, 24, 8}, {120, 0, 440, 409}, 2 * 24 * 24},
      {"short rectangle reaching the least height", {3, 12, 24}, {0, 0, 300, 5}, 2 * 12 * 12},
      {"narrow rectangle rounded by a quarter of its width", {14, 24, 8}, {10, 0, 40, 100}, 2 * 10 * 10},
      {"radius held to half the height", {6, 80, 8}, {0, 0, 300, 30}, 2 * 15 * 15},
      {"square lower corners", {3, 0, 8}, {0, 0, 200, 40}, 0},
  };
  for (const Case& c : cases) {
    const ui::Path outline = c.shape.path(c.rect);
    const auto interior = c.shape.interior(c.rect);
    ASSERT_FALSE(interior.empty()) << c.name;
    double area = 0;
    for (const ui::Rect& r : interior) {
      area += r.width * r.height;
      if (!(r.width > 0 && r.height > 0)) continue;
      for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) {
          // Just within the rectangle's edges, where the outline runs along them.
          const ui::Point p{r.x + 0.01 + (r.width - 0.02) * i / 16, r.y + 0.01 + (r.height - 0.02) * j / 16};
          EXPECT_TRUE(ui::pathContains(outline, p)) << c.name << " at " << p.x << "," << p.y;
        }
    }
    const double height = std::max(c.rect.height, c.shape.minHeight);
    EXPECT_NEAR(c.rect.width * height - area, c.leftOut, 1e-6) << c.name;
  }
}

}  // namespace
}  // namespace notchbar
