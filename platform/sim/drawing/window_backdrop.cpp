// The compositor's backdrop of a window: background colour, background blur, and the
// translucent material of visual effect views, drawn from what the window objects show now.

#include "platform/sim/drawing/window_backdrop.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/sim/app_shell_facet.h"
#include "platform/sim/drawing/compositor.h"
#include "platform/sim/window_objects_facet.h"
#include "platform/visual_effect_view.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// Pixels as colour values, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> px;
  Rgb& at(int x, int y) { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
  const Rgb& at(int x, int y) const {
    return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// One box pass along rows (or columns) with a running sum; edges repeat their last pixel.
void boxPass(Picture& p, int radius, bool horizontal) {
  const int lines = horizontal ? p.height : p.width;
  const int length = horizontal ? p.width : p.height;
  std::vector<Rgb> line(static_cast<std::size_t>(length));
  const double span = 2.0 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    auto pixel = [&](int i) -> Rgb& {
      const int c = std::clamp(i, 0, length - 1);
      return horizontal ? p.at(c, l) : p.at(l, c);
    };
    Rgb sum;
    for (int i = -radius; i <= radius; ++i) {
      const Rgb& v = pixel(i);
      sum.r += v.r, sum.g += v.g, sum.b += v.b;
    }
    for (int i = 0; i < length; ++i) {
      line[static_cast<std::size_t>(i)] = {sum.r / span, sum.g / span, sum.b / span};
      const Rgb& out = pixel(i - radius);
      const Rgb& in = pixel(i + radius + 1);
      sum.r += in.r - out.r, sum.g += in.g - out.g, sum.b += in.b - out.b;
    }
    for (int i = 0; i < length; ++i) pixel(i) = line[static_cast<std::size_t>(i)];
  }
}

// Three box passes each way come close to a Gaussian blur of the radius.
Picture blurred(Picture p, double radius) {
  const int box = static_cast<int>(std::lround(radius / 2));
  if (box <= 0 || p.width == 0 || p.height == 0) return p;
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(p, box, true);
    boxPass(p, box, false);
  }
  return p;
}

// What lies behind the window: the windows behind it and the desktop, as the screen shows them.
Picture behindWindow(std::uint32_t number, const Rect& frame, int width, int height) {
  Scene scene = readScene(false);
  // The tooltip stands above every window, never behind one.
  scene.tooltip.reset();
  scene.peersPlain = true;
  std::set<std::uint32_t> excluded;
  for (const auto& w : scene.windows) {
    excluded.insert(w.info.number);
    if (w.info.number == number) break;
  }
  excluded.insert(number);
  PixelSurface surface(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
  drawArea(scene, screenSpaceToTopLeft(frame, currentScreens()), excluded, surface);
  Picture p{width, height, std::vector<Rgb>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* s = surface.data() + static_cast<std::size_t>(y) * surface.bytesPerRow() + static_cast<std::size_t>(x) * 4;
      p.at(x, y) = {s[2] / 255.0, s[1] / 255.0, s[0] / 255.0};
    }
  }
  return p;
}

Rgb over(Rgb below, const app::Color& c) {
  return {below.r * (1 - c.alpha) + c.red * c.alpha, below.g * (1 - c.alpha) + c.green * c.alpha,
          below.b * (1 - c.alpha) + c.blue * c.alpha};
}

std::optional<double> filterAmount(const app::Layer& layer, std::string_view name) {
  for (const auto& f : layer.filters) {
    if (f.name == name) return f.amount;
  }
  return std::nullopt;
}

// The tints of the visible layers under `layer`, back to front; hidden layers hide their own.
void collectTints(const app::Layer& layer, std::vector<app::Color>& tints) {
  for (const auto& sub : layer.sublayers) {
    if (sub->hidden || sub->className == "CABackdropLayer") continue;
    if (sub->backgroundColor) tints.push_back(*sub->backgroundColor);
    collectTints(*sub, tints);
  }
}

const app::Layer* backdropOf(const app::Layer& layer) {
  for (const auto& sub : layer.sublayers) {
    if (sub->className == "CABackdropLayer") return sub->hidden ? nullptr : sub.get();
    if (const auto* found = backdropOf(*sub)) return found;
  }
  return nullptr;
}

void effectViews(app::View& view, std::vector<app::VisualEffectView*>& out) {
  if (auto* effect = dynamic_cast<app::VisualEffectView*>(&view)) out.push_back(effect);
  for (const auto& sub : view.subviews()) effectViews(*sub, out);
}

void drawMaterial(app::VisualEffectView& view, const Picture& behind, double scale, Picture& window) {
  const auto* backdrop = backdropOf(view.layer());
  // Filters the backdrop lacks change nothing: no blur, saturation 1, brightness 0.
  const double blur = backdrop ? filterAmount(*backdrop, "gaussianBlur").value_or(0) : 0;
  const double saturate = backdrop ? filterAmount(*backdrop, "colorSaturate").value_or(1) : 1;
  const double brightness = backdrop ? filterAmount(*backdrop, "colorBrightness").value_or(0) : 0;
  const Picture material = blur > 0 ? blurred(behind, blur / 2 * scale) : Picture{};
  std::vector<app::Color> tints;
  collectTints(view.layer(), tints);
  const double viewWidth = view.bounds().width;
  std::map<int, double> coverage;  // by point column, since the mask is the same down a column
  for (int y = 0; y < window.height; ++y) {
    for (int x = 0; x < window.width; ++x) {
      const Point inWindow{(x + 0.5) / scale, (window.height - y - 0.5) / scale};
      const Point local = view.convertFromWindow(inWindow);
      const Rect b = view.bounds();
      if (!b.contains(local)) continue;
      const double lx = local.x - b.x;
      double cover = 1;
      if (const auto& mask = view.maskImage()) {
        const int column = static_cast<int>(std::floor(lx * 4));
        const auto it = coverage.find(column);
        cover = it != coverage.end() ? it->second : (coverage[column] = mask->coverageAt(lx, viewWidth));
      }
      if (cover <= 0) continue;
      Rgb m = blur > 0 ? material.at(x, y) : window.at(x, y);
      const double grey = 0.3 * m.r + 0.59 * m.g + 0.11 * m.b;
      m = {grey + (m.r - grey) * saturate + brightness, grey + (m.g - grey) * saturate + brightness,
           grey + (m.b - grey) * saturate + brightness};
      for (const auto& tint : tints) m = over(m, tint);
      Rgb& d = window.at(x, y);
      d = {d.r + (std::clamp(m.r, 0.0, 1.0) - d.r) * cover, d.g + (std::clamp(m.g, 0.0, 1.0) - d.g) * cover,
           d.b + (std::clamp(m.b, 0.0, 1.0) - d.b) * cover};
    }
  }
}

}  // namespace

void drawWindowBackdrop(std::uint32_t number, std::uint8_t* pixels, int width, int height, int stride, double scale) {
  std::shared_ptr<app::WindowObject> object;
  for (auto& o : app::windowObjects()) {
    if (o->windowNumber() == number) object = o;
  }
  if (!object || width <= 0 || height <= 0) return;
  const auto [frame, radius] = withAppShell([&](AppShellFacet& f) {
    const auto w = f.window(number);
    return std::pair{w ? w->frame.to : Rect{}, Desktop::instance().facet<WindowObjectsFacet>().blurRadius(number)};
  });
  const Picture behind = behindWindow(number, frame, width, height);
  Picture window = radius > 0 ? blurred(behind, radius * scale) : behind;
  const app::Color background = object->backgroundColor();
  for (auto& p : window.px) p = over(p, background);
  if (auto* content = object->contentView()) {
    std::vector<app::VisualEffectView*> effects;
    effectViews(*content, effects);
    for (auto* effect : effects) drawMaterial(*effect, behind, scale, window);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb& c = window.at(x, y);
      std::uint8_t* d = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x) * 4;
      d[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0, 1.0) * 255));
      d[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0, 1.0) * 255));
      d[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0, 1.0) * 255));
      d[3] = 255;
    }
  }
}

}  // namespace platform::sim
