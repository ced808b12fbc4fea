#pragma once
// The handoff's readers of other applications' accessibility trees. Every failure of the
// accessibility interface reads as absent, an empty list or false: the operations turn those
// into their own answers. Apart from handoffPrepare, nothing here changes the target.
//
// The input stream's window confinement uses handoffAttr, handoffElement, handoffFrame,
// handoffSameFrame and handoffOwnsPoint as well.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "platform/accessibility.h"

namespace deskhand {

using HandoffRequest = base::Json;  // a JSON object
using HandoffReply = base::Json;    // a JSON object

// [x, y, width, height] in global screen points. Kept as a list: a frame that came from
// outside may hold another count of numbers, which then matches nothing.
using HandoffFrame = std::vector<double>;

struct HandoffPoint {
  double x = 0;
  double y = 0;
};

inline constexpr std::size_t kHandoffStringLimit = 300;

std::optional<platform::ax::Value> handoffAttr(const platform::ax::Element& element, std::string_view name);
std::optional<platform::ax::Element> handoffElement(const std::optional<platform::ax::Value>& value);
std::optional<std::string> handoffString(const platform::ax::Element& element, std::string_view name,
                                         std::size_t limit = kHandoffStringLimit);
std::optional<bool> handoffBool(const platform::ax::Element& element, std::string_view name);
std::vector<platform::ax::Element> handoffChildren(const platform::ax::Element& element);
std::vector<platform::ax::Element> handoffWindows(const platform::ax::Element& application);
std::optional<HandoffFrame> handoffFrame(const platform::ax::Element& element);
bool handoffSameFrame(const std::optional<HandoffFrame>& a, const std::optional<HandoffFrame>& b);
// Whether the topmost visible on-screen window that contains the point belongs to `pid`.
bool handoffOwnsPoint(std::int32_t pid, HandoffPoint point);
bool handoffIsSecure(const platform::ax::Element& element);
// Six trimmed texts joined by "|": role, subrole, title, description, placeholder and the
// title element's value or title. The element's own value is never part of it.
std::string handoffFingerprint(const platform::ax::Element& element);
// A short messaging timeout for a target that may hang, and the switch that makes
// applications built on web runtimes expose their trees. The switch stays on.
void handoffPrepare(platform::ax::Element& application);
// The request's "pid" when it is a whole number in the signed 32-bit range; anything else,
// including a number outside that range, is absent rather than narrowed.
std::optional<std::int32_t> handoffPid(const HandoffRequest& request);

struct ResolvedWindow {
  platform::ax::Element window;
  std::int64_t index = 0;
};
std::optional<ResolvedWindow> handoffResolveWindow(const platform::ax::Element& application,
                                                   const HandoffRequest& request);
std::optional<platform::ax::Element> handoffResolveRef(const platform::ax::Element& window, std::string_view ref);

}  // namespace deskhand
