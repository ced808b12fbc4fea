#include "apps/desktop/native/statusdock/panel/status_preview.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/host_brand.h"
#include "apps/desktop/native/statusdock/logos.h"
#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/image.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

constexpr platform::Duration kClockPeriod = std::chrono::seconds(30);

struct Scheme {
  ui::Color base, glow1, glow2, glow3, ink, chip;
};

Scheme scheme(bool dark) {
  if (dark) {
    return {ui::Color::rgb(0.055, 0.059, 0.071), ui::Color::rgb(0.165, 0.137, 0.251), ui::Color::rgb(0.29, 0.165, 0.11),
            ui::Color::rgb(0.071, 0.231, 0.227), ui::Color::white(0.957), ui::Color::rgb(1, 1, 1, 0.18)};
  }
  return {ui::Color::rgb(0.89, 0.882, 0.859), ui::Color::rgb(0.965, 0.937, 0.894), ui::Color::rgb(0.941, 0.788, 0.651),
          ui::Color::rgb(0.663, 0.765, 0.776), ui::Color::white(0.063), ui::Color::rgb(0, 0, 0, 0.11)};
}

ui::View glow(ui::Color colour, ui::UnitPoint centre, double radius) {
  return ui::fillRect(ui::RadialGradient{{{colour, 0}, {colour.opacity(0), 1}}, centre, 0, radius});
}

// The kit draws the images it decoded, so the status button's image is drawn into pixels once,
// at a density that stays sharp on any display the panel shows on.
constexpr double kIconPixelsPerPoint = 4;

using SurfaceHandle = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::shared_ptr<const ui::ImageData> rasterized(const platform::app::ImageRef& image) {
  if (!image) return nullptr;
  const int width = static_cast<int>(std::ceil(image->size().width * kIconPixelsPerPoint));
  const int height = static_cast<int>(std::ceil(image->size().height * kIconPixelsPerPoint));
  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  cairo_surface_flush(surface.get());
  image->draw({cairo_image_surface_get_data(surface.get()), width, height, cairo_image_surface_get_stride(surface.get())},
              kIconPixelsPerPoint);
  cairo_surface_mark_dirty(surface.get());
  std::string png;
  if (cairo_surface_write_to_png_stream(surface.get(), appendPng, &png) != CAIRO_STATUS_SUCCESS) return nullptr;
  auto data = ui::ImageData::fromBytes(png, nullptr, kIconPixelsPerPoint);
  return data ? std::make_shared<const ui::ImageData>(std::move(*data)) : nullptr;
}

// The status button's image as the menu bar shows it, in its own colours.
ui::View statusIcon(const ui::ImageData& image) {
  return ui::image(image, ui::ImageOptions{.resizable = true, .contentMode = std::nullopt, .isTemplate = false})
      .frame(Logos::kStatusIconSide, Logos::kStatusIconSide);
}

}  // namespace

ui::View wallpaper(bool dark) {
  const Scheme s = scheme(dark);
  return ui::zStack({ui::fillRect(s.base), glow(s.glow1, {0.15, 0.15}, 220), glow(s.glow2, {0.85, 0.25}, 200),
                     glow(s.glow3, {0.7, 1.0}, 220)});
}

ui::View statusPreview(MenubarStore& store, const MBView& view) {
  const std::string title = view.statusTitle();
  const bool controlled = view.remotelyControlled.value_or(false);
  return ui::component("StatusPreview", [&store, title, controlled](ui::Component& c) {
    const bool dark = c.environment().appearance == ui::Appearance::dark;
    // The status button's own icon (Logos::statusIcon), each variant drawn into pixels once for
    // as long as the preview is shown.
    using Icons = std::map<int, std::shared_ptr<const ui::ImageData>>;
    const ui::State<std::shared_ptr<Icons>> icons = c.state("icons", std::make_shared<Icons>());
    const int variant = (dark ? 1 : 0) + (controlled ? 2 : 0);
    auto found = (*icons)->find(variant);
    if (found == (*icons)->end()) {
      const auto& make = panelActions(c.environment())->statusIcon;
      found = (*icons)->emplace(variant, rasterized(make ? make(dark, controlled) : nullptr)).first;
    }
    const Scheme s = scheme(dark);

    std::vector<ui::View> chipParts;
    if (found->second) chipParts.push_back(statusIcon(*found->second));
    if (!title.empty()) {
      chipParts.push_back(ui::text(title, oneLine()).font(ui::Font::system(13).withMonospacedDigits()).fixedSize());
    }
    ui::View chip = ui::hStack(std::move(chipParts), ui::VerticalAlignment::center(), 5)
                        .padding(ui::EdgeInsets::horizontal(7))
                        .frame(std::nullopt, kStatusChipHeight)
                        .background(ui::fill(ui::Shape::roundedRectangle(6, ui::CornerStyle::continuous), s.chip));
    const std::string locale = store.locale();
    ui::View clock = ui::timeline(kClockPeriod, [locale](platform::WallTime now) {
      const Date date = std::chrono::time_point_cast<std::chrono::milliseconds>(now);
      return ui::text(Fmt::clockTime(date, locale), oneLine())
          .font(ui::Font::system(12, ui::FontWeight::medium).withMonospacedDigits())
          .opacity(0.8)
          .padding(ui::EdgeInsets::horizontal(6));
    });
    ui::View strip = ui::hStack({ui::spacer(0),
                                 ui::symbol("wifi")
                                     .font(ui::Font::system(12, ui::FontWeight::semibold))
                                     .opacity(0.5)
                                     .padding(ui::EdgeInsets::horizontal(6)),
                                 chip.layoutPriority(1), clock},
                                ui::VerticalAlignment::center(), 4)
                         .foregroundColor(s.ink)
                         .padding(ui::EdgeInsets::horizontal(10))
                         .frame(std::nullopt, kMenuBarStripHeight)
                         .background(ui::fillRect(ui::Material::ultraThin))
                         .padding(ui::EdgeInsets{16, 0, 0, 0});
    const ui::Shape outline = ui::Shape::roundedRectangle(14);
    ui::StrokeStyle hair;
    hair.lineWidth = 0.5;
    return ui::zStack({wallpaper(dark), strip}, ui::Alignment::topLeading())
        .frame(std::nullopt, kStatusPreviewHeight)
        .frame(maxWidthFrame(ui::kInfinity))
        .clipShape(outline)
        .overlay(ui::strokeBorder(outline, color(Palette::line), hair).allowsHitTesting(false))
        .animation(Motion::quick, title)
        .accessibilityElement()
        .accessibilityLabel(title.empty() ? HostBrand::name() : HostBrand::name() + " " + title);
  });
}

}  // namespace statusdock::panel
