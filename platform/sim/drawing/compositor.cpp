#include "platform/sim/drawing/compositor.h"

#include <algorithm>
#include <cmath>

#include "graphics/gobject_handles.h"
#include "platform/sim/drawing/peer_window.h"
#include "platform/sim/drawing/settings_look.h"
#include "platform/sim/drawing/tooltip_look.h"

namespace platform::sim {
namespace {

struct Bgra {
  std::uint8_t b, g, r, a;
};

constexpr double kTitleBarHeight = 28;  // points
constexpr double kLineHeight = 18;
constexpr double kLineInk = 9;

std::uint32_t mix(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return h;
}

// Each window gets a body colour of its own, light enough for dark text on it.
Bgra bodyColour(std::uint32_t number) {
  const std::uint32_t h = mix(number, 17);
  return Bgra{static_cast<std::uint8_t>(200 + h % 56), static_cast<std::uint8_t>(200 + (h >> 8) % 56),
              static_cast<std::uint8_t>(200 + (h >> 16) % 56), 255};
}

// Maps the drawn area onto the surface.
struct Mapping {
  Rect area;
  double sx = 1;
  double sy = 1;
  std::size_t width = 0;
  std::size_t height = 0;

  Mapping(const Rect& a, const PixelSurface& out)
      : area(a),
        sx(a.width > 0 ? static_cast<double>(out.width()) / a.width : 1),
        sy(a.height > 0 ? static_cast<double>(out.height()) / a.height : 1),
        width(out.width()),
        height(out.height()) {}

  // The pixel columns or rows [begin, end) that a span of points covers.
  std::pair<std::size_t, std::size_t> columns(double x, double w) const { return span(x - area.x, w, sx, width); }
  std::pair<std::size_t, std::size_t> rows(double y, double h) const { return span(y - area.y, h, sy, height); }
  static std::pair<std::size_t, std::size_t> span(double start, double length, double scale, std::size_t limit) {
    const double lo = std::clamp(std::round(start * scale), 0.0, static_cast<double>(limit));
    const double hi = std::clamp(std::round((start + length) * scale), 0.0, static_cast<double>(limit));
    return {static_cast<std::size_t>(lo), static_cast<std::size_t>(std::max(lo, hi))};
  }
  // The point that a pixel's centre shows.
  double pointX(std::size_t px) const { return area.x + (static_cast<double>(px) + 0.5) / sx; }
  double pointY(std::size_t py) const { return area.y + (static_cast<double>(py) + 0.5) / sy; }
};

void put(PixelSurface& out, std::size_t px, std::size_t py, Bgra c) {
  std::uint8_t* p = out.data() + py * out.bytesPerRow() + px * 4;
  p[0] = c.b;
  p[1] = c.g;
  p[2] = c.r;
  p[3] = c.a;
}

// The colour of a window at a point of its own (origin at its top left).
Bgra windowPixel(const SimWindow& w, double lx, double ly, std::size_t px, std::size_t py) {
  const auto number = w.info.number;
  if (w.desktopElement) {
    // The desktop picture: a dusk gradient.
    const double t = std::clamp(ly / std::max(1.0, w.info.bounds.height), 0.0, 1.0);
    return Bgra{static_cast<std::uint8_t>(150 + 60 * t), static_cast<std::uint8_t>(90 - 40 * t),
                static_cast<std::uint8_t>(60 + 90 * t), 255};
  }
  if (w.info.layer > 0) return Bgra{236, 236, 236, 255};  // menu bar and panels: plain light grey
  if (ly < kTitleBarHeight) {
    const bool titleInk = ly > 9 && ly < 19 && lx > w.info.bounds.width / 2 - 40 && lx < w.info.bounds.width / 2 + 40;
    return titleInk ? Bgra{90, 90, 90, 255} : Bgra{222, 222, 222, 255};
  }
  if (w.content == "noise") {
    const std::uint32_t h = mix(mix(number, static_cast<std::uint32_t>(px)), static_cast<std::uint32_t>(py));
    return Bgra{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h >> 16),
                255};
  }
  const Bgra body = bodyColour(number);
  if (w.content != "detailed") return body;
  // Lines of "words": runs of thin strokes, the way text looks from afar.
  const double inLine = std::fmod(ly - kTitleBarHeight, kLineHeight);
  if (inLine < (kLineHeight - kLineInk) / 2 || inLine >= (kLineHeight + kLineInk) / 2 || lx < 12) return body;
  const auto line = static_cast<std::uint32_t>((ly - kTitleBarHeight) / kLineHeight);
  const auto cell = static_cast<std::uint32_t>((lx - 12) / 6);  // one glyph every 6 points
  const std::uint32_t glyph = mix(mix(number, line), cell);
  if (glyph % 7 == 0) return body;  // a space between words
  const double gx = std::fmod(lx - 12, 6.0);
  const double gy = inLine - (kLineHeight - kLineInk) / 2;
  const bool stroke = (glyph >> 3) % 3 == 0 ? (gx < 1.2 || gy < 1.2) : (glyph >> 5) % 2 == 0 ? gx > 3.5 : gy > 6;
  return stroke ? Bgra{40, 40, 40, 255} : body;
}

// A Cairo surface over the pixels of `out`, to draw onto them.
graphics::SurfacePtr surfaceOver(PixelSurface& out) {
  return graphics::SurfacePtr(cairo_image_surface_create_for_data(out.data(), CAIRO_FORMAT_ARGB32,
                                                                  static_cast<int>(out.width()),
                                                                  static_cast<int>(out.height()),
                                                                  static_cast<int>(out.bytesPerRow())));
}

// System Settings' windows are drawn as the application draws them, onto the same pixels.
bool drawnAsSettings(const SimWindow& w, const Mapping& map, bool dark, PixelSurface& out) {
  const bool main = w.content == "systemSettings";
  if (!main && w.content != "systemSettingsSheet") return false;
  const graphics::SurfacePtr surface = surfaceOver(out);
  const graphics::CairoPtr cr(cairo_create(surface.get()));
  cairo_scale(cr.get(), map.sx, map.sy);
  cairo_translate(cr.get(), w.info.bounds.x - map.area.x, w.info.bounds.y - map.area.y);
  const Size size{w.info.bounds.width, w.info.bounds.height};
  if (main) {
    drawSettingsWindow(cr.get(), size, dark);
  } else {
    drawSettingsSheet(cr.get(), size, dark);
  }
  cairo_surface_flush(surface.get());
  return true;
}

void drawWindow(const SimWindow& w, const Mapping& map, bool dark, PixelSurface& out) {
  if (drawnAsSettings(w, map, dark, out)) return;
  const Rect& b = w.info.bounds;
  const auto [x0, x1] = map.columns(b.x, b.width);
  const auto [y0, y1] = map.rows(b.y, b.height);
  for (std::size_t py = y0; py < y1; ++py) {
    const double ly = map.pointY(py) - b.y;
    for (std::size_t px = x0; px < x1; ++px) put(out, px, py, windowPixel(w, map.pointX(px) - b.x, ly, px, py));
  }
}

void drawTooltipOver(const Scene& scene, const Mapping& map, PixelSurface& out) {
  if (!scene.tooltip || intersection(scene.tooltip->frame, map.area).isEmpty()) return;
  const graphics::SurfacePtr surface = surfaceOver(out);
  const graphics::CairoPtr cr(cairo_create(surface.get()));
  cairo_scale(cr.get(), map.sx, map.sy);
  cairo_translate(cr.get(), -map.area.x, -map.area.y);
  drawTooltip(cr.get(), scene.tooltip->text, scene.tooltip->frame, scene.dark);
  cairo_surface_flush(surface.get());
}

void drawPointer(const Scene& scene, const Mapping& map, PixelSurface& out) {
  if (!scene.pointer || !scene.cursor || !scene.cursor->bitmap) return;
  const auto& cursor = *scene.cursor;
  const auto& bitmap = *cursor.bitmap;
  if (cursor.size.width <= 0 || cursor.size.height <= 0 || bitmap.pixelsWide == 0 || bitmap.pixelsHigh == 0) return;
  const Rect image{scene.pointer->x - cursor.hotSpot.x, scene.pointer->y - cursor.hotSpot.y, cursor.size.width,
                   cursor.size.height};
  const auto [x0, x1] = map.columns(image.x, image.width);
  const auto [y0, y1] = map.rows(image.y, image.height);
  for (std::size_t py = y0; py < y1; ++py) {
    const double v = (map.pointY(py) - image.y) / image.height;
    const auto by = std::min(bitmap.pixelsHigh - 1, static_cast<std::size_t>(std::max(0.0, v) * bitmap.pixelsHigh));
    for (std::size_t px = x0; px < x1; ++px) {
      const double u = (map.pointX(px) - image.x) / image.width;
      const auto bx = std::min(bitmap.pixelsWide - 1, static_cast<std::size_t>(std::max(0.0, u) * bitmap.pixelsWide));
      const std::uint8_t* s = &bitmap.rgba[(by * bitmap.pixelsWide + bx) * 4];
      std::uint8_t* d = out.data() + py * out.bytesPerRow() + px * 4;
      const unsigned alpha = s[3];
      d[0] = static_cast<std::uint8_t>((s[2] * alpha + d[0] * (255 - alpha)) / 255);
      d[1] = static_cast<std::uint8_t>((s[1] * alpha + d[1] * (255 - alpha)) / 255);
      d[2] = static_cast<std::uint8_t>((s[0] * alpha + d[2] * (255 - alpha)) / 255);
    }
  }
}

}  // namespace

void drawArea(const Scene& scene, const Rect& area, const std::set<std::uint32_t>& excluded, PixelSurface& out) {
  std::fill(out.data(), out.data() + out.bytesPerRow() * out.height(), std::uint8_t{0});
  const Mapping map(area, out);
  for (auto it = scene.windows.rbegin(); it != scene.windows.rend(); ++it) {
    if (!it->info.onScreen || excluded.contains(it->info.number)) continue;
    if (intersection(it->info.bounds, area).isEmpty()) continue;
    if (it->peer && !scene.peersPlain && drawPeerWindow(*it, area, out)) continue;
    drawWindow(*it, map, scene.dark, out);
  }
  drawTooltipOver(scene, map, out);
  drawPointer(scene, map, out);
}

void drawWindowAlone(const SimWindow& window, bool dark, PixelSurface& out) {
  if (window.peer) {
    std::fill(out.data(), out.data() + out.bytesPerRow() * out.height(), std::uint8_t{0});
    if (drawPeerWindow(window, window.info.bounds, out)) return;
  }
  const Mapping map(window.info.bounds, out);
  drawWindow(window, map, dark, out);
}

}  // namespace platform::sim
