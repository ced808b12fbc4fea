// Snapshots to PNG files: see snapshot.h.

#include "platform/sim/drawing/snapshot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "graphics/gobject_handles.h"
#include "platform/sim/app_shell_facet.h"
#include "platform/sim/drawing/compositor.h"
#include "platform/sim/drawing/own_windows.h"
#include "platform/sim/drawing/tooltip_look.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/windows_facet.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

base::Json failure(std::string error) { return {{"error", std::move(error)}}; }

void copyPixels(const PixelSurface& pixels, cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  auto* data = cairo_image_surface_get_data(surface);
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
  for (std::size_t row = 0; row < pixels.height(); ++row) {
    std::copy_n(pixels.data() + row * pixels.bytesPerRow(), pixels.bytesPerRow(), data + row * stride);
  }
  cairo_surface_mark_dirty(surface);
}

bool systemIsDark() {
  return withAppShell([](AppShellFacet& f) { return f.systemAppearance() == app::Appearance::dark; });
}

// An area of the screen as a person sees it: the desktop's windows, and this application's
// visible windows with their content over them, back to front, and the tooltip over all.
void drawScreenArea(const Rect& area, cairo_surface_t* surface, int width, int height, double scale) {
  Scene scene = readScene(false);
  // The tooltip goes over this application's windows too, drawn after them.
  std::optional<ShownTooltip> tooltip;
  std::swap(tooltip, scene.tooltip);
  std::set<std::uint32_t> own;
  for (const auto& w : scene.windows) {
    if (withAppShell([&](AppShellFacet& f) { return f.window(w.info.number) != nullptr; })) own.insert(w.info.number);
  }
  PixelSurface pixels(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
  drawArea(scene, area, own, pixels);
  copyPixels(pixels, surface);
  const graphics::CairoPtr cr(cairo_create(surface));
  for (auto it = scene.windows.rbegin(); it != scene.windows.rend(); ++it) {
    if (!own.contains(it->info.number) || !it->info.onScreen) continue;
    const Rect& b = it->info.bounds;
    if (intersection(b, area).isEmpty()) continue;
    const auto record = withAppShell([&](AppShellFacet& f) { return f.window(it->info.number); });
    const int w = static_cast<int>(b.width * scale);
    const int h = static_cast<int>(b.height * scale);
    if (!record || w <= 0 || h <= 0 || w > 16384 || h > 16384) continue;
    const graphics::SurfacePtr layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(layer.get()) != CAIRO_STATUS_SUCCESS) continue;
    drawOwnWindow(*record, it->info.number, layer.get(), w, h, scale);
    cairo_set_source_surface(cr.get(), layer.get(), std::round((b.x - area.x) * scale), std::round((b.y - area.y) * scale));
    cairo_paint_with_alpha(cr.get(), it->info.alpha);
  }
  if (tooltip) {
    cairo_scale(cr.get(), scale, scale);
    cairo_translate(cr.get(), -area.x, -area.y);
    drawTooltip(cr.get(), tooltip->text, tooltip->frame, scene.dark);
  }
  cairo_surface_flush(surface);
}

}  // namespace

base::Json snapshot(const base::Json& request) {
  base::FieldReader reader(request);
  const auto number = reader.optional<std::uint32_t>("window");
  const auto areaAsked = reader.optional<Rect>("area");
  const auto path = reader.required<std::string>("path");
  const auto scaleAsked = reader.optional<double>("scale");
  if (!reader.ok()) return failure(reader.error());
  if (number.has_value() == areaAsked.has_value()) return failure("snapshot: give either window or area");
  if (scaleAsked && !(*scaleAsked > 0 && *scaleAsked <= 8)) return failure("scale: expected a number in (0, 8]");

  std::shared_ptr<WindowRecord> own;
  Rect bounds;
  if (number) {
    own = withAppShell([&](AppShellFacet& f) { return f.window(*number); });
    const auto info = windowInfo(*number);
    if (!own && !info) return failure("window: no such window");
    bounds = own ? withAppShell([&](AppShellFacet&) { return own->frame.to; }) : info->bounds;
  } else {
    bounds = *areaAsked;
  }
  double scale = scaleAsked.value_or(1);
  if (!scaleAsked && (own || areaAsked)) {
    const auto screens = currentScreens();
    if (const auto* main = screens.main()) scale = main->backingScale;
  }
  const int width = static_cast<int>(bounds.width * scale);
  const int height = static_cast<int>(bounds.height * scale);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    return failure(number ? "window: nothing to draw" : "area: nothing to draw");
  }

  const graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return failure("snapshot: no memory for the image");
  if (areaAsked) {
    drawScreenArea(*areaAsked, surface.get(), width, height, scale);
  } else if (own) {
    drawOwnWindow(*own, *number, surface.get(), width, height, scale);
  } else {
    auto window = withFacet<WindowsFacet>([&](WindowsFacet& f) { return *f.find(*number); });
    window.info.bounds = bounds;
    PixelSurface pixels(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
    drawWindowAlone(window, systemIsDark(), pixels);
    copyPixels(pixels, surface.get());
  }
  if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    return failure("path: the PNG file could not be written");
  }
  base::Json logged = number ? base::Json{{"window", *number}, {"path", path}}
                             : base::Json{{"area", rectToJson(*areaAsked)}, {"path", path}};
  withAppShell([&](AppShellFacet& f) { f.record("window-snapshot", std::move(logged)); });
  return {{"width", width}, {"height", height}, {"scale", scale}};
}

}  // namespace platform::sim
