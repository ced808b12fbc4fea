#include "apps/desktop/native/consentcoach/app_icon.h"

#include <cairo.h>

#include <memory>
#include <utility>

#include "platform/workspace_icons.h"

namespace consentcoach {

constexpr double kDragImageSide = 64;

std::optional<ui::ImageData> loadAppIcon(const std::string& bundlePath) {
  const auto icon = platform::workspace::iconForFile(bundlePath);
  return ui::ImageData::fromBytes(icon.png);
}

platform::app::ImageRef dragImage(std::optional<ui::ImageData> icon) {
  auto draw = [icon = std::move(icon)](const platform::app::PixelBuffer& buffer, double) {
    if (!icon || buffer.data == nullptr || buffer.width <= 0 || buffer.height <= 0) return;
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_for_data(buffer.data, CAIRO_FORMAT_ARGB32, buffer.width, buffer.height,
                                            buffer.stride),
        cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    icon->draw(cr.get(), ui::Rect{0, 0, static_cast<double>(buffer.width), static_cast<double>(buffer.height)});
    cairo_surface_flush(surface.get());
  };
  return std::make_shared<const platform::app::Image>(platform::Size{kDragImageSide, kDragImageSide}, std::move(draw),
                                                      false, "Velonix");
}

}  // namespace consentcoach
