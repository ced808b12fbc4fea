#include "apps/desktop/native/deskhand/window_confinement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "apps/desktop/native/deskhand/handoff_ax.h"
#include "apps/desktop/native/deskhand/key_codes.h"
#include "platform/key_codes.h"
#include "apps/desktop/native/deskhand/run_state.h"
#include "platform/accessibility.h"
#include "platform/windows.h"

namespace deskhand {
namespace {

namespace ax = platform::ax;

bool isFunctionKey(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return false;
  return std::all_of(code.begin() + 1, code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isSystemKey(std::string_view code) {
  return std::find(kConfineSystemKeys.begin(), kConfineSystemKeys.end(), code) != kConfineSystemKeys.end();
}

std::optional<InputEvent> confinedPointer(const InputEvent& event, const HandoffConfine& confine,
                                          const StreamState& stream) {
  const bool release = event.kind() == "button" && event.boolean("down") == false;
  const auto frame = confineFrame(confine);
  // A window that has gone still lets the viewer let go, where the pointer is.
  if (!frame) return release ? std::optional(event.movedTo(stream.location.x, stream.location.y)) : std::nullopt;
  const auto x = event.number("x");
  const auto y = event.number("y");
  if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) return std::nullopt;
  // 1 is the last point inside the window, not its far edge.
  const double px = frame->minX() + std::clamp(*x, 0.0, 1.0) * (frame->width - 1);
  const double py = frame->minY() + std::clamp(*y, 0.0, 1.0) * (frame->height - 1);
  InputEvent mapped = event.movedTo(px, py);
  // A drag or a release follows the button that is held, wherever the window's neighbours lie.
  if (release || !stream.buttons.empty()) return mapped;
  if (!handoff::ownsPoint(confine.pid, handoff::Point{px, py})) return std::nullopt;
  return mapped;
}

std::optional<InputEvent> confinedKey(const InputEvent& event, const HandoffConfine& confine,
                                      const StreamState& stream) {
  const auto code = event.string("code");
  const auto down = event.boolean("down");
  if (!code || !down) return std::nullopt;
  const auto it = stream.keyCodes.find(*code);
  if (it == stream.keyCodes.end()) return std::nullopt;
  // Keys the stream pressed can always be let go, wherever the focus is now.
  if (!*down) return stream.keys.contains(it->second) ? std::optional(event) : std::nullopt;
  if (isFunctionKey(*code)) return std::nullopt;
  const bool command = stream.keys.contains(platform::keys::kCommand);
  const bool control = stream.keys.contains(platform::keys::kControl);
  if ((command || control) && isSystemKey(*code)) return std::nullopt;
  if (command && control) return std::nullopt;
  return confineFocusedWindow(confine) ? std::optional(event) : std::nullopt;
}

std::optional<InputEvent> confinedScroll(const InputEvent& event, const HandoffConfine& confine,
                                         const StreamState& stream) {
  // Judged by the stream's pointer as last moved, not by anything in the scroll itself.
  const auto frame = confineFrame(confine);
  const handoff::Point at{stream.location.x, stream.location.y};
  if (!frame || !frame->contains({at.x, at.y}) || !handoff::ownsPoint(confine.pid, at)) return std::nullopt;
  return event;
}

}  // namespace

std::optional<base::Rect> confineFrame(const HandoffConfine& confine) {
  const auto info = platform::windowInfo(confine.window);
  if (!info || info->ownerPid != confine.pid || !info->onScreen) return std::nullopt;
  if (!(info->bounds.width >= 1) || !(info->bounds.height >= 1)) return std::nullopt;
  return info->bounds;
}

std::optional<std::int32_t> confineFocusedPid() {
  ax::Element systemWide = ax::systemWide();
  ax::setMessagingTimeout(systemWide, kConfineMessagingTimeout);
  const auto application = handoff::asElement(handoff::attr(systemWide, "AXFocusedApplication"));
  if (!application) return std::nullopt;
  platform::ProcessId pid = 0;
  if (ax::getPid(*application, pid) != ax::Error::success) return std::nullopt;
  return pid;
}

bool confineFocusedWindow(const HandoffConfine& confine) {
  if (confineFocusedPid() != confine.pid) return false;
  const auto frame = confineFrame(confine);
  if (!frame) return false;
  ax::Element application = ax::application(confine.pid);
  ax::setMessagingTimeout(application, kConfineMessagingTimeout);
  const auto window = handoff::asElement(handoff::attr(application, "AXFocusedWindow"));
  if (!window) return false;
  const auto axFrame = handoff::frameOf(*window);
  if (!axFrame) return false;
  return handoff::sameFrame(axFrame, handoff::Frame{frame->minX(), frame->minY(), frame->width, frame->height});
}

std::optional<InputEvent> confined(const InputEvent& event, const HandoffConfine& confine, const StreamState& stream) {
  const auto kind = event.kind();
  if (kind == "move" || kind == "button") return confinedPointer(event, confine, stream);
  if (kind == "key") return confinedKey(event, confine, stream);
  if (kind == "text") return confineFocusedWindow(confine) ? std::optional(event) : std::nullopt;
  if (kind == "scroll") return confinedScroll(event, confine, stream);
  return std::nullopt;
}

}  // namespace deskhand
