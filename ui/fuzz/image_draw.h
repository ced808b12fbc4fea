#pragma once
// What the image fuzz targets do with an image that decoded: every frame's size is finite and
// not negative, and each frame draws into a small surface.

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "ui/image.h"

namespace ui::fuzz {

inline void drawEveryFrame(const ImageData& image) {
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16), cairo_surface_destroy);
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  const auto delays = image.frameDelaysMs();
  if (delays.size() != image.frameCount()) std::abort();
  for (std::size_t i = 0; i < image.frameCount(); ++i) {
    const ImageData frame = image.frame(i);
    const Size size = frame.size();
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 || size.height < 0) std::abort();
    frame.draw(cr.get(), Rect{0, 0, 16, 16});
  }
}

}  // namespace ui::fuzz
