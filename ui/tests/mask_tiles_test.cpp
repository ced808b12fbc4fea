// Painting through a scaled-up mask: flat stretches filled directly must come out exactly as
// the filtered mask would put them down.

#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ui/internal/draw/blur.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/draw/mask_tiles.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

TEST(MaskRuns, SplitsAMaskIntoFlatAndVaryingRuns) {
  struct Case {
    const char* name;
    int width, height, tile;
    std::vector<std::uint8_t> pixels;
    std::vector<MaskRun> expected;
  };
  const std::vector<Case> cases = {
      {"empty mask is one flat run per row of tiles", 4, 4, 2, std::vector<std::uint8_t>(16, 0),
       {{0, 0, 4, 2, 0}, {0, 2, 4, 2, 0}}},
      // Filtering at the edge blends with the nothing beyond, so a full mask is not flat there.
      {"full mask varies where it meets the outside", 3, 3, 3, std::vector<std::uint8_t>(9, 200),
       {{0, 0, 3, 3, std::nullopt}}},
      {"inside of a full mask is flat", 6, 6, 2, std::vector<std::uint8_t>(36, 9),
       {{0, 0, 6, 2, std::nullopt},
        {0, 2, 2, 2, std::nullopt}, {2, 2, 2, 2, 9}, {4, 2, 2, 2, std::nullopt},
        {0, 4, 6, 2, std::nullopt}}},
      // A tile whose own pixels are all empty still varies when the pixel next to it would
      // bleed into it; one further away does not.
      {"a lone pixel reaches one pixel into the tiles around it", 6, 2, 2, {0, 0, 0, 0, 0, 0,  //
                                                                            0, 0, 0, 7, 0, 0},
       {{0, 0, 2, 2, 0}, {2, 0, 4, 2, std::nullopt}}},
      {"last tiles are cut to the mask", 5, 3, 2, std::vector<std::uint8_t>(15, 0),
       {{0, 0, 5, 2, 0}, {0, 2, 5, 1, 0}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(maskRuns(c.pixels.data(), c.width, c.height, c.width, c.tile), c.expected) << c.name;
  }
  // Rows may be padded beyond the mask's width; the padding is never read.
  const std::vector<std::uint8_t> padded = {0, 0, 99, 0, 0, 99};
  EXPECT_EQ(maskRuns(padded.data(), 2, 2, 3, 2), (std::vector<MaskRun>{{0, 0, 2, 2, 0}}));
}

TEST(MaskRuns, StackedRunsJoinOnlyAlikeRunsRightBelowEachOther) {
  using Runs = std::vector<MaskRun>;
  struct Case {
    const char* name;
    Runs runs;
    Runs expected;
  };
  const std::vector<Case> cases = {
      {"the edges and the inside of a tall shape join down its rows",
       {{0, 0, 2, 2, std::nullopt}, {2, 0, 2, 2, 9}, {4, 0, 2, 2, std::nullopt},
        {0, 2, 2, 2, std::nullopt}, {2, 2, 2, 2, 9}, {4, 2, 2, 2, std::nullopt},
        {0, 4, 2, 1, std::nullopt}, {2, 4, 2, 1, 9}, {4, 4, 2, 1, std::nullopt}},
       {{0, 0, 2, 5, std::nullopt}, {2, 0, 2, 5, 9}, {4, 0, 2, 5, std::nullopt}}},
      {"runs over other columns stay apart",
       {{0, 0, 4, 2, std::nullopt}, {0, 2, 2, 2, std::nullopt}, {2, 2, 2, 2, 0}},
       {{0, 0, 4, 2, std::nullopt}, {0, 2, 2, 2, std::nullopt}, {2, 2, 2, 2, 0}}},
      {"a flat run and a varying one, or two flat values, stay apart",
       {{0, 0, 2, 2, 5}, {0, 2, 2, 2, 6}, {0, 4, 2, 2, std::nullopt}, {0, 6, 2, 2, 6}},
       {{0, 0, 2, 2, 5}, {0, 2, 2, 2, 6}, {0, 4, 2, 2, std::nullopt}, {0, 6, 2, 2, 6}}},
      {"alike runs with a row between them stay apart",
       {{0, 0, 2, 2, 0}, {2, 0, 2, 2, 3}, {0, 2, 4, 2, std::nullopt}, {0, 4, 2, 2, 0}, {2, 4, 2, 2, 3}},
       {{0, 0, 2, 2, 0}, {2, 0, 2, 2, 3}, {0, 2, 4, 2, std::nullopt}, {0, 4, 2, 2, 0}, {2, 4, 2, 2, 3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(stackRuns(c.runs), c.expected) << c.name;
}

// A square of coverage covering [from, to) in both directions, blurred as a shadow is or
// left hard-edged.
graphics::SurfacePtr squareMask(int size, int from, int to, double sigma) {
  graphics::SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, size, size));
  {
    graphics::CairoPtr cr(cairo_create(mask.get()));
    cairo_rectangle(cr.get(), from, from, to - from, to - from);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 0.7);
    cairo_fill(cr.get());
  }
  gaussianBlur(mask.get(), sigma);
  return mask;
}

std::vector<std::uint8_t> pixelsOf(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const auto* data = cairo_image_surface_get_data(s);
  return {data, data + static_cast<std::ptrdiff_t>(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s)};
}

TEST(MaskWithOffscreen, FlatFillsMatchTheFilteredMask) {
  struct Case {
    const char* name;
    double downscale, x, y, dx, dy;
    int from, to;
    double sigma;
  };
  const Case cases[] = {
      {"blurred, full size", 1, 3, 5, 0, 0, 10, 86, 2},
      {"blurred, half size", 2, -7, 4, 2, 3, 10, 86, 2},
      {"blurred, third size", 3, 10, -2, 0, 6, 10, 86, 2},
      {"blurred, quarter size", 4, 1, 1, -3, 12, 10, 86, 2},
      // Edges on tile boundaries: the tiles beside them still take the filtered spread.
      {"hard edges between tiles", 2, 0, 0, 0, 0, 32, 64, 0},
      {"hard edges between small tiles", 4, 5, 5, 0, 0, 32, 64, 0},
      // Coverage up to the mask's own edge spreads beyond it.
      {"coverage at the mask's edge", 4, 8, 8, 0, 0, 0, 96, 0},
      // Off the pixel grid, as a shadow is under a view that moves by fractions of a pixel.
      {"blurred, full size, off the grid", 1, 3.5, 5.25, 0, 0, 10, 86, 2},
      {"blurred, half size, off the grid", 2, -7.25, 4, 0.125, 0.375, 10, 86, 2},
      {"blurred, third size, off the grid", 3, 10, -2.5, 0.75, 6, 10, 86, 2},
      {"blurred, quarter size, off the grid", 4, 1.875, 1.5, -3, 12, 10, 86, 2},
      {"hard edges, off the grid", 2, 0.5, 0.25, 0, 0, 32, 64, 0},
      {"coverage at the mask's edge, off the grid", 4, 8.75, 8.25, 0, 0, 0, 96, 0},
  };
  for (const Case& c : cases) {
    const graphics::SurfacePtr mask = squareMask(96, c.from, c.to, c.sigma);
    const Offscreen where{graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)), c.x, c.y, c.downscale};
    const int side = static_cast<int>(96 * c.downscale) + 40;
    auto paint = [&](bool solid) {
      graphics::SurfacePtr target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side));
      graphics::CairoPtr cr(cairo_create(target.get()));
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_paint(cr.get());
      // The same colour as a one-pixel repeating image takes the filtered path everywhere.
      graphics::SurfacePtr pixel(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
      {
        graphics::CairoPtr pc(cairo_create(pixel.get()));
        cairo_set_source_rgba(pc.get(), 0.1, 0.2, 0.6, 0.8);
        cairo_paint(pc.get());
      }
      graphics::PatternPtr repeated(cairo_pattern_create_for_surface(pixel.get()));
      cairo_pattern_set_extend(repeated.get(), CAIRO_EXTEND_REPEAT);
      if (solid) cairo_set_source_rgba(cr.get(), 0.1, 0.2, 0.6, 0.8);
      else cairo_set_source(cr.get(), repeated.get());
      maskWithOffscreen(cr.get(), where, mask.get(), c.dx, c.dy);
      return pixelsOf(target.get());
    };
    const auto tiled = paint(true), filtered = paint(false);
    ASSERT_EQ(tiled.size(), filtered.size());
    int worst = 0;
    for (std::size_t i = 0; i < tiled.size(); ++i) worst = std::max(worst, std::abs(tiled[i] - filtered[i]));
    // Flat fills and the filtered mask may round the colour differently by one step.
    EXPECT_LE(worst, 1) << c.name;
  }
}

}  // namespace
}  // namespace ui
