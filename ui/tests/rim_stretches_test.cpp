// A clip along a curve draws its content once where the outline covers whole pixels and again in
// each stretch of its rim, each time only what shows there. Where the clips in force leave
// nothing to show, nothing is drawn, however far the views below say they reach: a curved clip
// inside another of the same outline draws what it holds as often as one clip does, and a scroll
// view in the middle of a rounded panel draws its rows in none of the rim's stretches.

#include <gtest/gtest.h>

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "graphics/gobject_handles.h"
#include "ui/internal/draw/curved_clip.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"

namespace ui::rim_stretches_test {
namespace {

constexpr Size kPanel{300, 240};
constexpr double kScale = 2;
const Shape kOutline = Shape::roundedRectangle(20);

struct Drawn {
  DrawStats stats;
  std::vector<std::uint32_t> pixels;
};

Drawn drawnOnce(const View& view) {
  const RenderTree tree = RenderTree::layout(view, kPanel);
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kPanel.width * kScale),
                                                          static_cast<int>(kPanel.height * kScale)));
  Drawn out;
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    tree.draw(cr.get(), kScale, &out.stats);
  }
  out.pixels = pixelsOf(surface.get());
  return out;
}

// The stretches of the panel's rim that the curve passes through, each drawn on its own.
int rimStretches() {
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, kScale, kScale);
  const Rect frame{0, 0, kPanel.width, kPanel.height};
  const std::optional<PixelSplit> split = splitAtInterior(m, kOutline.path(frame).bounds(), kOutline.interior(frame));
  return split ? static_cast<int>(split->rest.size()) : 0;
}

// A ground across the panel, a square in its top leading corner and one in its middle.
View panelContent() {
  return zStack({fillRect(Color::hex(0x2060c0)), fillRect(Color::hex(0xf0c030)).frame(30, 30).offset(4, 4),
                 fillRect(Color::hex(0x30c060)).frame(40, 40).offset(130, 100)},
                Alignment::topLeading());
}

TEST(RimStretches, ACurvedClipInsideAnotherOfTheSameOutlineDrawsOnlyTheStretchesThatShow) {
  const Drawn once = drawnOnce(panelContent().clipShape(kOutline));
  const Drawn twice = drawnOnce(panelContent().clipShape(kOutline).clipShape(kOutline));
  const int stretches = rimStretches();
  ASSERT_GT(stretches, 0);
  // The inner clip is the one view more, drawn where the outer one covers whole pixels and in
  // each of its stretches; what it holds is drawn as often as through one clip.
  EXPECT_EQ(twice.stats.viewsDrawn - once.stats.viewsDrawn, 1 + stretches);
  // The antialiased rim is covered twice over, as Cairo clips twice; inside it the pixels are alike.
  const std::vector<std::uint32_t> reference = drawnOnce(panelContent()).pixels;
  const int w = static_cast<int>(kPanel.width * kScale), h = static_cast<int>(kPanel.height * kScale);
  const int rim = static_cast<int>(20 * kScale);
  for (int y = rim; y < h - rim; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * w + x);
      ASSERT_EQ(twice.pixels[i], reference[i]) << x << "," << y;
    }
  }
}

// Rows of a scroll view that stands in the middle of the panel, each with a badge that reaches
// out to the panel's top leading corner, where the scroll view's clip cuts it away.
View scrolledRows(int count) {
  std::vector<View> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back(zStack({fillRect(Color::hex(0xe0e0e0)),
                           fillRect(Color::hex(0x202020)).frame(10, 10).offset(-150, -70 - 20 * i)},
                          Alignment::center())
                       .frame(200, 20));
  }
  return zStack({fillRect(Color::hex(0x2060c0)),
                 scrollView(vStack(std::move(rows), HorizontalAlignment::center(), 0)).frame(200, 120).offset(50, 60)},
                Alignment::topLeading());
}

TEST(RimStretches, AScrollViewInTheMiddleOfARoundedPanelDrawsItsRowsInNoStretchOfTheRim) {
  struct Case {
    const char* what;
    int rows;
  };
  const Case cases[] = {{"one row", 1}, {"two rows", 2}, {"the rows that fill the viewport", 6}};
  std::optional<int> alongRim;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A rectangle clip draws everything once; a rounded one draws again only what meets its rim.
    const Drawn rounded = drawnOnce(scrolledRows(c.rows).clipShape(kOutline));
    const Drawn square = drawnOnce(scrolledRows(c.rows).clipShape(Shape::rectangle()));
    const int more = rounded.stats.viewsDrawn - square.stats.viewsDrawn;
    if (!alongRim) alongRim = more;
    EXPECT_EQ(more, *alongRim) << "the rim's stretches draw no row";
  }
}

}  // namespace
}  // namespace ui::rim_stretches_test
