#include "ui/internal/draw/checked_drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

// A copy of an image surface's pixels, in a surface of its own.
graphics::SurfacePtr copyOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  graphics::SurfacePtr copy(cairo_image_surface_create(cairo_image_surface_get_format(surface), w, h));
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* from = cairo_image_surface_get_data(surface);
  unsigned char* to = cairo_image_surface_get_data(copy.get());
  if (!from || !to || stride != cairo_image_surface_get_stride(copy.get())) return nullptr;
  std::memcpy(to, from, static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
  cairo_surface_mark_dirty(copy.get());
  return copy;
}

DrawnApart compare(cairo_surface_t* kept, cairo_surface_t* fresh) {
  cairo_surface_flush(kept);
  cairo_surface_flush(fresh);
  DrawnApart apart;
  const int w = cairo_image_surface_get_width(kept), h = cairo_image_surface_get_height(kept);
  const int stride = cairo_image_surface_get_stride(kept);
  const unsigned char* a = cairo_image_surface_get_data(kept);
  const unsigned char* b = cairo_image_surface_get_data(fresh);
  for (int y = 0; y < h; ++y) {
    const auto* ra = reinterpret_cast<const std::uint32_t*>(a + static_cast<std::ptrdiff_t>(y) * stride);
    const auto* rb = reinterpret_cast<const std::uint32_t*>(b + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      if (ra[x] == rb[x]) continue;
      if (apart.pixels++ == 0) apart.firstX = x, apart.firstY = y;
      for (int shift = 0; shift < 32; shift += 8) {
        const int gap = static_cast<int>((ra[x] >> shift) & 0xff) - static_cast<int>((rb[x] >> shift) & 0xff);
        apart.largestGap = std::max(apart.largestGap, gap < 0 ? -gap : gap);
      }
    }
  }
  return apart;
}

}  // namespace

DrawnApart drawChecked(const RenderNode& root, cairo_t* cr, double scale, DrawMemory& memory, DrawStats* stats) {
  cairo_surface_t* target = cairo_get_target(cr);
  const bool readable = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                        cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32;
  graphics::SurfacePtr fresh = readable ? copyOf(target) : nullptr;
  drawTree(root, cr, scale, &memory, stats);
  if (!fresh) return {};
  {
    graphics::CairoPtr again(cairo_create(fresh.get()));
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    if (clip->status == CAIRO_STATUS_SUCCESS) {
      cairo_matrix_t m;
      cairo_get_matrix(cr, &m);
      cairo_set_matrix(again.get(), &m);
      for (int i = 0; i < clip->num_rectangles; ++i) {
        const cairo_rectangle_t& r = clip->rectangles[i];
        cairo_rectangle(again.get(), r.x, r.y, r.width, r.height);
      }
      cairo_clip(again.get());
    }
    cairo_rectangle_list_destroy(clip);
    drawTreeAfresh(root, again.get(), scale);
  }
  return compare(target, fresh.get());
}

}  // namespace ui
