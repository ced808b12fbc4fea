#include "apps/desktop/native/deskhand/handoff_windows.h"

#include <set>

#include "apps/desktop/native/deskhand/handoff_activation.h"
#include "platform/applications.h"
#include "platform/windows.h"

namespace deskhand::handoff {

namespace ax = platform::ax;

namespace {

// Short, so that one hung application costs a bounded time per attribute of the list.
constexpr float kListTimeout = 0.3F;

Reply windowEntry(std::size_t index, const ax::Element& window, const std::optional<ax::Element>& focused) {
  const auto frame = frameOf(window);
  return Reply{{"index", index},
                    {"title", stringAttr(window, "AXTitle").value_or("")},
                    {"frame", frame ? frameJson(*frame) : Reply::array()},
                    {"focused", focused && *focused == window},
                    {"minimized", boolAttr(window, "AXMinimized").value_or(false)}};
}

Reply applicationEntry(const platform::RunningApplication& app) {
  ax::Element element = ax::application(app.pid);
  ax::setMessagingTimeout(element, kListTimeout);
  const auto focused = asElement(attr(element, "AXFocusedWindow"));
  Reply windows = Reply::array();
  const auto list = windowsOf(element);
  for (std::size_t i = 0; i < list.size(); ++i) windows.push_back(windowEntry(i, list[i], focused));
  return Reply{{"pid", app.pid}, {"app", app.name}, {"bundleId", app.bundleId}, {"windows", std::move(windows)}};
}

}  // namespace

Reply windowList(const Request& request) {
  std::set<std::int32_t> pids;
  for (const auto& window :
       platform::windowList(platform::WindowListOptions{.onScreenOnly = true, .excludeDesktopElements = true})) {
    if (window.layer == 0) pids.insert(window.ownerPid);
  }
  if (boolField(request, "background") == true) {
    for (const auto& app : platform::runningApplications()) {
      if (app.activationPolicy == platform::ActivationPolicy::regular) pids.insert(app.pid);
    }
  }
  Reply apps = Reply::array();
  for (const std::int32_t pid : pids) {
    const auto app = platform::runningApplication(pid);
    if (!app || app->activationPolicy != platform::ActivationPolicy::regular) continue;
    apps.push_back(applicationEntry(*app));
  }
  std::int32_t front = 0;
  if (const auto pid = frontPid()) {
    front = *pid;
  } else if (const auto app = platform::frontmostApplication()) {
    front = app->pid;
  }
  return Reply{{"frontmost", front}, {"apps", std::move(apps)}};
}

Reply windowIdFor(const Request& request) {
  const auto pid = requestPid(request);
  if (!pid || !platform::runningApplication(*pid)) return errorReply("target_gone");
  const auto frame = numbersField(request, "frame", 4);
  if (!frame) return errorReply("target_gone");
  const auto number = windowID(*pid, *frame);
  if (!number) return errorReply("target_gone");
  return Reply{{"windowId", *number}};
}

}  // namespace deskhand::handoff
