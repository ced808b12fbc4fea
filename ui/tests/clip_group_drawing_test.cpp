// A compositing group drawn straight where it cannot change a pixel, and a clip along a curve
// paid for only where drawing meets the curve: the pictures stay those of a layer pushed for
// every group and of every view painted through the curve.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/canvas.h"
#include "ui/internal/draw/curved_clip.h"
#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/tests/channel_gap.h"
#include "ui/text_view.h"

namespace ui {
namespace {

struct Drawn {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  DrawStats stats;
};

// With `memory`, drawn as a host draws a frame, with what its earlier frames kept.
Drawn drawTree(const RenderTree& tree, Size size, double scale, DrawMemory* memory = nullptr) {
  Drawn out;
  out.width = static_cast<int>(std::ceil(size.width * scale));
  out.height = static_cast<int>(std::ceil(size.height * scale));
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    if (memory) {
      ui::drawTree(tree.rootNode(), cr.get(), scale, memory, &out.stats);
      memory->endFrame();
    } else {
      tree.draw(cr.get(), scale, &out.stats);
    }
  }
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    out.pixels.insert(out.pixels.end(), row, row + out.width);
  }
  return out;
}

Drawn drawOf(const View& view, Size size, double scale) { return drawTree(RenderTree::layout(view, size), size, scale); }

// The largest difference of one channel between the two pictures, and where it is.
struct Difference {
  int most = 0;
  int x = 0, y = 0;
  int beyondRounding = 0;  // pixels apart by more than 2 in some channel
};

Difference compare(const Drawn& a, const Drawn& b) {
  Difference d;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const int most = channelGap(a.pixels[i], b.pixels[i]);
    if (most > 2) ++d.beyondRounding;
    if (most > d.most) {
      d.most = most;
      d.x = static_cast<int>(i) % a.width;
      d.y = static_cast<int>(i) / a.width;
    }
  }
  return d;
}

// Where a view's own edge crosses the curve, Cairo's coverage of the two together comes out a
// few levels apart whether the curve clips alone or beside a rectangle; a stretch drawn twice,
// left out or put a pixel off differs by far more, and along whole rows.
void expectSameEdges(const Drawn& a, const Drawn& b, const std::string& name) {
  const Difference d = compare(a, b);
  EXPECT_LE(d.most, 16) << name << " at " << d.x << "," << d.y;
  EXPECT_LE(d.beyondRounding, 48) << name;
}

// Lays paint over what is beneath the way a group's layer is: one layer, masked by nothing.
View inALayer(const View& v) { return v.mask(fillRect(Color::black())); }

const Color kBackground = Color::rgb(0.1, 0.3, 0.9);

View overlapping(double alpha) {
  return zStack({fillRect(Color::rgb(1, 0, 0).opacity(alpha)).frame(30, 20),
                 fill(Shape::circle(), Color::rgb(0, 0.8, 0).opacity(alpha)).frame(24, 24)})
      .frame(40, 40);
}

View blending(BlendMode mode) {
  return zStack({fillRect(Color::rgb(1, 0.5, 0)).frame(30, 30), fillRect(Color::rgb(0.2, 0.4, 1)).frame(12, 12).blendMode(mode)})
      .frame(40, 40);
}

View canvasBlending() {
  return canvas([](CanvasContext& c) {
           Path all;
           all.addRect({2, 2, c.size().width - 4, c.size().height - 4});
           c.fill(all, Color::rgb(1, 0.5, 0));
           c.setBlendMode(BlendMode::clear);
           Path hole;
           hole.addEllipse({10, 10, 20, 20});
           c.fill(hole, Color::black());
         })
      .frame(40, 40);
}

TEST(CompositingGroups, DrawnStraightOnlyWhereThePictureIsTheSame) {
  struct Case {
    std::string name;
    View content;
    double opacity;  // of the group, from above
    bool layered;    // whether the group still needs a layer of its own
  };
  const std::vector<Case> cases = {
      {"opaque views over each other", overlapping(1), 1, false},
      {"translucent views over each other", overlapping(0.6), 1, false},
      {"a group faded from above", overlapping(0.6), 0.5, false},
      {"a multiply blend inside", blending(BlendMode::multiply), 1, true},
      {"a clear blend inside", blending(BlendMode::clear), 1, true},
      {"a clear blend inside, faded from above", blending(BlendMode::clear), 0.5, true},
      {"a canvas that may blend", canvasBlending(), 1, true},
  };
  for (const Case& c : cases) {
    const auto scene = [&](View group) {
      return zStack({fillRect(kBackground).frame(60, 60), group.opacity(c.opacity).offset(3.5, 2.25)}).frame(60, 60);
    };
    const Drawn grouped = drawOf(scene(c.content.compositingGroup()), {60, 60}, 2);
    const Drawn layered = drawOf(scene(inALayer(c.content)), {60, 60}, 2);
    // Laying paint over is associative up to rounding to whole levels.
    const Difference d = compare(grouped, layered);
    EXPECT_LE(d.most, 2) << c.name << " at " << d.x << "," << d.y;
    EXPECT_EQ(grouped.stats.groupsPushed, c.layered ? 1 : 0) << c.name;
  }
}

// The same outline as the built-in rounded rectangle, told as a shape whose interior is unknown:
// everything inside is painted through the curve.
Shape roundedWithoutInterior(double radius) {
  return Shape::custom("roundedRectangle", [radius](const Rect& r) {
    Path p;
    p.addRoundedRect(r, radius, false);
    return p;
  });
}

TEST(CurvedClips, DrawOnlyWhatMeetsTheCurveThroughIt) {
  // A 160×120 view clipped to corners of 30, at fractional places and scales, so the interior's
  // pixels and the outline's meet off the grid. The views placed in it are kept clear of where
  // they do not belong by more than the reach the kit allows for the wrappers around them.
  struct Case {
    std::string name;
    Rect leaf;  // where a view in the clip lies, in the clip's own space
    bool alongCurve;
  };
  const std::vector<Case> cases = {
      {"wholly within the interior", {60, 30, 40, 60}, false},
      {"within the band across, by the side", {19, 50, 8, 20}, false},
      {"over a corner", {-5, -5, 40, 40}, true},
      {"along the bottom edge, into both corners", {2, 110, 156, 10}, true},
      {"the whole view and more", {-10, -10, 180, 140}, true},
  };
  // Placed from the middle, so nothing but the view itself lies where it is drawn.
  const auto at = [](const View& v, const Rect& r) { return v.frame(r.width, r.height).offset(r.midX() - 80, r.midY() - 60); };
  for (const double scale : {1.0, 1.5, 2.0}) {
    for (const Case& c : cases) {
      const auto clipped = [&](bool withLeaf, const Shape& outline) {
        std::vector<View> views{fillRect(Color::rgb(0.2, 0.2, 0.2).opacity(0.7))};
        if (withLeaf) {
          views.push_back(at(fill(Shape::roundedRectangle(3), LinearGradient{evenStops({Color::rgb(1, 0, 0), Color::rgb(0, 0, 1)}),
                                                                            UnitPoint::top(), UnitPoint::bottom()}),
                             c.leaf));
          views.push_back(at(stroke(Shape::circle(), Color::rgb(1, 1, 0), StrokeStyle{3, LineCap::butt, LineJoin::round, 1, {}, 0}), c.leaf));
        }
        return zStack({fillRect(kBackground),
                       zStack(views).frame(160, 120).clipShape(outline).offset(10.3, 7.7)},
                      Alignment::topLeading())
            .frame(190, 140);
      };
      const std::string name = c.name + " at scale " + std::to_string(scale);
      const Drawn split = drawOf(clipped(true, Shape::roundedRectangle(30)), {190, 140}, scale);
      const Drawn whole = drawOf(clipped(true, roundedWithoutInterior(30)), {190, 140}, scale);
      expectSameEdges(split, whole, name);
      // Against the same clip without the view: whatever more is drawn through the curve is the view's.
      const Drawn without = drawOf(clipped(false, Shape::roundedRectangle(30)), {190, 140}, scale);
      EXPECT_EQ(split.stats.viewsDrawnAlongCurve > without.stats.viewsDrawnAlongCurve, c.alongCurve) << name;
    }
  }
}

TEST(CurvedClips, TextAndTurnedContentComeOutAsThroughTheCurve) {
  struct Case {
    std::string name;
    View content;
  };
  const std::vector<Case> cases = {
      {"text across the clip", text("Clipped along the corners of the card, line after line").font(Font::system(15))},
      {"content turned in the clip", fillRect(Color::rgb(0, 0.7, 0.3)).frame(60, 60).rotationEffect(30)},
  };
  for (const Case& c : cases) {
    const auto clipped = [&](const Shape& outline) {
      return c.content.frame(100, 80).clipShape(outline).offset(0.25, 0.5).frame(110, 90);
    };
    const Drawn split = drawOf(clipped(Shape::roundedRectangle(24)), {110, 90}, 2);
    const Drawn whole = drawOf(clipped(roundedWithoutInterior(24)), {110, 90}, 2);
    expectSameEdges(split, whole, c.name);
  }
  // Under a turn the interior's rectangles are not upright on the pixels: all is clipped along
  // the curve, as before.
  const auto turned = [](const Shape& outline) {
    return fillRect(Color::rgb(0.9, 0.2, 0.2)).frame(80, 60).clipShape(outline).rotationEffect(20).frame(110, 90);
  };
  const Drawn split = drawOf(turned(Shape::roundedRectangle(18)), {110, 90}, 2);
  const Drawn whole = drawOf(turned(roundedWithoutInterior(18)), {110, 90}, 2);
  EXPECT_EQ(compare(split, whole).most, 0);
  EXPECT_EQ(split.stats.viewsDrawnAlongCurve, whole.stats.viewsDrawnAlongCurve);
}

TEST(CurvedClips, PixelsSplitTileTheBoxOnce) {
  struct Case {
    std::string name;
    PixelRect box;
    std::vector<PixelRect> inside;
  };
  const std::vector<Case> cases = {
      {"nothing inside", {0, 0, 8, 6}, {}},
      {"a cross, as a rounded rectangle's interior", {0, 0, 12, 10}, {{3, 0, 9, 10}, {0, 3, 12, 7}}},
      {"the island's interior, short of its flares", {-2, 0, 14, 9}, {{0, 0, 12, 6}, {3, 6, 9, 9}}},
      {"overlapping and reaching past the box", {0, 0, 10, 10}, {{-5, 2, 6, 8}, {4, -3, 8, 5}, {5, 5, 15, 15}}},
      {"an empty rectangle", {0, 0, 5, 5}, {{2, 2, 2, 4}}},
  };
  for (const Case& c : cases) {
    const PixelSplit split = splitPixels(c.box, c.inside);
    for (int y = c.box.y0 - 1; y <= c.box.y1; ++y)
      for (int x = c.box.x0 - 1; x <= c.box.x1; ++x) {
        const auto within = [&](const PixelRect& r) { return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1; };
        const bool inBox = within(c.box);
        const bool wantInside = inBox && std::any_of(c.inside.begin(), c.inside.end(), within);
        const auto insideCount = std::count_if(split.inside.begin(), split.inside.end(), within);
        const auto restCount = std::count_if(split.rest.begin(), split.rest.end(), within);
        EXPECT_EQ(insideCount, wantInside ? 1 : 0) << c.name << " at " << x << "," << y;
        EXPECT_EQ(restCount, inBox && !wantInside ? 1 : 0) << c.name << " at " << x << "," << y;
      }
  }
}

// A symbol drawn alike on a second frame is painted through its coverage, kept in the frame
// memory for the scale and the place within a pixel it was drawn at; turned, it is drawn in a
// layer as it always was.
TEST(Symbols, KeptCoverageShowsWhatALayerShows) {
  struct Case {
    std::string name;
    std::string symbol;
    Color color;
  };
  const std::vector<Case> cases = {
      {"a fill with a hole cut", "gearshape.fill", Color::rgb(0.9, 0.9, 1).opacity(0.6)},
      {"strokes cut through a fill", "xmark.circle.fill", Color::rgb(1, 0, 0)},
      {"strokes over each other, translucent", "arrow.clockwise", Color::rgb(0, 0.85, 0.77).opacity(0.5)},
      {"strokes and fills together", "questionmark.bubble", Color::rgb(0, 0.85, 0.77).opacity(0.96)},
  };
  for (const Case& c : cases) {
    const auto scene = [&](double x, bool turned) {
      View s = symbol(c.symbol).font(Font::system(17)).foregroundColor(c.color).offset(x, x / 2);
      if (turned) s = s.rotationEffect(360);
      return zStack({fillRect(kBackground), s}).frame(40, 40);
    };
    for (const double x : {0.0, 0.3, 0.75}) {
      const RenderTree tree = RenderTree::layout(scene(x, false), {40, 40});
      // The same placed views drawn at one scale, others and the first again: each draw is
      // checked against the layer at its own scale.
      DrawMemory memory;
      for (const double scale : {2.0, 4.0, 1.5, 2.0}) {
        drawTree(tree, {40, 40}, scale, &memory);
        const Drawn kept = drawTree(tree, {40, 40}, scale, &memory);
        EXPECT_EQ(kept.stats.keptDrawingsPainted, 1) << c.name << " at scale " << scale;
        const Drawn layered = drawOf(scene(x, true), {40, 40}, scale);
        const Difference d = compare(kept, layered);
        EXPECT_LE(d.most, 2) << c.name << " moved " << x << " at scale " << scale << " at " << d.x << "," << d.y;
      }
    }
  }
}

}  // namespace
}  // namespace ui
