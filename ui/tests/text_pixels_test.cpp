// A text drawn again where nothing about it changed, or moved by whole device pixels, is painted
// from the pixels kept with its shaped text: the pixels agree with the text drawn afresh, on the
// ground and through a clip along a curve, at scales 1 and 2, opaque and see-through; a text
// moved by part of a pixel, or drawn in another colour, is never painted from pixels made for
// another place or colour.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"
#include "ui/text_layout.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace ui {
namespace {

// Glyphs laid onto a clear layer and then painted may round a level apart from glyphs laid at once.
constexpr int kRounding = 2;
constexpr Size kSize{150, 60};

struct Case {
  const char* what;
  double scale;
  Color color;
  bool curved;  // the text cut by a clip along a curve
  // Where each frame is drawn, in device pixels from the first.
  std::vector<Point> shifts;
  int made;     // sets of pixels made over the frames, on the ground
  int painted;  // frames painted from pixels, on the ground
};

View label(const Case& c) {
  View text = ui::text("Mark as read").font(Font::system(13, FontWeight::medium)).foregroundColor(c.color);
  View shown = c.curved ? text.padding(EdgeInsets{4, 6, 4, 6})
                              .background(fillRect(Color::rgb(0.1, 0.3, 0.9, 0.8)))
                              .frame(70, 26, Alignment::leading())
                              .clipShape(Shape::roundedRectangle(12, CornerStyle::continuous))
                        : text;
  return zStack({fillRect(Color::rgb(0.95, 0.9, 0.3)), shown.position(60, 30)}).frame(kSize.width, kSize.height);
}

std::vector<std::uint32_t> drawnAt(const RenderTree& tree, double scale, Point shift) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSize.width * scale) + 8,
                                                static_cast<int>(kSize.height * scale) + 8));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    cairo_translate(cr.get(), shift.x, shift.y);
    tree.draw(cr.get(), scale);
  }
  return pixelsOf(surface.get());
}

const TextPixels* pixelsOfText(const RenderNode& n) {
  if (std::string(n.node->kind()) == "text") return std::any_cast<const TextMetrics&>(n.data).pixels.get();
  for (const auto& c : n.children)
    if (const TextPixels* p = pixelsOfText(c)) return p;
  return nullptr;
}

TEST(TextPixels, ATextDrawnAgainShowsTheSamePixelsAsOneDrawnAfresh) {
  const Color opaque = Color::rgb(0.1, 0.1, 0.12);
  const Color seeThrough = Color::white(1, 0.55);
  const std::vector<Point> still{{0, 0}, {0, 0}, {0, 0}, {0, 0}};
  const std::vector<Point> wholePixels{{0, 0}, {3, 0}, {7, 2}, {-2, 5}};
  const std::vector<Point> partPixels{{0, 0}, {0.5, 0}, {0.25, 0.75}, {1.5, 0.5}};
  const Case cases[] = {
      {"still, scale 1, opaque", 1, opaque, false, still, 1, 3},
      {"still, scale 2, see-through", 2, seeThrough, false, still, 1, 3},
      {"moved by whole pixels, scale 2, opaque", 2, opaque, false, wholePixels, 1, 3},
      {"moved by whole pixels, scale 1, see-through", 1, seeThrough, false, wholePixels, 1, 3},
      {"moved by part pixels, scale 2, opaque", 2, opaque, false, partPixels, 0, 0},
      {"moved by part pixels, scale 1, see-through", 1, seeThrough, false, partPixels, 0, 0},
      {"through a curve, still, scale 2, see-through", 2, seeThrough, true, still, -1, -1},
      {"through a curve, moved by whole pixels, scale 1, opaque", 1, opaque, true, wholePixels, -1, -1},
      {"through a curve, moved by whole pixels, scale 2, see-through", 2, seeThrough, true, wholePixels, -1, -1},
      {"through a curve, moved by part pixels, scale 2, opaque", 2, opaque, true, partPixels, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RenderTree kept = RenderTree::layout(label(c), kSize);
    for (std::size_t i = 0; i < c.shifts.size(); ++i) {
      const std::vector<std::uint32_t> again = drawnAt(kept, c.scale, c.shifts[i]);
      // Laid out anew, the text is shaped anew and drawn as it is.
      const std::vector<std::uint32_t> afresh = drawnAt(RenderTree::layout(label(c), kSize), c.scale, c.shifts[i]);
      EXPECT_LE(largestChannelGap(again, afresh), kRounding) << "frame " << i;
    }
    const TextPixels* pixels = pixelsOfText(kept.rootNode());
    ASSERT_NE(pixels, nullptr);
    if (c.made >= 0) {
      EXPECT_EQ(pixels->made, c.made);
      EXPECT_EQ(pixels->painted, c.painted);
    } else {
      EXPECT_GT(pixels->painted, 0) << "a clip along a curve still paints the kept pixels";
    }
  }
}

// Two texts set alike share what shaping them worked out, their kept pixels too; each is drawn
// in its own colour all the same, frame after frame.
TEST(TextPixels, TextsAlikeButForTheirColourEachShowTheirOwn) {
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
  }
}

}  // namespace
}  // namespace ui
