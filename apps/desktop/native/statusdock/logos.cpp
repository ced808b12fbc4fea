#include "apps/desktop/native/statusdock/logos.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "apps/desktop/native/statusdock/palette.h"
#include "ui/shape_view.h"

namespace statusdock {

const std::string_view kTavikSilhouettePath =
    "M12 2.6C17.191 2.6 21.4 6.809 21.4 12C21.4 17.191 17.191 21.4 12 21.4H4.4C3.406 21.4 2.6 20.594 2.6 19.6V12"
    "C2.6 6.809 6.809 2.6 12 2.6Z";
const std::string_view kTavikMarkPath =
    "M12 2.6C17.191 2.6 21.4 6.809 21.4 12C21.4 17.191 17.191 21.4 12 21.4H4.4C3.406 21.4 2.6 20.594 2.6 19.6V12"
    "C2.6 6.809 6.809 2.6 12 2.6Z"
    "M8.6 8.4L14.6 12L8.6 15.6V13.5L11.1 12L8.6 10.5Z";

namespace {

namespace app = platform::app;

// The status icon's prompt chevron, in the mark's 24-unit box.
constexpr std::string_view kStatusChevronPath =
    "M10.22879 11.96118L13.40721 13.91787L13.40721 14.65125L10.22879 16.60782L10.22879 15.50708"
    "L12.30648 14.28390L10.22879 13.06192Z";

struct Vec {
  double x;
  double y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

// A strand of the status icon: a thin band, pointed at both ends, from `start` to `tip` bowing
// through `bulge`, `widest` across at its middle.
struct Strand {
  Vec start;
  Vec bulge;
  Vec tip;
  double widest;
  const char* opacity;
};
constexpr Strand kStrands[] = {
    {{17.700, 4.600}, {12.466, 4.730}, {8.500, 9.000}, 0.40, "0.58"},
    {{7.600, 10.600}, {6.199, 13.737}, {7.100, 16.100}, 0.33, "0.48"},
    {{9.500, 12.300}, {8.906, 15.028}, {10.100, 17.400}, 0.26, "0.36"},
    {{18.000, 7.700}, {15.555, 7.821}, {13.200, 10.100}, 0.35, "0.52"},
};
constexpr int kStrandSegments = 40;

// One edge runs out along a quadratic curve through the bulge, the other comes back; the band's
// half-width follows a sine, zero at both ends.
std::string strandPath(const Strand& s) {
  const Vec control = 2.0 * s.bulge - 0.5 * (s.start + s.tip);
  const auto at = [&](double t) { return (1 - t) * (1 - t) * s.start + 2 * (1 - t) * t * control + t * t * s.tip; };
  const auto edge = [&](int i, double side) {
    const double t = static_cast<double>(i) / kStrandSegments;
    const Vec d = 2 * (1 - t) * (control - s.start) + 2 * t * (s.tip - control);
    const double length = std::hypot(d.x, d.y);
    const Vec normal{-d.y / length, d.x / length};
    const double half = s.widest / 2 * std::sin(std::numbers::pi * t);
    return at(t) + (side * half) * normal;
  };
  std::string d;
  char pair[48];
  const auto add = [&](Vec p, bool first) {
    std::snprintf(pair, sizeof pair, "%s%.3f %.3f", first ? "M" : "L", p.x, p.y);
    d += pair;
  };
  for (int i = 0; i <= kStrandSegments; ++i) add(edge(i, 1), i == 0);
  for (int i = kStrandSegments - 1; i >= 0; --i) add(edge(i, -1), false);
  add(edge(0, 1), false);
  return d + "Z";
}

// Runs `paint` with a Cairo context over the buffer's pixels, one unit a pixel.
template <class Paint>
void paintInto(const app::PixelBuffer& buffer, Paint&& paint) {
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(buffer.data, CAIRO_FORMAT_ARGB32, buffer.width, buffer.height, buffer.stride);
  cairo_t* cr = cairo_create(surface);
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

// Draws `data` stretched over the whole buffer.
void drawFilling(const ui::ImageData& data, const app::PixelBuffer& buffer) {
  paintInto(buffer, [&](cairo_t* cr) {
    data.draw(cr, ui::Rect{0, 0, static_cast<double>(buffer.width), static_cast<double>(buffer.height)});
  });
}

app::ImageRef statusImage(app::Image::Drawer drawer, const std::string& description) {
  return std::make_shared<const app::Image>(platform::Size{Logos::kStatusIconSide, Logos::kStatusIconSide},
                                            std::move(drawer), false, description);
}

}  // namespace

Logos::Logos(HostBrand::Values brand)
    : brand_(std::move(brand)),
      hostLogo_(brand_.icon ? std::make_shared<const LogoImage>(LogoImage{*brand_.icon, false}) : nullptr) {}

std::string Logos::markSvg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
         "<path fill=\"#000\" fill-rule=\"evenodd\" d=\"" +
         std::string(kTavikMarkPath) + "\"/></svg>";
}

std::string Logos::statusIconSvg(bool dark, bool controlled) {
  const std::string mark = dark ? "#ffffff" : "#000000";
  const std::string strand = dark ? "#686868" : "#bdbdbd";
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"18\" height=\"18\" viewBox=\"0 0 18 18\">";
  svg += "<defs><mask id=\"control-dot-cutout\"><rect width=\"18\" height=\"18\" fill=\"white\"/>";
  if (controlled) svg += "<circle cx=\"4.5\" cy=\"4.5\" r=\"3.25\" fill=\"black\"/>";
  svg += "</mask></defs><g mask=\"url(#control-dot-cutout)\">";
  svg += "<g transform=\"translate(-0.765 -0.445) scale(0.8157)\">";
  svg += "<path fill=\"" + mark + "\" fill-rule=\"evenodd\" d=\"" + std::string(kTavikSilhouettePath) + " " +
         std::string(kStatusChevronPath) + "\"/>";
  for (const Strand& s : kStrands) {
    svg += "<path fill=\"" + strand + "\" fill-opacity=\"" + s.opacity + "\" d=\"" + strandPath(s) + "\"/>";
  }
  svg += "</g></g>";
  if (controlled) svg += "<circle cx=\"4.5\" cy=\"4.5\" r=\"2.5\" fill=\"" + Palette::remoteControlHex() + "\"/>";
  return svg + "</svg>";
}

LogoRef Logos::image(const std::string& svg) {
  if (svg == kTavikSentinel && brand_.usesCustomName()) {
    return hostLogo_;
  }
  if (const LogoRef* kept = cache_.find(svg)) return *kept;
  auto data = ui::ImageData::fromSvg(svg == kTavikSentinel ? markSvg() : svg);
  if (!data) return nullptr;
  const std::size_t bytes = data->bytes();
  return cache_.store(svg, std::make_shared<const LogoImage>(LogoImage{std::move(*data), true}), bytes);
}

app::ImageRef Logos::statusIcon(bool dark, bool controlled) {
  if (brand_.usesCustomName()) return controlled ? customControlledStatusIcon() : customStatusIcon();
  auto& slot = builtIn_[(dark ? 1 : 0) + (controlled ? 2 : 0)];
  if (!slot) {
    auto data = ui::ImageData::fromSvg(statusIconSvg(dark, controlled));
    slot = data ? statusImage([data = std::move(*data)](const app::PixelBuffer& buffer,
                                                        double) { drawFilling(data, buffer); },
                              brand_.name)
                : nullptr;
  }
  return *slot;
}

app::ImageRef Logos::customStatusIcon() {
  if (!custom_) {
    custom_ = brand_.icon ? statusImage([icon = brand_.icon](const app::PixelBuffer& buffer,
                                                             double) { drawFilling(*icon, buffer); },
                                        brand_.name)
                          : nullptr;
  }
  return *custom_;
}

app::ImageRef Logos::customControlledStatusIcon() {
  if (!customControlled_) {
    const app::ImageRef custom = customStatusIcon();
    customControlled_ = nullptr;
    if (custom) {
      // The host's icon with the remote-control dot at its top left, in a clear ring so that
      // it reads on any icon.
      customControlled_ = statusImage(
          [custom](const app::PixelBuffer& buffer, double scale) {
            custom->draw(buffer, scale);
            paintInto(buffer, [scale](cairo_t* cr) {
              cairo_scale(cr, scale, scale);
              cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
              cairo_arc(cr, 4.5, 4.5, 3.25, 0, 2 * std::numbers::pi);
              cairo_fill(cr);
              cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
              const Srgb dot = Palette::remoteControl.light();
              cairo_set_source_rgba(cr, dot.red, dot.green, dot.blue, dot.alpha);
              cairo_arc(cr, 4.5, 4.5, 2.5, 0, 2 * std::numbers::pi);
              cairo_fill(cr);
            });
          },
          brand_.name);
    }
  }
  return *customControlled_;
}

ui::View logoView(Logos& logos, const std::string& svg, ui::Color color, double size) {
  const LogoRef logo = logos.image(svg);
  if (!logo) return ui::fillRect(ui::Color::clear()).frame(size, size);
  return ui::image(logo->data, ui::ImageOptions{.resizable = true,
                                                .contentMode = ui::ContentMode::fit,
                                                .isTemplate = logo->isTemplate})
      .foregroundColor(color)
      .frame(size, size);
}

}  // namespace statusdock
