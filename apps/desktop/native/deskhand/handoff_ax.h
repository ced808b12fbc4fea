#pragma once
// The handoff's readers of other applications' accessibility trees. Every failure of the
// accessibility interface reads as absent, an empty list or false: the operations turn those
// into their own answers. Apart from prepare, nothing here changes the target.
//
// The input stream's window confinement uses attr, asElement, frameOf, sameFrame and ownsPoint
// as well.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "platform/accessibility.h"

namespace deskhand::handoff {

using Request = base::Json;  // a JSON object
// A JSON object. Built in any order and written with its keys sorted, so a reply of a thousand
// nodes costs one allocation per node rather than one per key.
using Reply = base::OrderedJson;

// A reply already written as one compact JSON text in the handoff's form (keys sorted, "/"
// plain), for a reply too large to build as a value first; none when it cannot be written (a
// non-finite number, text that is not UTF-8).
struct WrittenReply {
  std::optional<std::string> text;
};
WrittenReply written(const Reply& reply);

// [x, y, width, height] in global screen points. Kept as a list: a frame that came from
// outside may hold another count of numbers, which then matches nothing.
using Frame = std::vector<double>;

struct Point {
  double x = 0;
  double y = 0;
};

inline constexpr std::size_t kStringLimit = 300;

Reply errorReply(std::string_view code);
// A request key of the JSON kind named; anything else is absent.
std::optional<std::string> stringField(const Request& request, std::string_view key);
std::optional<bool> boolField(const Request& request, std::string_view key);
// The key's value when it is an array of exactly `count` numbers, all finite.
std::optional<std::vector<double>> numbersField(const Request& request, std::string_view key, std::size_t count);
Reply frameJson(const Frame& frame);

std::optional<platform::ax::Value> attr(const platform::ax::Element& element, std::string_view name);
std::optional<platform::ax::Element> asElement(const std::optional<platform::ax::Value>& value);
std::optional<std::string> stringAttr(const platform::ax::Element& element, std::string_view name,
                                         std::size_t limit = kStringLimit);
// The same text, read into `value` and seen there rather than copied out: for a reader that
// is done with the text before the value goes.
std::optional<std::string_view> textAttr(const platform::ax::Element& element, std::string_view name,
                                         platform::ax::Value& value, std::size_t limit = kStringLimit);
std::optional<bool> boolAttr(const platform::ax::Element& element, std::string_view name);
std::vector<platform::ax::Element> childrenOf(const platform::ax::Element& element);
// The same children as the interface hands them over, every item an element: for a walk that
// moves each out where it keeps it rather than into a list of its own first.
platform::ax::ValueList childValues(const platform::ax::Element& element);
std::vector<platform::ax::Element> windowsOf(const platform::ax::Element& application);
std::optional<Frame> frameOf(const platform::ax::Element& element);
// The same four numbers without a list to hold them.
std::optional<std::array<double, 4>> frameValues(const platform::ax::Element& element);
bool sameFrame(const std::optional<Frame>& a, const std::optional<Frame>& b);
// Whether the topmost visible on-screen window that contains the point belongs to `pid`.
bool ownsPoint(std::int32_t pid, Point point);
bool isSecure(const platform::ax::Element& element);
// The title element's value, or else its title, seen in place: `titleElement` holds the title
// element read, `text` its text.
std::optional<std::string_view> titleElementTextAttr(const platform::ax::Element& element,
                                                     platform::ax::Value& titleElement, platform::ax::Value& text);
// Six trimmed texts joined by "|": role, subrole, title, description, placeholder and the
// title element's value or title. The element's own value is never part of it. Views of texts
// read, which outlive it.
struct FingerprintTexts {
  std::optional<std::string_view> role;
  std::optional<std::string_view> subrole;
  std::optional<std::string_view> title;
  std::optional<std::string_view> description;
  std::optional<std::string_view> placeholder;
  std::optional<std::string_view> titleElement;
};
std::string fingerprint(const FingerprintTexts& texts);
// The same, added to the end of `out`.
void appendFingerprint(std::string& out, const FingerprintTexts& texts);
// The same, read from the element.
std::string fingerprint(const platform::ax::Element& element);
// A short messaging timeout for a target that may hang, and the switch that makes
// applications built on web runtimes expose their trees. The switch stays on.
void prepare(platform::ax::Element& application);
// The request's "pid" when it is a whole number in the signed 32-bit range; anything else,
// including a number outside that range, is absent rather than narrowed.
std::optional<std::int32_t> requestPid(const Request& request);

struct ResolvedWindow {
  platform::ax::Element window;
  std::int64_t index = 0;
};
std::optional<ResolvedWindow> resolveWindow(const platform::ax::Element& application,
                                                   const Request& request);
std::optional<platform::ax::Element> resolveRef(const platform::ax::Element& window, std::string_view ref);

}  // namespace deskhand::handoff
