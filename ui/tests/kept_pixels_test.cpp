// Small shapes of a see-through colour drawn again alike are painted through coverage kept on an
// earlier frame: the pixels are those of the frame drawn afresh, at scales 1 and 2, over a plain
// ground and over drawn content, still and moved by whole pixels. Moved by part of a pixel,
// resized, faded, turned, opaque or painted with more than a colour, they are drawn as they are.

#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "testkit/case_name.h"
#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"

namespace ui::kept_pixels_test {
namespace {

using testkit::PrintTo;

// A see-through colour painted through kept coverage is what Cairo paints drawing it afresh: a
// still picture must not change by a level from one frame to the next.
constexpr int kRounding = 0;
constexpr Size kSize{170, 80};

enum class Ground { plain, drawn };

// `v` placed with its corner at (x, y) of a top-leading stack. Padded rather than offset, whose
// whole-pixel moves the host paints from layers of their own.
View at(const View& v, double x, double y) { return v.padding(EdgeInsets{y, x, 0, 0}); }

// The shapes stand over a plain colour, or over a gradient crossed by dark bars.
View ground(Ground g) {
  if (g == Ground::plain) return fillRect(Color::rgb(0.95, 0.9, 0.3));
  return zStack({fillRect(LinearGradient{{{Color::rgb(0.1, 0.2, 0.8), 0}, {Color::rgb(0.9, 0.4, 0.1), 1}},
                                         UnitPoint::leading(), UnitPoint::trailing()}),
                 at(fillRect(Color::rgb(0.1, 0.1, 0.1)).frame(kSize.width, 9), 0, 22),
                 at(fillRect(Color::rgb(0.1, 0.1, 0.1)).frame(11, kSize.height), 75, 0)},
                Alignment::topLeading());
}

// Three alike views over the ground, each on whole points.
View scene(Ground g, const View& each) {
  return zStack({ground(g), at(each, 10, 15), at(each, 62, 15), at(each, 114, 15)}, Alignment::topLeading())
      .frame(kSize.width, kSize.height, Alignment::topLeading());
}

struct Frame {
  std::vector<std::uint32_t> pixels;
  DrawStats stats;
};

// The tree drawn at `scale`, moved by `shift` device pixels, through `memory` (ending its frame)
// or, without it, afresh.
Frame drawnAt(const RenderTree& tree, double scale, Point shift, DrawMemory* memory) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSize.width * scale) + 8,
                                                static_cast<int>(kSize.height * scale) + 8));
  Frame out;
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    cairo_translate(cr.get(), shift.x, shift.y);
    drawTree(tree.rootNode(), cr.get(), scale, memory, &out.stats);
  }
  if (memory) memory->endFrame();
  out.pixels = pixelsOf(surface.get());
  return out;
}

// Draws each frame's tree where `shifts` says, checking it against the same frame drawn afresh;
// what each frame painted from kept pixels.
std::vector<int> paintedFromKept(const std::vector<const RenderTree*>& frames, double scale,
                                 const std::vector<Point>& shifts, int rounding) {
  DrawMemory memory;
  std::vector<int> painted;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame kept = drawnAt(*frames[i], scale, shifts[i], &memory);
    const Frame fresh = drawnAt(*frames[i], scale, shifts[i], nullptr);
    EXPECT_EQ(fresh.stats.keptDrawingsPainted, 0);
    EXPECT_LE(largestChannelGap(kept.pixels, fresh.pixels), rounding) << "frame " << i;
    painted.push_back(kept.stats.keptDrawingsPainted);
  }
  return painted;
}

std::vector<int> paintedFromKept(const View& view, double scale, const std::vector<Point>& shifts,
                                 int rounding = kRounding) {
  const RenderTree tree = RenderTree::layout(view, kSize);
  return paintedFromKept(std::vector<const RenderTree*>(shifts.size(), &tree), scale, shifts, rounding);
}

StrokeStyle lined(double width, std::vector<double> dash = {}) {
  StrokeStyle style;
  style.lineWidth = width;
  style.dash = std::move(dash);
  return style;
}

const Color kOpaque = Color::rgb(0.2, 0.5, 0.9);
const Color kSeeThrough = Color::white(1, 0.08);
const Color kHalfSeen = Color::rgb(0.9, 0.2, 0.3, 0.6);
const std::vector<Point> kStill{{0, 0}, {0, 0}, {0, 0}};
const std::vector<Point> kWholePixels{{0, 0}, {3, 0}, {-2, 5}, {4, 1}};
// The first part-pixel place is drawn twice, and then moved by whole pixels.
const std::vector<Point> kPartPixels{{0, 0}, {0.5, 0.25}, {0.5, 0.25}, {1.5, 2.25}};
const std::vector<Point> kEverNewParts{{0, 0}, {0.5, 0}, {0.25, 0.75}};

View circleFill(Color c) { return fill(Shape::circle(), c).frame(23, 23); }
View circleStroke(Color c) { return stroke(Shape::circle(), c, lined(1)).frame(23, 23); }
View capsuleFill(Color c) { return fill(Shape::capsule(), c).frame(44, 20); }
View capsuleBorder(Color c) { return strokeBorder(Shape::capsule(), c, lined(2)).frame(44, 20); }
View roundedFill(Color c) { return fill(Shape::roundedRectangle(7, CornerStyle::continuous), c).frame(40, 30); }
View roundedStroke(Color c) { return stroke(Shape::roundedRectangle(6), c, lined(1.5)).frame(40, 30); }
// Dashed, the border is stroked twice as wide through a clip to the outline.
View dashedBorder(Color c) {
  return strokeBorder(Shape::roundedRectangle(6), c, lined(2, {4, 2})).frame(40, 30);
}

struct ShapeCase {
  const char* name;
  std::function<View(Color)> shape;
  double scale;
  Color color;
  Ground ground;
  std::vector<Point> shifts;  // of each frame, in device pixels
  std::vector<int> painted;   // shapes painted from kept pixels on each frame
};

class KeptShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(KeptShapes, AreDrawnAgainFromKeptPixelsThatMatchDrawingAfresh) {
  const ShapeCase& c = GetParam();
  EXPECT_EQ(paintedFromKept(scene(c.ground, c.shape(c.color)), c.scale, c.shifts), c.painted);
}

// Cairo lays an opaque colour straight over the pixels its edge partly covers, a level apart
// from painting it through that coverage: opaque shapes are drawn as they are.
INSTANTIATE_TEST_SUITE_P(
    ShapesScalesColoursGroundsAndMoves, KeptShapes,
    ::testing::Values(
        ShapeCase{"circle filled, still, scale 2, see-through, plain", circleFill, 2, kSeeThrough, Ground::plain, kStill,
                  {0, 3, 3}},
        ShapeCase{"circle filled, still, scale 2, opaque, plain", circleFill, 2, kOpaque, Ground::plain, kStill, {0, 0, 0}},
        ShapeCase{"circle filled, whole pixels, scale 1, see-through, drawn", circleFill, 1, kHalfSeen, Ground::drawn,
                  kWholePixels, {0, 3, 3, 3}},
        ShapeCase{"circle stroked, still, scale 2, see-through, drawn", circleStroke, 2, kSeeThrough, Ground::drawn,
                  kStill, {0, 3, 3}},
        ShapeCase{"circle stroked, part pixels, scale 1, see-through, plain", circleStroke, 1, kHalfSeen, Ground::plain,
                  kPartPixels, {0, 0, 3, 3}},
        ShapeCase{"circle stroked, whole pixels, scale 1, opaque, drawn", circleStroke, 1, kOpaque, Ground::drawn,
                  kWholePixels, {0, 0, 0, 0}},
        ShapeCase{"capsule filled, part pixels, scale 2, see-through, drawn", capsuleFill, 2, kSeeThrough, Ground::drawn,
                  kPartPixels, {0, 0, 3, 3}},
        ShapeCase{"capsule border, whole pixels, scale 2, see-through, drawn", capsuleBorder, 2, kHalfSeen, Ground::drawn,
                  kWholePixels, {0, 3, 3, 3}},
        ShapeCase{"capsule border, ever new parts, scale 1, see-through, plain", capsuleBorder, 1, kSeeThrough,
                  Ground::plain, kEverNewParts, {0, 0, 0}},
        ShapeCase{"rounded rectangle filled, whole pixels, scale 2, see-through, drawn", roundedFill, 2, kHalfSeen,
                  Ground::drawn, kWholePixels, {0, 3, 3, 3}},
        ShapeCase{"rounded rectangle filled, ever new parts, scale 2, see-through, drawn", roundedFill, 2, kSeeThrough,
                  Ground::drawn, kEverNewParts, {0, 0, 0}},
        ShapeCase{"rounded rectangle stroked, still, scale 1, see-through, plain", roundedStroke, 1, kSeeThrough,
                  Ground::plain, kStill, {0, 3, 3}},
        ShapeCase{"rounded rectangle dashed border, whole pixels, scale 2, see-through, drawn", dashedBorder, 2,
                  kSeeThrough, Ground::drawn, kWholePixels, {0, 3, 3, 3}},
        ShapeCase{"rounded rectangle dashed border, part pixels, scale 1, see-through, plain", dashedBorder, 1, kHalfSeen,
                  Ground::plain, kPartPixels, {0, 0, 3, 3}}),
    testkit::CaseName());

struct ChangeCase {
  const char* name;
  View before, after;
  std::vector<int> painted;  // shapes painted from kept pixels on the two frames that show the change
};

class ChangedShapes : public ::testing::TestWithParam<ChangeCase> {};

// Two frames alike, then the change on two more: kept pixels that no longer draw the shape would
// show its old self.
TEST_P(ChangedShapes, ShowTheChangeAndNotTheKeptPixels) {
  const ChangeCase& c = GetParam();
  const RenderTree before = RenderTree::layout(scene(Ground::drawn, c.before), kSize);
  const RenderTree after = RenderTree::layout(scene(Ground::drawn, c.after), kSize);
  const std::vector<int> painted =
      paintedFromKept({&before, &before, &after, &after}, 2, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, kRounding);
  EXPECT_EQ(painted, (std::vector<int>{0, 3, c.painted[0], c.painted[1]}));
}

INSTANTIATE_TEST_SUITE_P(
    ColourSizeOutlineAndStroke, ChangedShapes,
    ::testing::Values(
        // The coverage kept is the shape's, whatever its colour: the new colour is painted through it.
        ChangeCase{"colour", circleFill(kSeeThrough), circleFill(kHalfSeen), {3, 3}},
        ChangeCase{"to an opaque colour", circleFill(kSeeThrough), circleFill(kOpaque), {0, 0}},
        ChangeCase{"size", circleFill(kSeeThrough), fill(Shape::circle(), kSeeThrough).frame(21, 21), {0, 3}},
        ChangeCase{"outline", fill(Shape::roundedRectangle(6), kHalfSeen).frame(40, 30),
                   fill(Shape::roundedRectangle(9), kHalfSeen).frame(40, 30), {0, 3}},
        ChangeCase{"from fill to stroke", circleFill(kHalfSeen), circleStroke(kHalfSeen), {0, 3}},
        ChangeCase{"stroke width", circleStroke(kHalfSeen),
                   stroke(Shape::circle(), kHalfSeen, lined(3)).frame(23, 23), {0, 3}},
        ChangeCase{"dash", dashedBorder(kHalfSeen),
                   strokeBorder(Shape::roundedRectangle(6), kHalfSeen, lined(2, {2, 4})).frame(40, 30),
                   {0, 3}}),
    testkit::CaseName());

struct AsItIsCase {
  const char* name;
  View shape;
};

class ShapesDrawnAsTheyAre : public ::testing::TestWithParam<AsItIsCase> {};

TEST_P(ShapesDrawnAsTheyAre, AreNeverPaintedFromKeptPixels) {
  EXPECT_EQ(paintedFromKept(scene(Ground::drawn, GetParam().shape), 2, kStill), (std::vector<int>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    FadedTurnedPaintedOrLarge, ShapesDrawnAsTheyAre,
    ::testing::Values(AsItIsCase{"faded", circleFill(kHalfSeen).opacity(0.5)},
                      AsItIsCase{"turned", roundedFill(kHalfSeen).rotationEffect(30)},
                      AsItIsCase{"gradient", fill(Shape::circle(), LinearGradient{{{Color::white(1), 0}, {Color::black(), 1}}})
                                                 .frame(23, 23)},
                      AsItIsCase{"inner shadow",
                                 fill(Shape::circle(), kHalfSeen, {.innerShadow = InnerShadow{Color::rgb(0, 0, 0, 0.5), 3, 0, 1}})
                                     .frame(23, 23)},
                      AsItIsCase{"larger than pixels are kept for",
                                 fill(Shape::roundedRectangle(8), kSeeThrough).frame(160, 110)}),
    testkit::CaseName());

}  // namespace
}  // namespace ui::kept_pixels_test
