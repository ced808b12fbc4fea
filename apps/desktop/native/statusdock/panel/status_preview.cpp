#include "apps/desktop/native/statusdock/panel/status_preview.h"

#include <chrono>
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

// The status button's image for one appearance, as the menu bar shows it: the product's icon,
// or under a custom name the host's own icon with the remote-control dot; none without one.
std::shared_ptr<const ui::ImageData> statusIconImage(bool dark, bool controlled) {
  if (HostBrand::usesCustomName()) return HostBrand::icon();
  auto data = ui::ImageData::fromSvg(Logos::statusIconSvg(dark, controlled));
  return data ? std::make_shared<const ui::ImageData>(std::move(*data)) : nullptr;
}

ui::View statusIcon(const std::shared_ptr<const ui::ImageData>& image, bool controlled) {
  ui::View icon = ui::image(*image, ui::ImageOptions{.resizable = true, .contentMode = std::nullopt,
                                                     .isTemplate = false})
                      .frame(Logos::kStatusIconSide, Logos::kStatusIconSide);
  if (!controlled || !HostBrand::usesCustomName()) return icon;
  // The host's own icon carries the remote-control dot at its top left, as the menu bar shows it.
  ui::View dot = ui::fill(ui::Shape::circle(), color(Palette::remoteControl)).frame(5, 5).padding(2);
  return icon.overlay(dot, ui::Alignment::topLeading());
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
    // Each icon is read once for as long as the preview is shown.
    using Icons = std::map<int, std::shared_ptr<const ui::ImageData>>;
    const ui::State<std::shared_ptr<Icons>> icons = c.state("icons", std::make_shared<Icons>());
    const int variant = (dark ? 1 : 0) + (controlled ? 2 : 0);
    auto found = (*icons)->find(variant);
    if (found == (*icons)->end()) found = (*icons)->emplace(variant, statusIconImage(dark, controlled)).first;
    const Scheme s = scheme(dark);

    ui::TextStyle oneLine;
    oneLine.lineLimit = 1;
    std::vector<ui::View> chipParts;
    if (found->second) chipParts.push_back(statusIcon(found->second, controlled));
    if (!title.empty()) {
      chipParts.push_back(ui::text(title, oneLine).font(ui::Font::system(13).withMonospacedDigits()).fixedSize());
    }
    ui::View chip = ui::hStack(std::move(chipParts), ui::VerticalAlignment::center(), 5)
                        .padding(ui::EdgeInsets::horizontal(7))
                        .frame(std::nullopt, 22)
                        .background(ui::fill(ui::Shape::roundedRectangle(6, ui::CornerStyle::continuous), s.chip));
    const std::string locale = store.locale();
    ui::View clock = ui::timeline(kClockPeriod, [locale, oneLine](platform::WallTime now) {
      const Date date = std::chrono::time_point_cast<std::chrono::milliseconds>(now);
      return ui::text(Fmt::clockTime(date, locale), oneLine)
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
                         .frame(std::nullopt, 26)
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
