// A text drawn alike on a later frame (the same shaped text in the same colour, at the same scale
// and the same place within a device pixel) is painted from pixels kept in the frame memory's one
// store of kept pixels, beside shapes' and symbols' coverage: the pixels agree with the text drawn
// afresh, on the ground, through a clip along a curve and cut by a clip within a device pixel, at
// scales 1 and 2, opaque and see-through. A text moved by part of a pixel, or changed in its
// words, colour, fade, scale or width, is drawn afresh, never from pixels made for another; the
// store lets go of a text no longer drawn and keeps none larger than it keeps pixels for.

#include <gtest/gtest.h>

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "testkit/case_name.h"
#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace ui::text_pixels_test {
namespace {

using testkit::PrintTo;

// Glyphs laid onto a clear layer and then painted may round a level apart from glyphs laid at once.
constexpr int kRounding = 2;
constexpr Size kSize{150, 60};

const Color kOpaque = Color::rgb(0.1, 0.1, 0.12);
const Color kSeeThrough = Color::white(1, 0.55);

// How a label is shown: cut by a clip along a curve over a blue fill, set in a frame of a width,
// faded, cut by a frame's clip that ends within a device pixel.
struct Look {
  bool curved = false;
  double width = 0;
  double opacity = 1;
  double cutAt = 0;  // the clipping frame's width
};

// `words` over a yellow ground.
View label(const std::string& words, Color color, Look look = {}) {
  View text = ui::text(words).font(Font::system(13, FontWeight::medium)).foregroundColor(color);
  if (look.width > 0) text = text.frame(look.width, 40, Alignment::topLeading());
  if (look.opacity < 1) text = text.opacity(look.opacity);
  if (look.cutAt > 0) text = text.fixedSize().frame(look.cutAt, 20, Alignment::leading()).clipped();
  View shown = look.curved ? text.padding(EdgeInsets{4, 6, 4, 6})
                                 .background(fillRect(Color::rgb(0.1, 0.3, 0.9, 0.8)))
                                 .frame(70, 26, Alignment::leading())
                                 .clipShape(Shape::roundedRectangle(12, CornerStyle::continuous))
                           : text;
  return zStack({fillRect(Color::rgb(0.95, 0.9, 0.3)), shown.position(60, 30)}).frame(kSize.width, kSize.height);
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

struct Step {
  const RenderTree* tree;
  double scale;
  Point shift;  // in device pixels
};

// Draws each step through one memory, checking it against the same step drawn afresh; what each
// painted from kept pixels.
std::vector<int> paintedFromKept(const std::vector<Step>& steps, DrawMemory& memory) {
  std::vector<int> painted;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const Frame kept = drawnAt(*s.tree, s.scale, s.shift, &memory);
    const Frame fresh = drawnAt(*s.tree, s.scale, s.shift, nullptr);
    EXPECT_EQ(fresh.stats.keptDrawingsPainted, 0);
    EXPECT_LE(largestChannelGap(kept.pixels, fresh.pixels), kRounding) << "frame " << i;
    painted.push_back(kept.stats.keptDrawingsPainted);
  }
  return painted;
}

std::vector<int> paintedFromKept(const std::vector<Step>& steps) {
  DrawMemory memory;
  return paintedFromKept(steps, memory);
}

const std::vector<Point> kStill{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
const std::vector<Point> kWholePixels{{0, 0}, {3, 0}, {7, 2}, {-2, 5}};
// The first part-pixel place is drawn twice, and then moved by whole pixels.
const std::vector<Point> kPartThenWhole{{0, 0}, {0.5, 0.25}, {0.5, 0.25}, {1.5, 2.25}};
const std::vector<Point> kEverNewParts{{0, 0}, {0.5, 0}, {0.25, 0.75}, {1.5, 0.5}};

struct MoveCase {
  const char* name;
  double scale;
  Color color;
  Look look;
  std::vector<Point> shifts;
  std::vector<int> painted;  // texts painted from kept pixels on each frame
};

class KeptText : public ::testing::TestWithParam<MoveCase> {};

// Through a curve the clip's content is kept as a layer of its own from its second frame alike,
// with the text drawn into it: the text's own pixels serve only where that layer does not. Cut
// by a clip's edge within a device pixel, a text shows the same pixels painted from the store as
// drawn afresh.
TEST_P(KeptText, IsPaintedFromTheSharedStoreWhereItDrawsAlike) {
  const MoveCase& c = GetParam();
  const RenderTree tree = RenderTree::layout(label("Mark as read", c.color, c.look), kSize);
  std::vector<Step> steps;
  for (const Point& shift : c.shifts) steps.push_back({&tree, c.scale, shift});
  EXPECT_EQ(paintedFromKept(steps), c.painted);
}

INSTANTIATE_TEST_SUITE_P(
    ScalesColoursAndMoves, KeptText,
    ::testing::Values(
        MoveCase{"still, scale 1, opaque", 1, kOpaque, {}, kStill, {0, 1, 1, 1}},
        MoveCase{"still, scale 2, see-through", 2, kSeeThrough, {}, kStill, {0, 1, 1, 1}},
        MoveCase{"moved by whole pixels, scale 2, opaque", 2, kOpaque, {}, kWholePixels, {0, 1, 1, 1}},
        MoveCase{"moved by whole pixels, scale 1, see-through", 1, kSeeThrough, {}, kWholePixels, {0, 1, 1, 1}},
        MoveCase{"moved by part of a pixel, then by whole pixels, scale 2, opaque", 2, kOpaque, {}, kPartThenWhole,
                 {0, 0, 1, 1}},
        MoveCase{"ever at a new part of a pixel, scale 1, see-through", 1, kSeeThrough, {}, kEverNewParts,
                 {0, 0, 0, 0}},
        MoveCase{"through a curve, still, scale 2, see-through", 2, kSeeThrough, {.curved = true}, kStill, {0, 0, 0, 0}},
        MoveCase{"through a curve, moved by whole pixels, scale 1, opaque", 1, kOpaque, {.curved = true}, kWholePixels,
                 {0, 0, 0, 0}},
        MoveCase{"through a curve, ever at a new part of a pixel, scale 2, opaque", 2, kOpaque, {.curved = true}, kEverNewParts,
                 {0, 0, 0, 0}},
        // The frame's edges fall at a quarter and three quarters of a point.
        MoveCase{"cut within a pixel, still, scale 2, see-through", 2, kSeeThrough, {.cutAt = 30.25}, kStill,
                 {0, 1, 1, 1}},
        MoveCase{"cut within a pixel, moved by whole pixels, scale 1, opaque", 1, kOpaque, {.cutAt = 30.25},
                 kWholePixels, {0, 1, 1, 1}}),
    testkit::CaseName());

struct ChangeCase {
  const char* name;
  View before, after;
  double scaleBefore = 2, scaleAfter = 2;
};

// Shown by a host, which sets a text alike in its words, font and width once for every colour,
// fade and scale it is drawn in.
class ChangedText : public testing::HostTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  // What a frame drawn by the host painted from kept pixels, checking it against `shown` drawn
  // afresh.
  int paintedFromKept(const View& shown, double scale) {
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSize.width * scale),
                                                  static_cast<int>(kSize.height * scale)));
    {
      graphics::CairoPtr cr(cairo_create(surface.get()));
      host().draw(cr.get(), scale);
    }
    EXPECT_LE(largestChannelGap(surface.get(), renderBitmap(shown, kSize, scale)), kRounding);
    return host().lastDrawStats().keptDrawingsPainted;
  }
};

// Two frames alike, then the change on two more: pixels kept for the text before would show its
// old self.
TEST_P(ChangedText, IsDrawnAfreshAndThenKeptAnew) {
  const ChangeCase& c = GetParam();
  std::optional<State<bool>> changed;
  show(component("Label",
                 [&](Component& self) {
                   changed = self.state("changed", false);
                   return **changed ? c.after : c.before;
                 }),
       kSize);
  settle();
  std::vector<int> painted;
  for (int frame = 0; frame < 2; ++frame) painted.push_back(paintedFromKept(c.before, c.scaleBefore));
  changed->set(true);
  settle();
  for (int frame = 0; frame < 2; ++frame) painted.push_back(paintedFromKept(c.after, c.scaleAfter));
  EXPECT_EQ(painted, (std::vector<int>{0, 1, 0, 1}));
}

INSTANTIATE_TEST_SUITE_P(
    WordsColourFadeScaleAndWidth, ChangedText,
    ::testing::Values(// Set from the same corner, so that only the words differ.
                      ChangeCase{"words", label("Mark as read", kOpaque, {.width = 120}),
                                 label("Mark as seen", kOpaque, {.width = 120})},
                      ChangeCase{"colour", label("Mark as read", kOpaque), label("Mark as read", kSeeThrough)},
                      ChangeCase{"fade", label("Mark as read", kOpaque), label("Mark as read", kOpaque, {.opacity = 0.5})},
                      ChangeCase{"scale", label("Mark as read", kOpaque), label("Mark as read", kOpaque), 2, 1.5},
                      // Set narrower, the words wrap onto a second line.
                      ChangeCase{"width", label("Mark as read", kOpaque, {.width = 120}),
                                 label("Mark as read", kOpaque, {.width = 40})}),
    testkit::CaseName());

// Shapes, symbols and texts keep their pixels in one store, which keeps what the last two frames
// drew: a text no longer drawn is let go, and drawn again it is seen anew before it is kept.
TEST(KeptTextStore, LetsGoOfATextNoLongerDrawn) {
  const RenderTree text = RenderTree::layout(label("Mark as read", kSeeThrough), kSize);
  const RenderTree ground = RenderTree::layout(fillRect(Color::rgb(0.95, 0.9, 0.3)).frame(kSize.width, kSize.height), kSize);
  DrawMemory memory;
  EXPECT_EQ(paintedFromKept({{&text, 2, {}}, {&text, 2, {}}}, memory), (std::vector<int>{0, 1}));
  EXPECT_EQ(memory.pixels.size(), 1u);
  EXPECT_EQ(paintedFromKept({{&ground, 2, {}}, {&ground, 2, {}}}, memory), (std::vector<int>{0, 0}));
  EXPECT_EQ(memory.pixels.size(), 0u);
  EXPECT_EQ(paintedFromKept({{&text, 2, {}}, {&text, 2, {}}}, memory), (std::vector<int>{0, 1}));
}

TEST(KeptTextStore, KeepsATextBesideAShapeAndNoneLargerThanItKeepsPixelsFor) {
  const View dot = fill(Shape::circle(), Color::rgb(0.9, 0.2, 0.3, 0.6)).frame(12, 12).position(20, 20);
  struct Case {
    const char* name;
    View text;
    std::vector<int> painted;
  };
  const Case cases[] = {
      {"small", text("Mark as read").foregroundColor(kOpaque), {0, 2, 2}},
      // About 800 by 130 device pixels: more than 256 by 256.
      {"larger than kept", text("Wide words").font(Font::system(80)).foregroundColor(kOpaque).fixedSize(), {0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RenderTree tree = RenderTree::layout(
        zStack({fillRect(Color::rgb(0.95, 0.9, 0.3)), dot, c.text}).frame(kSize.width, kSize.height), kSize);
    DrawMemory memory;
    EXPECT_EQ(paintedFromKept({{&tree, 2, {}}, {&tree, 2, {}}, {&tree, 2, {}}}, memory), c.painted);
    EXPECT_EQ(memory.pixels.size(), 2u);
  }
}

// Two texts set alike share their shaped text; each is kept and drawn in its own colour all the
// same, frame after frame.
TEST(KeptTextStore, TextsAlikeButForTheirColourEachShowTheirOwn) {
  platform::VirtualClock clock;
  const View view = zStack({fillRect(Color::white(1)),
                            vStack({text("Same words").foregroundColor(Color::rgb(0.9, 0.1, 0.1)),
                                    text("Same words").foregroundColor(Color::rgb(0.1, 0.2, 0.9))})})
                        .frame(kSize.width, kSize.height);
  ViewHost host(view, kSize);
  const Bitmap plain = renderBitmap(view, kSize, 2);
  for (int frame = 0; frame < 4; ++frame) {
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSize.width * 2),
                                                  static_cast<int>(kSize.height * 2)));
    {
      graphics::CairoPtr cr(cairo_create(surface.get()));
      host.draw(cr.get(), 2);
    }
    EXPECT_LE(largestChannelGap(surface.get(), plain), kRounding) << "frame " << frame;
    EXPECT_EQ(host.lastDrawStats().keptDrawingsPainted, frame == 0 ? 0 : 2) << "frame " << frame;
  }
}

}  // namespace
}  // namespace ui::text_pixels_test
