#include "apps/desktop/native/typewright/capture_target.h"

#include "apps/desktop/native/typewright/enhanced_ax.h"
#include "apps/desktop/native/typewright/focused_snapshot.h"
#include "apps/desktop/native/typewright/text_context.h"
#include "platform/permissions.h"
#include "platform/windows.h"

namespace typewright {
namespace {

namespace ax = platform::ax;

constexpr float kFrameTimeout = 0.2f;

Record frameRecord(double x, double y, double width, double height) {
  return Record{{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

}  // namespace

std::optional<Record> frontWindowFrameFromWindowList(std::int32_t pid) {
  std::optional<Record> fallback;
  for (const auto& window : platform::windowList({.onScreenOnly = true, .excludeDesktopElements = true})) {
    if (window.ownerPid != pid) continue;
    if (window.alpha <= 0) continue;
    const auto& b = window.bounds;
    if (b.width <= 1 || b.height <= 1) continue;
    Record frame = frameRecord(b.x, b.y, b.width, b.height);
    if (window.layer == 0) return frame;
    if (!fallback) fallback = std::move(frame);
  }
  return fallback;
}

std::optional<ax::Point> axPointAttribute(const ax::Element& element, std::string_view attribute) {
  const auto value = copyAttribute(element, attribute);
  const auto* point = value ? value->as<ax::Point>() : nullptr;
  if (point == nullptr) return std::nullopt;
  return *point;
}

std::optional<ax::Size> axSizeAttribute(const ax::Element& element, std::string_view attribute) {
  const auto value = copyAttribute(element, attribute);
  const auto* size = value ? value->as<ax::Size>() : nullptr;
  if (size == nullptr) return std::nullopt;
  return *size;
}

std::optional<Record> axFocusedWindowFrame(const platform::RunningApplication& app) {
  if (!platform::permissions::isProcessTrusted()) return std::nullopt;
  ax::Element application = ax::application(app.pid);
  ax::setMessagingTimeout(application, kFrameTimeout);
  const auto focused = copyAttribute(application, "AXFocusedWindow");
  const auto* found = focused ? focused->as<ax::Element>() : nullptr;
  if (found == nullptr) return std::nullopt;
  ax::Element window = *found;
  ax::setMessagingTimeout(window, kFrameTimeout);
  const auto position = axPointAttribute(window, "AXPosition");
  const auto size = axSizeAttribute(window, "AXSize");
  if (!position || !size) return std::nullopt;
  return frameRecord(position->x, position->y, size->width, size->height);
}

Record captureTargetPayload(bool withFocusedFrame, ResultWriter& out, TerminationCleanup& cleanup) {
  const auto app = platform::frontmostApplication();
  if (!app) return Record{{"ok", false}, {"error", "No frontmost application"}};

  // The later source replaces the earlier one; the host hears of each as it is found.
  std::optional<std::pair<Record, const char*>> frame;
  auto found = [&](Record f, const char* source) {
    out.emitLine(Record{{"event", "focused-window-frame"}, {"frame", f}, {"frameSource", source}});
    frame.emplace(std::move(f), source);
  };
  if (withFocusedFrame) {
    if (auto f = frontWindowFrameFromWindowList(app->pid)) found(std::move(*f), "window-list");
    if (auto g = axFocusedWindowFrame(*app)) found(std::move(*g), "ax");
  }

  auto context = captureFocusedElementContext(*app);
  bool attempted = false;
  bool helped = false;
  std::optional<EnhancedAxLifecycle> lifecycle;
  if (!context) {
    attempted = true;
    cleanup.installEnhancedAxSignalHandlers();
    lifecycle = tryEnableEnhancedAxOnFocusedWindow(*app, cleanup);
    if (lifecycle) {
      context = captureFocusedElementContext(*app);
      helped = context.has_value();
    }
  }

  Record reply{{"ok", true},
               {"target", {{"processName", app->name}, {"bundleId", app->bundleId}, {"pid", app->pid}}},
               {"enhancedAxAttempted", attempted},
               {"enhancedAxHelped", helped}};
  if (context) reply["context"] = std::move(*context);
  if (frame) {
    reply["frame"] = frame->first;
    reply["frameSource"] = frame->second;
  }
  revertEnhancedAxIfNeeded(lifecycle);
  if (lifecycle) cleanup.clearPendingEnhancedAxLifecycle();
  return reply;
}

}  // namespace typewright
