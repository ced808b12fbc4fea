// A filled shape large enough to be filled by its interior (whole-pixel rectangles) and its rim
// (the outline rasterized only where its edge passes) is the pixels of the outline filled in one
// go: for each built-in shape that tells its interior, placed on whole and on part pixels, at scales 1,
// 1.5 and 2, in an opaque and a see-through colour, over a ground.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/gobject_handles.h"
#include "ui/layout.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "testkit/case_name.h"
#include "ui/tests/channel_gap.h"

namespace ui {
namespace {

constexpr Size kSize{140, 100};
const Rgba kGround{0.1, 0.12, 0.15, 1};

struct Case {
  const char* name;
  Shape shape;
  Rect frame;  // where the shape is placed, in points
  double scale;
  Rgba color;
};

using testkit::PrintTo;

// The outline filled in one go, as Cairo fills it, over the same ground.
std::vector<std::uint32_t> filledPlainly(const Case& c) {
  const int w = static_cast<int>(std::ceil(kSize.width * c.scale));
  const int h = static_cast<int>(std::ceil(kSize.height * c.scale));
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), c.scale, c.scale);
    cairo_set_source_rgba(cr.get(), kGround.r, kGround.g, kGround.b, kGround.a);
    cairo_paint(cr.get());
    appendPath(cr.get(), c.shape.path(c.frame));
    cairo_set_source_rgba(cr.get(), c.color.r, c.color.g, c.color.b, c.color.a);
    cairo_fill(cr.get());
  }
  return pixelsOf(surface.get());
}

class InteriorFill : public ::testing::TestWithParam<Case> {};

TEST_P(InteriorFill, IsTheOutlineFilledInOneGo) {
  const Case& c = GetParam();
  ASSERT_FALSE(c.shape.interior(c.frame).empty()) << "a shape that tells its interior";
  const View root = zStack({fillRect(Color::rgb(kGround.r, kGround.g, kGround.b)),
                            fill(c.shape, Color::rgb(c.color.r, c.color.g, c.color.b, c.color.a))
                                .frame(c.frame.width, c.frame.height)
                                .offset(c.frame.x, c.frame.y)},
                           Alignment::topLeading())
                        .frame(kSize.width, kSize.height, Alignment::topLeading());
  const RenderTree tree = RenderTree::layout(root, kSize);
  const Bitmap drawn = rasterizeTree(tree.rootNode(), kSize, c.scale);
  // Coverage along the rim is worked out alike; a level of rounding at most where an edge
  // meets a pixel's border.
  EXPECT_LE(largestChannelGap(drawn.pixels, filledPlainly(c)), 1);
}

const Rgba kOpaque{0.9, 0.5, 0.2, 1};
const Rgba kSeeThrough{1, 1, 1, 0.07};

INSTANTIATE_TEST_SUITE_P(
    ShapesPlacesScalesAndColours, InteriorFill,
    ::testing::Values(
        Case{"rounded rectangle on whole points, scale 2, opaque", Shape::roundedRectangle(12), {10, 10, 110, 70}, 2, kOpaque},
        Case{"rounded rectangle on part points, scale 2, see-through", Shape::roundedRectangle(12), {10.3, 9.7, 110.4, 70.25}, 2,
             kSeeThrough},
        Case{"continuous corners on part points, scale 1.5, opaque",
             Shape::roundedRectangle(16, CornerStyle::continuous), {7.6, 12.2, 120, 64.5}, 1.5, kOpaque},
        Case{"continuous corners on part points, scale 1, see-through",
             Shape::roundedRectangle(16, CornerStyle::continuous), {7.5, 12.5, 120, 80}, 1, kSeeThrough},
        Case{"capsule on part points, scale 2, opaque", Shape::capsule(), {5.25, 20.5, 128, 60}, 2, kOpaque},
        Case{"rectangle on part points, scale 1.5, see-through", Shape::rectangle(), {3.3, 4.6, 100.2, 80.1}, 1.5,
             kSeeThrough}),
    testkit::CaseName());

}  // namespace
}  // namespace ui
