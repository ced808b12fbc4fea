// A vector image shown as a template (a logo) is drawn by the renderer once for its size, scale
// and place within a pixel, and painted from its kept pixels at every later frame, also after
// frames that did not show it and in another tint: the pixels are those drawn afresh.

#include <gtest/gtest.h>

#include <cairo.h>

#include <vector>

#include "graphics/gobject_handles.h"
#include "ui/image.h"
#include "ui/internal/draw/draw_memory.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"

namespace ui {
namespace {

constexpr Size kSize{80, 30};

// Two shapes, one see-through, and a stroke that antialiases along a diagonal.
const ImageData& logo() {
  static const ImageData image = *ImageData::fromSvg(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
      R"(<circle cx="12" cy="12" r="9" fill-opacity="0.5"/><path d="M4 20L20 4" stroke="#000" stroke-width="2.5"/></svg>)");
  return image;
}

// Two copies of the logo at the same place within a pixel, a third at another, at part-point
// places; or, with `shown` false, none.
View scene(bool shown, Color tint = Color::rgb(0.2, 0.4, 0.9), double opacity = 1) {
  const auto mark = [&](double x) {
    return image(logo(), {.resizable = true, .contentMode = ContentMode::fit, .isTemplate = true})
        .foregroundColor(tint)
        .frame(13, 13)
        .opacity(opacity)
        .padding(EdgeInsets{3.25, x, 0, 0});
  };
  std::vector<View> children{fillRect(Color::rgb(0.95, 0.9, 0.8))};
  if (shown) children = {children[0], mark(2.25), mark(30.25), mark(50.5)};
  return zStack(std::move(children), Alignment::topLeading()).frame(kSize.width, kSize.height, Alignment::topLeading());
}

struct Frame {
  std::vector<std::uint32_t> pixels;
  DrawStats stats;
};

Frame drawn(const View& view, double scale, DrawMemory* memory) {
  const RenderTree tree = RenderTree::layout(view, kSize);
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSize.width * scale),
                                                          static_cast<int>(kSize.height * scale)));
  Frame out;
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    drawTree(tree.rootNode(), cr.get(), scale, memory, &out.stats);
  }
  if (memory) memory->endFrame();
  out.pixels = pixelsOf(surface.get());
  return out;
}

TEST(KeptImagePixels, AVectorTemplateIsDrawnOncePerSizeScaleAndPlaceThenPainted) {
  struct Step {
    const char* what;
    View view;
    double scale;
    int drawnByTheRenderer;
  };
  const std::vector<Step> steps{
      {"first frame: one drawing for each place within a pixel", scene(true), 2, 2},
      {"again", scene(true), 2, 0},
      {"a frame without it", scene(false), 2, 0},
      {"another without it", scene(false), 2, 0},
      {"shown again", scene(true), 2, 0},
      {"in another tint", scene(true, Color::rgb(0.8, 0.1, 0.1)), 2, 0},
      {"faded", scene(true, Color::rgb(0.2, 0.4, 0.9), 0.5), 2, 0},
      {"at another scale", scene(true), 1, 2},
      {"and back", scene(true), 2, 0},
  };
  DrawMemory memory;
  for (const Step& step : steps) {
    const Frame kept = drawn(step.view, step.scale, &memory);
    const Frame fresh = drawn(step.view, step.scale, nullptr);
    EXPECT_EQ(kept.stats.vectorImagesDrawn, step.drawnByTheRenderer) << step.what;
    EXPECT_EQ(largestChannelGap(kept.pixels, fresh.pixels), 0) << step.what;
  }
}

}  // namespace
}  // namespace ui
