// This process's windows drawn as the screen shows them: see own_windows.h.

#include "platform/sim/drawing/own_windows.h"

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "graphics/gobject_handles.h"
#include "platform/sim/drawing/status_title.h"
#include "platform/sim/drawing/window_backdrop.h"

namespace platform::sim {
namespace {

// Draws a template image as a mask in the menu bar's ink colour.
void drawTemplate(const app::Image& image, cairo_t* cr, double x, double y, double scale, bool dark) {
  const int w = static_cast<int>(std::ceil(image.size().width * scale));
  const int h = static_cast<int>(std::ceil(image.size().height * scale));
  const graphics::SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  cairo_surface_flush(mask.get());
  image.draw({cairo_image_surface_get_data(mask.get()), w, h, cairo_image_surface_get_stride(mask.get())}, scale);
  cairo_surface_mark_dirty(mask.get());
  const double ink = dark ? 1.0 : 0.0;
  cairo_set_source_rgba(cr, ink, ink, ink, 0.85);
  cairo_mask_surface(cr, mask.get(), x, y);
}

// The status button as the status bar draws it: the highlight, the image, then the title.
void drawStatusImage(const StatusButtonState& b, double height, cairo_t* cr, double scale, bool dark) {
  const double x = 4 * scale;
  const double y = std::round((height - b.image->size().height) / 2 * scale);
  if (b.image->isTemplate()) {
    drawTemplate(*b.image, cr, x, y, scale, dark);
    return;
  }
  const int iw = static_cast<int>(std::ceil(b.image->size().width * scale));
  const int ih = static_cast<int>(std::ceil(b.image->size().height * scale));
  const graphics::SurfacePtr pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih));
  b.image->draw({cairo_image_surface_get_data(pixels.get()), iw, ih, cairo_image_surface_get_stride(pixels.get())}, scale);
  cairo_surface_mark_dirty(pixels.get());
  cairo_set_source_surface(cr, pixels.get(), x, y);
  cairo_paint(cr);
}

void drawStatusButton(const WindowRecord& w, cairo_t* cr, double scale, bool dark) {
  const auto& b = *w.statusButton;
  if (b.highlighted) {
    cairo_set_source_rgba(cr, dark ? 1 : 0, dark ? 1 : 0, dark ? 1 : 0, 0.15);
    cairo_paint(cr);
  }
  const bool image = b.image && b.imagePosition != app::ImagePosition::noImage;
  if (image) drawStatusImage(b, w.frame.to.height, cr, scale, dark);
  if (b.imagePosition == app::ImagePosition::imageOnly) return;
  const double x = 4 + (image ? b.image->size().width + 2 : 0);
  drawStatusTitle(cr, b.title, x, w.frame.to.height, scale, dark);
}

// Draws one of this application's windows, `width` × `height` pixels, into `surface`: its
// backdrop and content or its status button. On the main queue, where the content lives.
void drawOwnWindowHere(const WindowRecord& own, std::uint32_t number, cairo_surface_t* surface, int width, int height,
                       double scale, bool dark) {
  cairo_surface_flush(surface);
  if (own.statusButton) {
    const graphics::CairoPtr cr(cairo_create(surface));
    drawStatusButton(own, cr.get(), scale, dark);
  } else {
    drawWindowBackdrop(number, cairo_image_surface_get_data(surface), width, height,
                       cairo_image_surface_get_stride(surface), scale);
  }
  if (!own.statusButton && own.content) {
    own.content->draw({cairo_image_surface_get_data(surface), width, height, cairo_image_surface_get_stride(surface)},
                      scale);
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace

void drawOwnWindow(const WindowRecord& own, std::uint32_t number, cairo_surface_t* surface, int width, int height,
                   double scale) {
  const bool dark = withAppShell([](AppShellFacet& f) { return f.systemAppearance() == app::Appearance::dark; });
  mainQueue().sync([&] { drawOwnWindowHere(own, number, surface, width, height, scale, dark); });
}

std::optional<std::string> ownWindowPixels(std::uint32_t number, int width, int height, double scale,
                                           std::chrono::milliseconds wait) {
  const auto [record, dark] = withAppShell([&](AppShellFacet& f) {
    auto w = f.window(number);
    return std::pair{w && w->visible ? w : nullptr, f.systemAppearance() == app::Appearance::dark};
  });
  if (!record) return std::nullopt;
  // Shared with the drawing, which may come after the asker stopped waiting.
  struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<std::string> pixels;
    bool finished = false;
  };
  auto pending = std::make_shared<Pending>();
  mainQueue().async([pending, record, number, width, height, scale, dark] {
    const graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    std::optional<std::string> pixels;
    if (cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_stride(surface.get()) == width * 4) {
      drawOwnWindowHere(*record, number, surface.get(), width, height, scale, dark);
      cairo_surface_flush(surface.get());
      const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface.get()));
      pixels.emplace(data, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    }
    const std::lock_guard lock(pending->mutex);
    pending->pixels = std::move(pixels);
    pending->finished = true;
    pending->done.notify_all();
  });
  std::unique_lock lock(pending->mutex);
  if (!pending->done.wait_for(lock, wait, [&] { return pending->finished; })) return std::nullopt;
  return std::move(pending->pixels);
}

}  // namespace platform::sim
