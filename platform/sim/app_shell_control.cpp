// The application shell's control commands: a person's input at points or on views found by
// their accessibility label (`click`, `move`, `drag`, `scroll`, `key`), sent down the event
// path as physical input, a press of a window's close button (`closeButton`), and `snapshot`,
// which draws one window, or an area of the screen, into a PNG file. They wait for the program
// (its taps, its main thread), so they run without the world lock.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "platform/sim/app_shell_facet.h"
#include "platform/sim/compositor.h"
#include "platform/sim/own_accessibility.h"
#include "platform/sim/own_window_pixels.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/status_title.h"
#include "platform/sim/window_backdrop.h"
#include "platform/sim/windows_facet.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

using SurfaceHandle = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextHandle = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

base::Json failure(std::string error) { return {{"error", std::move(error)}}; }

// Sends one physical event of `type` at a point of the global display space.
bool send(const std::string& type, Point at, base::Json extra = base::Json::object()) {
  extra["type"] = type;
  extra["x"] = at.x;
  extra["y"] = at.y;
  std::string error;
  auto event = injectedEvent(extra, error);
  if (!event) return false;
  return sendThroughPath(std::move(*event), EventOrigin::injected, PostTarget::hidTap, std::nullopt).has_value();
}

// The centre of the view labelled `label` in the global display space: a status button, or an
// element of the frontmost visible window whose content offers one to assistive technology.
std::optional<Point> pointOfLabel(const std::string& label) {
  const auto button = withAppShell([&](AppShellFacet& f) {
    std::optional<Rect> found;
    for (const auto& w : f.windows()) {
      if (w->visible && w->statusButton && w->statusButton->placed && w->statusButton->accessibilityLabel == label) {
        found = w->frame.to;
        break;
      }
    }
    return found;
  });
  if (button) {
    const Rect r = screenSpaceToTopLeft(*button, currentScreens());
    return Point{r.midX(), r.midY()};
  }
  return ownElementCentre(label);
}

// The point a request names: "x" and "y" (global display points), or "label".
std::optional<Point> pointOf(const base::Json& request, std::string& error) {
  if (!request.is_object()) {
    error = "expected {\"x\", \"y\"} or {\"label\"}";
    return std::nullopt;
  }
  if (request.contains("label")) {
    if (!request["label"].is_string()) {
      error = "label: expected text";
      return std::nullopt;
    }
    auto p = pointOfLabel(request["label"].get<std::string>());
    if (!p) error = "label: no view shows it";
    return p;
  }
  base::FieldReader reader(request);
  const auto x = reader.required<double>("x");
  const auto y = reader.required<double>("y");
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return Point{x, y};
}

base::Json pointJson(Point p) { return base::Json::array({p.x, p.y}); }

base::Json click(const base::Json& request) {
  std::string error;
  const auto at = pointOf(request, error);
  if (!at) return failure(error);
  const bool right = request.value("button", std::string("left")) == "right";
  const bool down = send(right ? "rightMouseDown" : "leftMouseDown", *at);
  const bool up = send(right ? "rightMouseUp" : "leftMouseUp", *at);
  return {{"at", pointJson(*at)}, {"delivered", down && up}};
}

base::Json move(const base::Json& request) {
  std::string error;
  const auto at = pointOf(request, error);
  if (!at) return failure(error);
  return {{"at", pointJson(*at)}, {"delivered", send("mouseMoved", *at)}};
}

base::Json drag(const base::Json& request) {
  std::string error;
  const auto from = pointOf(request.value("from", base::Json()), error);
  if (!from) return failure("from: " + error);
  const auto to = pointOf(request.value("to", base::Json()), error);
  if (!to) return failure("to: " + error);
  const int steps = std::clamp(request.value("steps", 5), 1, 100);
  bool delivered = send("leftMouseDown", *from);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    delivered = send("leftMouseDragged", {from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t}) && delivered;
  }
  delivered = send("leftMouseUp", *to) && delivered;
  return {{"from", pointJson(*from)}, {"to", pointJson(*to)}, {"delivered", delivered}};
}

base::Json scroll(const base::Json& request) {
  std::string error;
  const auto at = pointOf(request, error);
  if (!at) return failure(error);
  base::Json deltas{{"dx", request.value("dx", 0)}, {"dy", request.value("dy", 0)}};
  // A wheel scrolls where the pointer is.
  const bool moved = send("mouseMoved", *at);
  return {{"at", pointJson(*at)}, {"delivered", send("scrollWheel", *at, deltas) && moved}};
}

base::Json key(const base::Json& request) {
  base::FieldReader reader(request);
  const auto code = reader.required<std::uint16_t>("key");
  const auto flags = reader.optionalOr<std::uint64_t>("flags", 0);
  if (!reader.ok()) return failure(reader.error());
  std::string error;
  bool delivered = true;
  for (const char* type : {"keyDown", "keyUp"}) {
    auto event = injectedEvent({{"type", type}, {"key", code}, {"flags", flags}}, error);
    if (!event) return failure(error);
    delivered = sendThroughPath(std::move(*event), EventOrigin::injected, PostTarget::hidTap, std::nullopt).has_value() && delivered;
  }
  return {{"delivered", delivered}};
}

// {"cmd":"closeButton","window":N}: the user presses the close button in the title bar of one
// of this application's windows on screen. The window's delegate may keep it open; otherwise
// it is told the window closes and the window leaves the screen, as the window server does.
base::Json closeButton(const base::Json& request) {
  base::FieldReader reader(request);
  const auto number = reader.required<std::uint32_t>("window");
  if (!reader.ok()) return failure(reader.error());
  const auto window = withAppShell([&](AppShellFacet& f) { return f.window(number); });
  if (!window) return failure("window: no such window of this application");
  const auto [closable, visible] = withAppShell([&](AppShellFacet&) { return std::pair{hasCloseButton(*window), window->visible}; });
  if (!closable) return failure("window: it has no close button");
  if (!visible) return failure("window: it is not on screen");
  bool closed = false;
  mainQueue().sync([&] { closed = performClose(window); });
  withAppShell([&](AppShellFacet& f) { f.record("window-close-button", {{"window", number}, {"closed", closed}}); });
  return {{"closed", closed}};
}

// {"cmd":"minimize","window":N} and {"cmd":"restore","window":N}: the user presses the title
// bar's minimise button, or picks the minimised window from the Dock. The window leaves the
// screen and stays open, or comes back in front.
base::Json minimize(const base::Json& request, bool minimise) {
  base::FieldReader reader(request);
  const auto number = reader.required<std::uint32_t>("window");
  if (!reader.ok()) return failure(reader.error());
  const auto window = withAppShell([&](AppShellFacet& f) { return f.window(number); });
  if (!window) return failure("window: no such window of this application");
  const auto [style, visible, minimised] = withAppShell([&](AppShellFacet&) {
    return std::tuple{window->options.styleMask, window->visible, window->miniaturized};
  });
  if ((style & app::kStyleTitled) == 0 || (style & app::kStyleMiniaturizable) == 0) {
    return failure("window: it has no minimise button");
  }
  if (minimise && !visible) return failure("window: it is not on screen");
  if (!minimise && !minimised) return failure("window: it is not minimised");
  mainQueue().sync([&] {
    const auto resigned = withAppShell([&](AppShellFacet& f) {
      f.setMiniaturized(*window, minimise);
      return minimise && f.keyWindow() == number ? f.resignKey() : nullptr;
    });
    if (resigned && resigned->delegate.didResignKey) resigned->delegate.didResignKey();
  });
  return {{"minimized", minimise}};
}

// {"cmd":"resize","window":N,"width":W,"height":H}: the user drags the bottom right corner of
// one of this application's resizable windows on screen until its content is W × H; the top
// left corner stays. The edges stop at the window's minimum content size.
base::Json resize(const base::Json& request) {
  base::FieldReader reader(request);
  const auto number = reader.required<std::uint32_t>("window");
  const auto width = reader.required<double>("width");
  const auto height = reader.required<double>("height");
  if (!reader.ok()) return failure(reader.error());
  if (!(width >= 0) || !(height >= 0)) return failure("width and height: not negative numbers");
  const auto window = withAppShell([&](AppShellFacet& f) { return f.window(number); });
  if (!window) return failure("window: no such window of this application");
  const auto [style, visible] = withAppShell([&](AppShellFacet&) { return std::pair{window->options.styleMask, window->visible}; });
  if ((style & app::kStyleTitled) == 0 || (style & app::kStyleResizable) == 0) return failure("window: it is not resizable");
  if (!visible) return failure("window: it is not on screen");
  Rect frame;
  mainQueue().sync([&] {
    const auto [content, changed] = withAppShell([&](AppShellFacet& f) {
      const Rect now = window->frame.to;
      const Size size{std::max(width, window->contentMinSize.width), std::max(height, window->contentMinSize.height)};
      frame = {now.x, now.maxY() - size.height, size.width, size.height};
      window->frame.set(frame);
      f.publish(*window);
      f.record("window-resized", {{"window", number}, {"width", size.width}, {"height", size.height}});
      return std::pair{window->content, size != now.size()};
    });
    if (content && changed) content->setSize(frame.size());
  });
  return {{"frame", rectToJson(frame)}};
}

// Draws a template image as a mask in the menu bar's ink colour.
void drawTemplate(const app::Image& image, cairo_t* cr, double x, double y, double scale, bool dark) {
  const int w = static_cast<int>(std::ceil(image.size().width * scale));
  const int h = static_cast<int>(std::ceil(image.size().height * scale));
  SurfaceHandle mask(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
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
  SurfaceHandle pixels(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih), cairo_surface_destroy);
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
    ContextHandle cr(cairo_create(surface), cairo_destroy);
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

void drawOwnWindow(const WindowRecord& own, std::uint32_t number, cairo_surface_t* surface, int width, int height,
                   double scale) {
  const bool dark = withAppShell([](AppShellFacet& f) { return f.systemAppearance() == app::Appearance::dark; });
  mainQueue().sync([&] { drawOwnWindowHere(own, number, surface, width, height, scale, dark); });
}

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
  Scene tooltipOnly;
  tooltipOnly.dark = scene.dark;
  std::swap(tooltipOnly.tooltip, scene.tooltip);
  std::set<std::uint32_t> own;
  for (const auto& w : scene.windows) {
    if (withAppShell([&](AppShellFacet& f) { return f.window(w.info.number) != nullptr; })) own.insert(w.info.number);
  }
  PixelSurface pixels(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
  drawArea(scene, area, own, pixels);
  copyPixels(pixels, surface);
  ContextHandle cr(cairo_create(surface), cairo_destroy);
  for (auto it = scene.windows.rbegin(); it != scene.windows.rend(); ++it) {
    if (!own.contains(it->info.number) || !it->info.onScreen) continue;
    const Rect& b = it->info.bounds;
    if (intersection(b, area).isEmpty()) continue;
    const auto record = withAppShell([&](AppShellFacet& f) { return f.window(it->info.number); });
    const int w = static_cast<int>(b.width * scale);
    const int h = static_cast<int>(b.height * scale);
    if (!record || w <= 0 || h <= 0 || w > 16384 || h > 16384) continue;
    SurfaceHandle layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    if (cairo_surface_status(layer.get()) != CAIRO_STATUS_SUCCESS) continue;
    drawOwnWindow(*record, it->info.number, layer.get(), w, h, scale);
    cairo_set_source_surface(cr.get(), layer.get(), std::round((b.x - area.x) * scale), std::round((b.y - area.y) * scale));
    cairo_paint_with_alpha(cr.get(), it->info.alpha);
  }
  cairo_scale(cr.get(), scale, scale);
  cairo_translate(cr.get(), -area.x, -area.y);
  drawSceneTooltip(tooltipOnly, cr.get());
  cairo_surface_flush(surface);
}

// {"cmd":"snapshot","window":n,"path":p} draws one window; with "area" (global display
// coordinates) in place of "window", that part of the screen with every window on it.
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

  SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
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

// {"cmd":"notify","center":"workspace","name":"didWake","userInfo":{...}}: what the machine
// tells the application's observers (waking, a change of space), or any notification a test
// posts.
base::Json notify(const base::Json& request) {
  base::FieldReader reader(request);
  const auto center = reader.required<std::string>("center");
  const auto name = reader.required<std::string>("name");
  if (!reader.ok()) return failure(reader.error());
  auto userInfo = request.value("userInfo", base::Json::object());
  const auto which = notificationCenterNamed(center);
  if (!which) return failure("center: expected \"application\" or \"workspace\"");
  if (!userInfo.is_object()) return failure("userInfo: expected an object");
  withAppShell([&](AppShellFacet& f) { f.post(*which, {name, std::move(userInfo)}); });
  return {{"ok", true}};
}

}  // namespace

std::optional<std::string> ownWindowPixels(std::uint32_t number, int width, int height, double scale,
                                           std::chrono::milliseconds wait) {
  const auto [record, dark] = withAppShell([&](AppShellFacet& f) {
    auto w = f.window(number);
    return std::pair{w && w->visible ? w : nullptr, f.systemAppearance() == app::Appearance::dark};
  });
  if (!record) return std::nullopt;
  // Shared with the drawing, which may come after the asker stopped waiting.
  struct Drawing {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<std::string> pixels;
    bool finished = false;
  };
  auto drawing = std::make_shared<Drawing>();
  mainQueue().async([drawing, record, number, width, height, scale, dark] {
    SurfaceHandle surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    std::optional<std::string> pixels;
    if (cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_stride(surface.get()) == width * 4) {
      drawOwnWindowHere(*record, number, surface.get(), width, height, scale, dark);
      cairo_surface_flush(surface.get());
      const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface.get()));
      pixels.emplace(data, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    }
    const std::lock_guard lock(drawing->mutex);
    drawing->pixels = std::move(pixels);
    drawing->finished = true;
    drawing->done.notify_all();
  });
  std::unique_lock lock(drawing->mutex);
  if (!drawing->done.wait_for(lock, wait, [&] { return drawing->finished; })) return std::nullopt;
  return std::move(drawing->pixels);
}

std::vector<std::string> AppShellFacet::commands() const {
  return {"click", "move", "drag", "scroll", "key", "closeButton", "minimize", "restore", "resize", "snapshot", "notify"};
}

bool AppShellFacet::commandTakesWorldLock(std::string_view /*cmd*/) const { return false; }

base::Json AppShellFacet::command(std::string_view cmd, const base::Json& request) {
  if (cmd == "click") return click(request);
  if (cmd == "move") return move(request);
  if (cmd == "drag") return drag(request);
  if (cmd == "scroll") return scroll(request);
  if (cmd == "key") return key(request);
  if (cmd == "notify") return notify(request);
  if (cmd == "closeButton") return closeButton(request);
  if (cmd == "minimize") return minimize(request, true);
  if (cmd == "restore") return minimize(request, false);
  if (cmd == "resize") return resize(request);
  return snapshot(request);
}

}  // namespace platform::sim
