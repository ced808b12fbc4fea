#include "ui/internal/draw/kept_pixels.h"

#include <cmath>
#include <utility>

#include "ui/internal/draw/draw_memory.h"
#include "ui/internal/draw/drawing_limits.h"
#include "ui/internal/node.h"
#include "ui/render.h"

namespace ui {
namespace {

// Antialiasing reaches past what Cairo reckons a drawing's ink by less than a pixel; glyphs'
// hinting and antialiasing past the ink Pango tells, by more.
constexpr int kMargin = 1;
constexpr int kColourMargin = 2;

// New pixels of `format` over the device pixels from (x0, y0), `w` by `h`, holding what `draw`
// draws at the transform `device` it would draw at onto the device. None where they would be
// empty or larger than kept pixels may be, or could not be made.
graphics::SurfacePtr drawnIntoPixels(cairo_format_t format, double x0, double y0, double w, double h, const cairo_matrix_t& device,
                           const std::function<void(cairo_t*)>& draw) {
  if (!(w > 0 && h > 0 && w * h <= kMostPixelsKept)) return nullptr;
  graphics::SurfacePtr pixels(cairo_image_surface_create(format, static_cast<int>(w), static_cast<int>(h)));
  if (cairo_surface_status(pixels.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  {
    graphics::CairoPtr cr(cairo_create(pixels.get()));
    cairo_matrix_t moved = device;
    moved.x0 -= x0;
    moved.y0 -= y0;
    cairo_set_matrix(cr.get(), &moved);
    draw(cr.get());
  }
  cairo_surface_flush(pixels.get());
  return pixels;
}

// Draws `draw`'s coverage into new pixels placed from the pixel holding its origin; none where
// they would be larger than kept pixels may be.
graphics::SurfacePtr drawCoverage(const PixelPlace& place, const std::function<void(cairo_t*)>& draw, int& x, int& y) {
  const cairo_matrix_t fromCell{place.scaleX, 0, 0, place.scaleY, place.phaseX, place.phaseY};
  double ix = 0, iy = 0, iw = 0, ih = 0;
  {
    // Recorded first for the extent of its ink: a stroke's reach past the outline depends on its
    // joins and caps.
    graphics::SurfacePtr recording(cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr));
    {
      graphics::CairoPtr cr(cairo_create(recording.get()));
      cairo_set_matrix(cr.get(), &fromCell);
      draw(cr.get());
    }
    cairo_recording_surface_ink_extents(recording.get(), &ix, &iy, &iw, &ih);
  }
  if (!(std::isfinite(ix) && std::isfinite(iy) && iw > 0 && ih > 0)) return nullptr;
  const double x0 = std::floor(ix) - kMargin, y0 = std::floor(iy) - kMargin;
  const double w = std::ceil(ix + iw) + kMargin - x0, h = std::ceil(iy + ih) + kMargin - y0;
  graphics::SurfacePtr pixels = drawnIntoPixels(CAIRO_FORMAT_A8, x0, y0, w, h, fromCell, draw);
  if (!pixels) return nullptr;
  x = static_cast<int>(x0);
  y = static_cast<int>(y0);
  return pixels;
}

// The one rule for keeping a drawing's pixels: seen once, it is drawn as it is, as a drawing that
// changes at every frame always is; seen again on a later frame at the same place within a pixel
// (which the key holds), `make` draws its pixels, painted from then on. The pixels to paint, or
// none where it is drawn as it is.
const KeptPixels* keptToPaint(DrawContext& dc, const std::string& key, std::shared_ptr<const void> drawnFrom,
                              const std::function<graphics::SurfacePtr(int& x, int& y)>& make) {
  if (!dc.memory || cairo_get_operator(dc.cr) != CAIRO_OPERATOR_OVER) return nullptr;
  KeptPixels* kept = dc.memory->pixels.find(key);
  if (!kept) {
    dc.memory->pixels.store(key, KeptPixels{nullptr, 0, 0, dc.memory->frame, false, std::move(drawnFrom)});
    return nullptr;
  }
  // Alike twice on one frame (drawn on both sides of a curved clip's edge) is not yet alike on
  // two frames running.
  if (kept->refused || (!kept->pixels && kept->firstSeen == dc.memory->frame)) return nullptr;
  if (!kept->pixels) {
    kept->pixels = make(kept->x, kept->y);
    if (!kept->pixels) {
      kept->refused = true;
      return nullptr;
    }
  }
  if (dc.stats) ++dc.stats->keptDrawingsPainted;
  return kept;
}

// Where a drawing in colours of its own is drawn into pixels: the device pixels its ink reaches,
// from the pixel holding its origin. Empty where they would be larger than kept pixels may be.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
};
PixelBox pixelBoxOf(const PixelPlace& place, const Rect& ink) {
  const double x0 = std::floor(place.scaleX * ink.x + place.phaseX) - kColourMargin;
  const double y0 = std::floor(place.scaleY * ink.y + place.phaseY) - kColourMargin;
  const double x1 = std::ceil(place.scaleX * (ink.x + ink.width) + place.phaseX) + kColourMargin;
  const double y1 = std::ceil(place.scaleY * (ink.y + ink.height) + place.phaseY) + kColourMargin;
  if (!((x1 - x0) * (y1 - y0) <= kMostPixelsKept)) return {};
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// The pixels of a drawing in colours of its own over `box`; none where it is empty.
graphics::SurfacePtr drawnInColour(const PixelPlace& place, const PixelBox& box, const std::function<void(cairo_t*)>& draw) {
  const cairo_matrix_t fromCell{place.scaleX, 0, 0, place.scaleY, place.phaseX, place.phaseY};
  return drawnIntoPixels(CAIRO_FORMAT_ARGB32, box.x, box.y, box.width, box.height, fromCell, draw);
}

void paintPixels(cairo_t* cr, const PixelPlace& place, cairo_surface_t* pixels, int x, int y) {
  graphics::CairoSave save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, pixels, place.cellX + x, place.cellY + y);
  cairo_paint(cr);
}

// Whether the clip is made of whole device pixels, which Cairo keeps as such and can tell as
// rectangles.
bool clipOfWholePixels(cairo_t* cr) {
  cairo_rectangle_list_t* rectangles = cairo_copy_clip_rectangle_list(cr);
  const bool whole = rectangles->status == CAIRO_STATUS_SUCCESS;
  cairo_rectangle_list_destroy(rectangles);
  return whole;
}

// Whether the clip holds the device pixels from (x0, y0) to (x1, y1) whole: where it is convex,
// as the outlines views clip to are, when it holds their corners.
bool clipHolds(cairo_t* cr, double x0, double y0, double x1, double y1) {
  graphics::CairoSave save(cr);
  cairo_identity_matrix(cr);
  return cairo_in_clip(cr, x0, y0) && cairo_in_clip(cr, x1, y0) && cairo_in_clip(cr, x0, y1) &&
         cairo_in_clip(cr, x1, y1);
}

}  // namespace

std::optional<PixelPlace> pixelPlaceOf(cairo_t* cr, Point origin) {
  cairo_matrix_t d;
  cairo_get_matrix(cr, &d);
  if (!(d.xy == 0 && d.yx == 0 && d.xx > 0 && d.yy > 0)) return std::nullopt;
  const double ox = d.xx * origin.x + d.x0, oy = d.yy * origin.y + d.y0;
  // Far off the surface, device pixels no longer fit the ints a surface is placed at.
  if (!(std::abs(ox) < 1e7 && std::abs(oy) < 1e7)) return std::nullopt;
  PixelPlace p;
  p.scaleX = d.xx;
  p.scaleY = d.yy;
  p.cellX = std::floor(ox);
  p.cellY = std::floor(oy);
  p.phaseX = ox - p.cellX;
  p.phaseY = oy - p.cellY;
  return p;
}

void PixelPlace::appendTo(std::string& key) const {
  const double numbers[] = {scaleX, scaleY, phaseX, phaseY};
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
}

bool paintKept(DrawContext& dc, const std::string& key, const PixelPlace& place, const Rgba& color,
               const std::function<void(cairo_t*)>& draw) {
  if (dc.alpha != 1) return false;
  const KeptPixels* kept =
      keptToPaint(dc, key, nullptr, [&](int& x, int& y) { return drawCoverage(place, draw, x, y); });
  if (!kept) return false;
  graphics::CairoSave save(dc.cr);
  cairo_identity_matrix(dc.cr);
  cairo_set_source_rgba(dc.cr, color.r, color.g, color.b, color.a);
  cairo_mask_surface(dc.cr, kept->pixels.get(), place.cellX + kept->x, place.cellY + kept->y);
  return true;
}

bool paintKeptInColour(DrawContext& dc, const std::string& key, const PixelPlace& place,
                       std::shared_ptr<const void> drawnFrom, const std::function<Rect()>& ink,
                       const std::function<void(cairo_t*)>& draw) {
  const KeptPixels* kept = keptToPaint(dc, key, std::move(drawnFrom), [&](int& x, int& y) {
    const PixelBox box = pixelBoxOf(place, ink());
    x = box.x;
    y = box.y;
    return drawnInColour(place, box, draw);
  });
  if (!kept) return false;
  paintPixels(dc.cr, place, kept->pixels.get(), kept->x, kept->y);
  return true;
}

bool paintKeptImage(DrawContext& dc, const std::string& key, const PixelPlace& place,
                    const std::weak_ptr<const void>& drawnFrom, const Rect& ink, const Rgba& color,
                    const std::function<void(cairo_t*)>& draw) {
  if (!dc.memory) return false;
  KeptImagePixels* kept = dc.memory->images.find(key);
  if (!kept || kept->drawnFrom.expired()) {
    const PixelBox box = pixelBoxOf(place, ink);
    graphics::SurfacePtr pixels = box.width > 0 ? drawnInColour(place, box, draw) : nullptr;
    if (!pixels) return false;
    const auto bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(pixels.get())) *
                       static_cast<std::size_t>(box.height);
    kept = &dc.memory->images.store(key, KeptImagePixels{std::move(pixels), box.x, box.y, drawnFrom}, bytes);
  } else if (dc.stats) {
    ++dc.stats->keptDrawingsPainted;
  }
  graphics::CairoSave save(dc.cr);
  cairo_identity_matrix(dc.cr);
  cairo_set_source_rgba(dc.cr, color.r, color.g, color.b, color.a);
  cairo_mask_surface(dc.cr, kept->pixels.get(), place.cellX + kept->x, place.cellY + kept->y);
  return true;
}

bool paintWhereClipCutsPixels(DrawContext& dc, const PixelPlace& place, const std::function<Rect()>& ink,
                              const std::function<void(cairo_t*)>& draw) {
  if (cairo_get_operator(dc.cr) != CAIRO_OPERATOR_OVER || clipOfWholePixels(dc.cr)) return false;
  const PixelBox box = pixelBoxOf(place, ink());
  if (box.width == 0 || clipHolds(dc.cr, place.cellX + box.x, place.cellY + box.y, place.cellX + box.x + box.width,
                                  place.cellY + box.y + box.height))
    return false;
  const graphics::SurfacePtr pixels = drawnInColour(place, box, draw);
  if (!pixels) return false;
  paintPixels(dc.cr, place, pixels.get(), box.x, box.y);
  return true;
}

}  // namespace ui
