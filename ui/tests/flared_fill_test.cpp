// A filled shape whose sides flare out at its top corners (as the island's body does) leaves its
// interior by strips that run its whole height, though its outline crosses them only at the
// flare: filled by its interior, with the outline rasterized only where it crosses, it is the
// pixels of the outline filled in one go, placed on whole and on part points, at scales 1 and 2,
// in an opaque and a see-through colour.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "testkit/case_name.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"

namespace ui::flared_fill_test {
namespace {

constexpr Size kSize{200, 140};
const Rgba kGround{0.3, 0.5, 0.7, 1};
constexpr double kEar = 40;  // how far each side flares out at the top
constexpr double kCorner = 12;  // the bottom corners' radius

// Flares from the frame's top corners into sides `kEar` in, rounded at the bottom.
Path flaredOutline(const Rect& r) {
  const double left = r.x + kEar, right = r.maxX() - kEar, bottom = r.maxY();
  Path p;
  p.moveTo({r.x, r.y});
  p.quadCurveTo({left, r.y + kEar}, {left, r.y});
  p.lineTo({left, bottom - kCorner});
  p.quadCurveTo({left + kCorner, bottom}, {left, bottom});
  p.lineTo({right - kCorner, bottom});
  p.quadCurveTo({right, bottom - kCorner}, {right, bottom});
  p.lineTo({right, r.y + kEar});
  p.quadCurveTo({r.maxX(), r.y}, {right, r.y});
  p.closeSubpath();
  return p;
}

Shape flared() {
  return Shape::custom("flared", flaredOutline).withInterior([](const Rect& r, const std::vector<double>&) {
    return std::vector<Rect>{{r.x + kEar, r.y, r.width - 2 * kEar, r.height - kCorner},
                             {r.x + kEar + kCorner, r.maxY() - kCorner, r.width - 2 * (kEar + kCorner), kCorner}};
  });
}

struct Case {
  const char* name;
  Rect frame;
  double scale;
  Rgba color;
};

using testkit::PrintTo;

std::vector<std::uint32_t> drawn(const Case& c, bool plainly) {
  const int w = static_cast<int>(std::ceil(kSize.width * c.scale));
  const int h = static_cast<int>(std::ceil(kSize.height * c.scale));
  if (!plainly) {
    const View root = zStack({fillRect(Color(kGround)),
                              fill(flared(), Color(c.color)).frame(c.frame.width, c.frame.height).padding(
                                  EdgeInsets{c.frame.y, c.frame.x, 0, 0})},
                             Alignment::topLeading())
                          .frame(kSize.width, kSize.height, Alignment::topLeading());
    return rasterizeTree(RenderTree::layout(root, kSize).rootNode(), kSize, c.scale).pixels;
  }
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), c.scale, c.scale);
    cairo_set_source_rgba(cr.get(), kGround.r, kGround.g, kGround.b, kGround.a);
    cairo_paint(cr.get());
    appendPath(cr.get(), flaredOutline(c.frame));
    cairo_set_source_rgba(cr.get(), c.color.r, c.color.g, c.color.b, c.color.a);
    cairo_fill(cr.get());
  }
  return pixelsOf(surface.get());
}

class FlaredFill : public ::testing::TestWithParam<Case> {};

TEST_P(FlaredFill, IsTheOutlineFilledInOneGo) {
  const Case& c = GetParam();
  // A level of rounding at most where an edge meets a pixel's border.
  EXPECT_LE(largestChannelGap(drawn(c, false), drawn(c, true)), 1);
}

const Rgba kOpaque{0, 0, 0, 1};
const Rgba kSeeThrough{1, 1, 1, 0.07};

INSTANTIATE_TEST_SUITE_P(
    PlacesScalesAndColours, FlaredFill,
    ::testing::Values(Case{"whole points, scale 2, opaque", {20, 0, 160, 120}, 2, kOpaque},
                      Case{"whole points, scale 1, see-through", {20, 0, 160, 120}, 1, kSeeThrough},
                      Case{"part points down, scale 2, see-through", {20, 3.25, 150, 110.75}, 2, kSeeThrough},
                      Case{"part points down, scale 1, opaque", {10, 0.3, 171, 131.4}, 1, kOpaque},
                      // Its sides cross pixels all the way down.
                      Case{"part points across, scale 2, see-through", {20.25, 3.5, 150.5, 110.75}, 2, kSeeThrough}),
    testkit::CaseName());

}  // namespace
}  // namespace ui::flared_fill_test
