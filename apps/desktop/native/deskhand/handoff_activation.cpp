#include "apps/desktop/native/deskhand/handoff_activation.h"

#include "platform/applications.h"
#include "platform/events.h"
#include "platform/windows.h"

namespace deskhand::handoff {

namespace ax = platform::ax;
namespace events = platform::events;

namespace {

constexpr int kFrontTries = 3;
constexpr auto kFrontRetryPause = std::chrono::milliseconds(20);
constexpr auto kFrontPollInterval = std::chrono::milliseconds(40);
constexpr auto kRestoreLimit = std::chrono::milliseconds(1000);
constexpr auto kRestorePollInterval = std::chrono::milliseconds(40);
constexpr auto kRestoreSettle = std::chrono::milliseconds(300);
constexpr auto kFirstFrontWait = std::chrono::milliseconds(600);
constexpr auto kTitleBarFrontWait = std::chrono::milliseconds(1000);
constexpr auto kClickEventPause = std::chrono::milliseconds(20);
constexpr auto kRaiseSettle = std::chrono::milliseconds(180);
// The title-bar click needs a window big enough to have one.
constexpr double kTitleBarMinWidth = 60;
constexpr double kTitleBarMinHeight = 30;
constexpr double kTitleBarInset = 8;


// The last resort when asking did not bring the application forward: click where its title
// bar should be, but only when that point is the target window's own title bar.
bool clickTitleBar(const HandoffState& state, std::int32_t pid, const ax::Element& window) {
  const auto frame = frameOf(window);
  if (!frame || !((*frame)[2] > kTitleBarMinWidth) || !((*frame)[3] > kTitleBarMinHeight)) return false;
  const Point p{(*frame)[0] + (*frame)[2] / 2, (*frame)[1] + kTitleBarInset};
  if (!ownsPoint(pid, p)) return false;
  ax::Element hit;
  if (ax::copyElementAtPosition(ax::application(pid), static_cast<float>(p.x), static_cast<float>(p.y), hit) !=
      ax::Error::success) {
    return false;
  }
  const auto role = stringAttr(hit, "AXRole").value_or("");
  if (role != "AXWindow" && role != "AXStaticText") return false;
  click(state, Frame{p.x - 0.5, p.y - 0.5, 1, 1});
  return waitFront(pid, kTitleBarFrontWait);
}

}  // namespace

std::optional<std::int32_t> frontPid() {
  const ax::Element systemWide = ax::systemWide();
  for (int attempt = 0; attempt < kFrontTries; ++attempt) {
    if (const auto app = asElement(attr(systemWide, "AXFocusedApplication"))) {
      platform::ProcessId pid = 0;
      if (ax::getPid(*app, pid) == ax::Error::success) return pid;
    }
    platform::sleepFor(kFrontRetryPause);
  }
  return std::nullopt;
}

bool waitFront(std::int32_t pid, platform::Duration limit) {
  const auto deadline = platform::monotonicNow() + limit;
  for (;;) {
    if (frontPid() == pid) return true;
    if (platform::monotonicNow() >= deadline) return false;
    platform::sleepFor(kFrontPollInterval);
  }
}

void restore(const ax::Element& window) {
  if (boolAttr(window, "AXMinimized") != true) return;
  ax::setAttributeValue(window, "AXMinimized", ax::Value(false));
  const auto deadline = platform::monotonicNow() + kRestoreLimit;
  while (boolAttr(window, "AXMinimized") == true && platform::monotonicNow() < deadline) {
    platform::sleepFor(kRestorePollInterval);
  }
  platform::sleepFor(kRestoreSettle);
}

bool activate(const HandoffState& state, std::int32_t pid, const ax::Element& window) {
  restore(window);
  const bool alreadyFront = frontPid() == pid;
  if (!alreadyFront) {
    if (platform::runningApplication(pid)) {
      platform::activateApplication(pid, platform::ActivationOptions{.ignoringOtherApps = true});
    }
    ax::setAttributeValue(ax::application(pid), "AXFrontmost", ax::Value(true));
  }
  ax::performAction(window, "AXRaise");
  ax::setAttributeValue(window, "AXMain", ax::Value(true));
  if (alreadyFront) return true;
  if (waitFront(pid, kFirstFrontWait)) return true;
  return clickTitleBar(state, pid, window);
}

void click(const HandoffState& state, const Frame& frame) {
  if (frame.size() != 4 || !(frame[2] > 0) || !(frame[3] > 0)) return;
  const events::EventLocation centre{frame[0] + frame[2] / 2, frame[1] + frame[3] / 2};
  const events::EventSource* source = state.source ? &*state.source : nullptr;
  for (const auto type : {events::EventType::leftMouseDown, events::EventType::leftMouseUp}) {
    if (auto event = events::Event::mouse(source, type, centre, events::MouseButton::left)) {
      event->setIntegerField(events::EventField::mouseEventClickState, 1);
      events::postAtHidTap(*event);
    }
    platform::sleepFor(kClickEventPause);
  }
}

bool clickOwned(const HandoffState& state, std::int32_t pid, const Frame& frame) {
  if (frame.size() != 4 || !(frame[2] > 0) || !(frame[3] > 0)) return false;
  if (!ownsPoint(pid, Point{frame[0] + frame[2] / 2, frame[1] + frame[3] / 2})) return false;
  click(state, frame);
  return true;
}

std::optional<std::uint32_t> windowID(std::int32_t pid, const Frame& frame) {
  const auto windows = platform::windowList(platform::WindowListOptions{.onScreenOnly = true, .excludeDesktopElements = true});
  for (const auto& window : windows) {
    if (window.layer != 0 || window.ownerPid != pid || window.number == 0) continue;
    const Frame bounds{window.bounds.x, window.bounds.y, window.bounds.width, window.bounds.height};
    if (sameFrame(bounds, frame)) return window.number;
  }
  return std::nullopt;
}

Reply raise(const HandoffState& state, const Request& request) {
  const auto pid = requestPid(request);
  if (!pid || !platform::runningApplication(*pid)) return Reply{{"error", "target_gone"}};
  ax::Element application = ax::application(*pid);
  prepare(application);
  const auto resolved = resolveWindow(application, request);
  if (!resolved) return Reply{{"error", "target_gone"}};
  const bool activated = activate(state, *pid, resolved->window);
  platform::sleepFor(kRaiseSettle);
  const auto frame = frameOf(resolved->window);
  if (!frame || !((*frame)[2] > 0) || !((*frame)[3] > 0)) return Reply{{"error", "target_gone"}};
  Reply reply{{"frame", frameJson(*frame)}, {"activated", activated}};
  if (const auto number = windowID(*pid, *frame)) reply["windowId"] = *number;
  return reply;
}

}  // namespace deskhand::handoff
