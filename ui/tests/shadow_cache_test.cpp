// A shadow's blurred mask kept from one frame to the next: each frame drawn with what was kept
// must be the pixels of the same tree drawn afresh, and a mask is drawn and blurred again only
// when what casts the shadow changed, not when it only moved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace ui::shadow_cache_test {
namespace {

constexpr Size kSize{80, 60};

// The largest difference of one channel between the frame drawn with `memory` and the same tree
// drawn afresh, 0 to 255; 256 when the sizes differ.
int apartFromFresh(const RenderTree& tree, double scale, DrawMemory& memory) {
  const Bitmap fresh = tree.rasterize(scale);
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fresh.width, fresh.height));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    drawTree(tree.rootNode(), cr.get(), scale, &memory);
  }
  memory.endFrame();
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  int most = 0;
  for (int y = 0; y < fresh.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < fresh.width; ++x) {
      const std::uint32_t a = row[x], b = fresh.pixels[static_cast<std::size_t>(y * fresh.width + x)];
      for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    }
  }
  return most;
}

// A knob on a ground, as a switch shows it: a white shape with a soft shadow below it.
View knob(Shape shape = Shape::circle(), double side = 24, double radius = 3) {
  return fill(std::move(shape), Color::white(1)).shadow(Color::rgb(0, 0, 0, 0.4), radius, 0, 1.5).frame(side, side);
}

View placed(const View& content, Point at) {
  return zStack({fill(Shape::rectangle(), Color::rgb(0.2, 0.5, 0.8)),
                 content.offset(at.x, at.y).frame(kSize.width, kSize.height, Alignment::topLeading())});
}

TEST(KeptShadows, FramesAreThePixelsOfTheTreeDrawnAfreshAndOnlyChangedShadowsAreDrawnAgain) {
  const View same = knob();
  // Blurred wide enough to be drawn smaller and painted from flat and varying tiles.
  const View wide = knob(Shape::roundedRectangle(6), 30, 14);
  const struct Case {
    const char* what;
    View before, after;
    double scaleBefore, scaleAfter;
    int drawnAgain;
  } cases[] = {
      {"kept at the same place", placed(same, {10, 8}), placed(same, {10, 8}), 2, 2, 0},
      {"moved by whole device pixels", placed(same, {10, 8}), placed(same, {23, 4.5}), 2, 2, 0},
      {"moved by a part of a pixel", placed(same, {10, 8}), placed(same, {10.3, 8.15}), 2, 2, 0},
      {"a wide shadow moved by whole device pixels", placed(wide, {10, 8}), placed(wide, {4, 20}), 2, 2, 0},
      {"a wide shadow moved by a part of a pixel", placed(wide, {10, 8}), placed(wide, {10.37, 7.8}), 2, 2, 0},
      {"built again alike", placed(knob(), {10, 8}), placed(knob(), {30, 20}), 2, 2, 0},
      {"drawn at another scale", placed(same, {10, 8}), placed(same, {10, 8}), 2, 1, 1},
      {"a shape of another outline", placed(same, {10, 8}), placed(knob(Shape::roundedRectangle(4)), {10, 8}), 2, 2, 1},
      {"a knob of another size", placed(same, {10, 8}), placed(knob(Shape::circle(), 18), {10, 8}), 2, 2, 1},
      {"a wider blur", placed(same, {10, 8}), placed(knob(Shape::circle(), 24, 5), {10, 8}), 2, 2, 1},
  };
  for (const Case& c : cases) {
    DrawMemory memory;
    const RenderTree before = RenderTree::layout(c.before, kSize);
    EXPECT_LE(apartFromFresh(before, c.scaleBefore, memory), 0) << c.what;
    const int drawn = memory.shadows.drawnAfresh();
    EXPECT_EQ(drawn, 1) << c.what;
    const RenderTree after = RenderTree::layout(c.after, kSize);
    EXPECT_LE(apartFromFresh(after, c.scaleAfter, memory), 0) << c.what;
    EXPECT_EQ(memory.shadows.drawnAfresh() - drawn, c.drawnAgain) << c.what;
    // And kept from there on.
    EXPECT_LE(apartFromFresh(after, c.scaleAfter, memory), 0) << c.what;
    EXPECT_EQ(memory.shadows.drawnAfresh() - drawn, c.drawnAgain) << c.what;
  }
}

// A drag carries rows past each other: every row moves, none changes, so no shadow is drawn again.
TEST(KeptShadows, RowsThatChangePlacesKeepTheirShadows) {
  std::vector<View> rows;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Row " + std::to_string(i);
    rows.push_back(hStack({text(name), spacer(), knob()}).frame(std::nullopt, 30).id(name));
  }
  const auto list = [&](std::vector<int> order) {
    std::vector<View> shown;
    for (int i : order) shown.push_back(rows[static_cast<std::size_t>(i)]);
    return vStack(std::move(shown), HorizontalAlignment::leading(), 3.3);
  };
  const Size size{120, 140};
  DrawMemory memory;
  EXPECT_LE(apartFromFresh(RenderTree::layout(list({0, 1, 2, 3}), size), 2, memory), 0);
  EXPECT_EQ(memory.shadows.drawnAfresh(), 4);
  for (const auto& order : {std::vector<int>{1, 0, 2, 3}, std::vector<int>{1, 2, 0, 3}, std::vector<int>{3, 2, 1, 0}}) {
    EXPECT_LE(apartFromFresh(RenderTree::layout(list(order), size), 2, memory), 0);
    EXPECT_EQ(memory.shadows.drawnAfresh(), 4);
    // Told from the placed views alone: the rows were not built again.
    EXPECT_EQ(memory.shadows.describedInFull(), 0);
  }
}

}  // namespace
}  // namespace ui::shadow_cache_test
