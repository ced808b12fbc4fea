// The application shell's control commands: a person's input at points or on views found by
// their accessibility label (`click`, `move`, `drag`, `scroll`, `key`), sent down the event
// path as physical input, a press of a window's close button (`closeButton`), and `snapshot`,
// which draws one window, or an area of the screen, into a PNG file. They wait for the program
// (its taps, its main thread), so they run without the world lock.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/sim/app_shell_facet.h"
#include "platform/sim/drawing.h"
#include "platform/sim/own_accessibility.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/windows_facet.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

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

// {"cmd":"snapshot"}: drawn by the drawing library, which a process that cannot load it lacks.
base::Json snapshot(const base::Json& request) {
  const auto& library = drawingLibrary();
  if (!library.drawing) return failure("snapshot: this process cannot draw: " + library.error);
  return library.drawing->snapshot(request);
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
