// A shadow of a clear colour shows nothing: it costs no blurred mask, and the frame is the
// content's alone; a shadow that shows, however faint, is drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/render.h"
#include "ui/shape_view.h"

namespace ui::clear_shadow_test {
namespace {

constexpr Size kSize{60, 40};
constexpr double kScale = 2;

View ground(View content) {
  return zStack({fill(Shape::rectangle(), Color::rgb(0.2, 0.5, 0.8)), std::move(content)}).frame(kSize.width, kSize.height);
}

View card() { return fill(Shape::roundedRectangle(6), Color::white(1)).frame(30, 20); }

std::vector<std::uint32_t> drawnWith(const View& view, DrawMemory& memory) {
  const RenderTree tree = RenderTree::layout(view, kSize);
  const Bitmap fresh = tree.rasterize(kScale);
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fresh.width, fresh.height));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    drawTree(tree.rootNode(), cr.get(), kScale, &memory);
  }
  memory.endFrame();
  cairo_surface_flush(surface.get());
  std::vector<std::uint32_t> pixels;
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < fresh.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    pixels.insert(pixels.end(), row, row + fresh.width);
  }
  return pixels;
}

TEST(ClearShadow, AClearShadowDrawsNoMaskAndLeavesTheContentAsItIs) {
  DrawMemory bare;
  const std::vector<std::uint32_t> unshadowed = drawnWith(ground(card()), bare);
  const struct {
    const char* what;
    Color color;
    bool shows;
  } cases[] = {
      {"clear", Color::rgb(0, 0, 0, 0), false},
      {"faint", Color::rgb(0, 0, 0, 0.1), true},
      {"dark", Color::rgb(0, 0, 0, 0.6), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DrawMemory memory;
    const std::vector<std::uint32_t> shadowed = drawnWith(ground(card().shadow(c.color, 6, 0, 2)), memory);
    EXPECT_EQ(memory.shadows.drawnAfresh(), c.shows ? 1 : 0);
    EXPECT_EQ(shadowed == unshadowed, !c.shows);
  }
}

}  // namespace
}  // namespace ui::clear_shadow_test
