#include "apps/desktop/native/winprobe/scroll_injection.h"

#include <unistd.h>

#include <cmath>

#include "apps/desktop/native/winprobe/arguments.h"
#include "apps/desktop/native/winprobe/limits.h"
#include "apps/desktop/native/winprobe/window_list.h"
#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/permissions.h"

namespace winprobe {
namespace {

namespace ax = platform::ax;
namespace ev = platform::events;

constexpr int kHostRetries = 10;
constexpr double kHostRetryPause = 0.01;

platform::ProcessId ownerAt(const ax::Element& systemWide, base::Point point) {
  ax::Element hit;
  if (ax::copyElementAtPosition(systemWide, static_cast<float>(point.x), static_cast<float>(point.y), hit) !=
      ax::Error::success) {
    return 0;
  }
  platform::ProcessId pid = 0;
  return ax::getPid(hit, pid) == ax::Error::success ? pid : 0;
}

const base::Json kRefused{{"ok", false}};

}  // namespace

std::optional<WindowRecord> scrollInputTarget(const ProbeContext& context, base::Point point) {
  if (!platform::permissions::isProcessTrusted()) return std::nullopt;
  ax::Element systemWide = ax::systemWide();
  ax::setMessagingTimeout(systemWide, kMessagingTimeout);
  const auto host = static_cast<platform::ProcessId>(::getppid());
  platform::ProcessId pid = ownerAt(systemWide, point);
  for (int retry = 0; pid == host && retry < kHostRetries; ++retry) {
    platform::sleepFor(platform::seconds(kHostRetryPause));
    pid = ownerAt(systemWide, point);
  }
  if (pid <= 0) return std::nullopt;
  for (const auto& window : onScreenWindows(context)) {
    if (window.pid == pid && window.rect.contains(point)) return window;
  }
  return std::nullopt;
}

base::Json scrollTargetOperation(const ProbeContext& context, const base::Json& request) {
  const auto point = pointArgument(request);
  const auto target = point ? scrollInputTarget(context, *point) : std::nullopt;
  if (!target) return kRefused;
  return {{"hwnd", target->hwnd}, {"pid", target->pid}};
}

base::Json scrollOperation(const ProbeContext& context, const base::Json& request) {
  if (!platform::permissions::isProcessTrusted() || !context.setScrollWindowLocation) return kRefused;
  const auto pid = integerArgument<platform::ProcessId>(request, "pid");
  const auto hwnd = pid ? integerArgument<std::int64_t>(request, "hwnd") : std::nullopt;
  const auto x = hwnd ? numberArgument(request, "x") : std::nullopt;
  const auto y = x ? numberArgument(request, "y") : std::nullopt;
  const auto delta = y ? integerArgument<std::int32_t>(request, "delta") : std::nullopt;
  if (!delta || !std::isfinite(*x) || !std::isfinite(*y) || *delta < kMinScrollDelta || *delta > kMaxScrollDelta) {
    return kRefused;
  }
  const auto source = ev::EventSource::create(ev::SourceState::combinedSession);
  if (!source) return kRefused;
  auto event = ev::Event::scrollWheel(&*source, ev::ScrollUnit::pixel, 1, *delta, 0, 0);
  if (!event) return kRefused;
  // Checked again just before posting, so a scroll never lands in a window that has moved away
  // from under the point meanwhile.
  const base::Point point{*x, *y};
  const auto target = scrollInputTarget(context, point);
  if (!target || target->hwnd != *hwnd || target->pid != *pid) return kRefused;

  event->setLocation(ev::EventLocation{*x, *y});
  event->setFlags(0);
  event->setIntegerField(ev::EventField::eventWindowNumber, *hwnd);
  event->setIntegerField(ev::EventField::mouseEventWindowUnderMousePointer, *hwnd);
  event->setIntegerField(ev::EventField::mouseEventWindowUnderMousePointerThatCanHandleThisEvent, *hwnd);
  event->setIntegerField(ev::EventField::eventTargetUnixProcessId, target->pid);
  context.setScrollWindowLocation(&*event, *x, *y);
  ev::postToPid(*pid, *event);
  return {{"ok", true}};
}

}  // namespace winprobe
