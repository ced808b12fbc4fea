#include "apps/desktop/native/winprobe/window_list.h"

#include "apps/desktop/native/winprobe/arguments.h"
#include "apps/desktop/native/winprobe/limits.h"
#include "platform/windows.h"

namespace winprobe {
namespace {

bool isPointable(const platform::WindowInfo& window, std::int64_t maxSnapLayer) {
  if (window.alpha <= 0.01) return false;
  if (window.layer < 0 || window.layer >= maxSnapLayer) return false;
  if (window.ownerName == "Window Server") return false;
  return window.bounds.width >= kMinSide && window.bounds.height >= kMinSide;
}

}  // namespace

std::vector<WindowRecord> onScreenWindows(const ProbeContext& context) {
  std::vector<WindowRecord> out;
  for (const auto& window : platform::windowList({.onScreenOnly = true, .excludeDesktopElements = true})) {
    if (!isPointable(window, context.maxSnapLayer)) continue;
    out.push_back(WindowRecord{window.number, window.ownerPid, window.bounds});
  }
  return out;
}

std::int64_t windowAt(base::Point point, const std::set<std::int64_t>& excluded) {
  // The window server looks in the screens' bottom-left space, whose y runs up from the bottom
  // of the menu-bar screen.
  const auto screens = platform::currentScreens();
  const double top = screens.screens.empty() ? 0 : screens.screens.front().frame.maxY();
  const base::Point lookup{point.x, top - point.y};
  std::uint32_t reference = 0;
  std::size_t skipped = 0;
  for (;;) {
    const std::uint32_t found = platform::windowNumberAtPoint(lookup, reference);
    if (found == 0 || found == reference) return 0;
    if (!excluded.contains(found)) return found;
    if (skipped == excluded.size()) return 0;
    ++skipped;
    reference = found;
  }
}

base::Json windowsOperation(const ProbeContext& context, const base::Json& /*request*/) {
  base::Json list = base::Json::array();
  for (const auto& record : onScreenWindows(context)) list.push_back(record.toJson());
  return {{"windows", std::move(list)}};
}

base::Json windowAtOperation(const ProbeContext& /*context*/, const base::Json& request) {
  const auto point = pointArgument(request);
  if (!point) return {{"error", "invalid-request"}};
  return {{"hwnd", windowAt(*point, windowSetArgument(request, "exclude"))}};
}

}  // namespace winprobe
