// Drawing through a clip along a curve, split at the outline's interior: each stretch the curve
// passes through is clipped to the outline with the curves far from it drawn as lines, and its
// pixels are those of the same drawing through the whole outline, for rounded, continuous and
// round outlines placed on whole and part pixels at scales 1 and 2, with an opaque and a
// see-through drawing; and a stretch keeps only the curves near it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/internal/draw/curved_clip.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"

namespace ui::outline_clip_test {
namespace {

constexpr Size kSize{140, 100};

struct Case {
  const char* what;
  Shape shape;
  Rect frame;  // of the outline, in points
  double scale;
  double alpha;  // of what is drawn through the clip
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// A ground, then what a swiped row draws through its outline: a fill across it, a band moved to a
// part point and a slanted stroke, which each meet the curve somewhere along it.
void drawContent(cairo_t* cr, double alpha) {
  cairo_set_source_rgba(cr, 0.2, 0.45, 0.95, alpha);
  cairo_paint(cr);
  cairo_set_source_rgba(cr, 0.95, 0.9, 0.3, alpha);
  cairo_rectangle(cr, 30.4, 0, 70.3, kSize.height);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_set_line_width(cr, 3);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, kSize.width, kSize.height);
  cairo_stroke(cr);
}

// The content drawn through `stretch` (device pixels) and `clip`.
std::vector<std::uint32_t> drawnThrough(const Case& c, const PixelRect& stretch, const Path& clip) {
  const int w = static_cast<int>(std::ceil(kSize.width * c.scale));
  const int h = static_cast<int>(std::ceil(kSize.height * c.scale));
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 0.1, 0.12, 0.15);
    cairo_paint(cr.get());
    cairo_rectangle(cr.get(), stretch.x0, stretch.y0, stretch.x1 - stretch.x0, stretch.y1 - stretch.y0);
    cairo_clip(cr.get());
    cairo_scale(cr.get(), c.scale, c.scale);
    appendPath(cr.get(), clip);
    cairo_clip(cr.get());
    drawContent(cr.get(), c.alpha);
  }
  return pixelsOf(surface.get());
}

int curves(const Path& p) {
  return static_cast<int>(std::count_if(p.elements().begin(), p.elements().end(),
                                        [](const Path::Element& e) { return e.kind == Path::Element::Kind::cubic; }));
}

class OutlineClip : public ::testing::TestWithParam<Case> {};

// A case's outline at its scale, and each stretch of its rim that drawClippedToOutline draws
// through the outline on its own.
struct Rim {
  cairo_matrix_t m;
  Path outline;
  std::vector<PixelRect> stretches;
};

Rim rimOf(const Case& c) {
  Rim rim;
  cairo_matrix_init_scale(&rim.m, c.scale, c.scale);
  rim.outline = c.shape.path(c.frame);
  const std::optional<PixelSplit> split = splitAtInterior(rim.m, rim.outline.bounds(), c.shape.interior(c.frame));
  if (split) rim.stretches = split->rest;
  return rim;
}

TEST_P(OutlineClip, ThroughEachStretchIsTheDrawingThroughTheWholeOutline) {
  const Case& c = GetParam();
  const auto [m, outline, stretches] = rimOf(c);
  ASSERT_FALSE(stretches.empty());
  for (const PixelRect& r : stretches) {
    // The same outline within every pixel of the stretch, worked out alike.
    EXPECT_EQ(largestChannelGap(drawnThrough(c, r, outlineNear(outline, m, r)), drawnThrough(c, r, outline)), 0)
        << "stretch " << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
  }
}

TEST_P(OutlineClip, EachStretchKeepsOnlyTheCurvesNearIt) {
  const Case& c = GetParam();
  const auto [m, outline, stretches] = rimOf(c);
  ASSERT_FALSE(stretches.empty());
  for (const PixelRect& r : stretches) {
    const Path near = outlineNear(outline, m, r);
    // A stretch at a corner meets that corner's curves alone, and at most those of one side
    // of a round outline.
    EXPECT_LE(curves(near), curves(outline) / 2) << "stretch " << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
    EXPECT_EQ(near.elements().size(), outline.elements().size()) << "each curve is kept or drawn as a line";
  }
}

INSTANTIATE_TEST_SUITE_P(
    OutlinesPlacesScalesAndAlphas, OutlineClip,
    ::testing::Values(
        Case{"rounded rectangle on whole points, scale 2, opaque", Shape::roundedRectangle(12), {10, 10, 110, 70}, 2, 1},
        Case{"continuous corners on whole points, scale 2, see-through",
             Shape::roundedRectangle(12, CornerStyle::continuous), {0, 8, 140, 56}, 2, 0.8},
        Case{"continuous corners on part points, scale 2, opaque", Shape::roundedRectangle(16, CornerStyle::continuous),
             {7.6, 12.2, 120, 64.5}, 2, 1},
        Case{"continuous corners on part points, scale 1, see-through",
             Shape::roundedRectangle(16, CornerStyle::continuous), {7.5, 12.5, 120, 80}, 1, 0.55},
        Case{"rounded rectangle on part points, scale 1, opaque", Shape::roundedRectangle(20), {10.3, 9.7, 110.4, 70.25}, 1,
             1},
        Case{"capsule on part points, scale 2, see-through", Shape::capsule(), {5.25, 20.5, 128, 60}, 2, 0.8},
        Case{"upright capsule on part points, scale 1, opaque", Shape::capsule(), {50.5, 0.25, 40.5, 99.5}, 1, 1}),
    [](const ::testing::TestParamInfo<Case>& param) {
      std::string name = param.param.what;
      std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); },
                      '_');
      return name;
    });

}  // namespace
}  // namespace ui::outline_clip_test
