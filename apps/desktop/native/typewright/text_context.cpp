#include "apps/desktop/native/typewright/text_context.h"

#include <algorithm>
#include <set>

#include "apps/desktop/native/typewright/focused_snapshot.h"
#include "base/text.h"
#include "platform/clock.h"
#include "platform/permissions.h"

namespace typewright {
namespace {

namespace ax = platform::ax;

constexpr float kApplicationTimeout = 0.8f;
constexpr float kFocusedTimeout = 0.25f;
constexpr float kWindowLookupTimeout = 0.3f;
constexpr float kWalkTimeout = 0.12f;
constexpr double kWalkBudgetSeconds = 0.45;
constexpr int kWalkMaxDepth = 14;

base::Json optionalJson(const std::optional<std::string>& text) { return text ? base::Json(*text) : base::Json(nullptr); }

const ax::Element* asElement(const std::optional<ax::Value>& value) { return value ? value->as<ax::Element>() : nullptr; }

// One walk of a window: its budgets are shared by every branch.
class WindowWalk {
 public:
  std::optional<Record> visit(const ax::Element& element, int depth) {
    if (visited_ >= CAPTURE_CONTEXT_MAX_TREE_NODES || depth > kWalkMaxDepth) return std::nullopt;
    if (platform::monotonicNow() > deadline_) return std::nullopt;
    ++visited_;
    const auto role = stringAttribute(element, "AXRole");
    if (role == kSecureTextFieldRole) return std::nullopt;
    if (isTextRole(role)) {
      if (const auto value = stringAttribute(element, "AXValue")) {
        return buildTextContext(*value, rangeAttribute(element, "AXSelectedTextRange"), role, std::nullopt,
                                "window_ax_value");
      }
    }
    if (auto context = captureTextMarkerContext(element, role)) return context;
    for (const auto& child : uniqueChildren(element)) {
      if (auto context = visit(child, depth + 1)) return context;
    }
    return std::nullopt;
  }

 private:
  std::int64_t visited_ = 0;
  platform::MonoTime deadline_ = platform::monotonicNow() + platform::seconds(kWalkBudgetSeconds);
};

}  // namespace

std::optional<ax::Element> focusedElement(const platform::RunningApplication& app) {
  if (!platform::permissions::isProcessTrusted()) return std::nullopt;
  ax::Element application = ax::application(app.pid);
  ax::setMessagingTimeout(application, kApplicationTimeout);
  const auto focused = copyAttribute(application, "AXFocusedUIElement");
  if (const ax::Element* element = asElement(focused)) return *element;
  return std::nullopt;
}

std::optional<Record> captureFocusedElementContext(const platform::RunningApplication& app) {
  auto element = focusedElement(app);
  if (!element) return std::nullopt;
  ax::setMessagingTimeout(*element, kFocusedTimeout);
  const auto role = stringAttribute(*element, "AXRole");
  if (isTextRole(role)) {
    if (const auto value = stringAttribute(*element, "AXValue")) {
      return buildTextContext(*value, rangeAttribute(*element, "AXSelectedTextRange"), role, std::nullopt, "ax_value");
    }
  }
  if (auto context = captureTextMarkerContext(*element, role)) return context;
  return captureWindowTextContext(app);
}

Record buildTextContext(const std::string& value, std::optional<ax::Range> selectedRange,
                        const std::optional<std::string>& focusedRole,
                        const std::optional<std::string>& selectedTextFallback, std::string_view contextSource,
                        bool assumeCursorAtEndWhenRangeMissing) {
  const std::u16string text = base::utf8ToUtf16(value).value_or(std::u16string());
  const auto total = static_cast<std::int64_t>(text.size());
  // Pieces are cut at UTF-16 offsets; half a surrogate pair is written as U+FFFD.
  auto piece = [&](std::int64_t from, std::int64_t to) {
    return base::utf16ToUtf8Lossy(
        std::u16string_view(text).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
  };
  Record context{{"fullFieldContent", total <= CAPTURE_CONTEXT_MAX_FULL_FIELD_CHARS ? Record(value) : Record(nullptr)},
                 {"fullFieldContentTruncated", total > CAPTURE_CONTEXT_MAX_FULL_FIELD_CHARS},
                 {"totalChars", total},
                 {"focusedRole", optionalJson(focusedRole)},
                 {"contextSource", contextSource}};
  if (!selectedRange && !assumeCursorAtEndWhenRangeMissing) {
    context["selectionBefore"] = "";
    context["selectedText"] = selectedTextFallback.value_or("");
    context["selectionAfter"] = "";
    context["selectionLocation"] = nullptr;
    context["selectionLength"] = nullptr;
    return context;
  }
  const std::int64_t rawLocation = selectedRange ? selectedRange->location : total;
  const std::int64_t rawLength = selectedRange ? selectedRange->length : 0;
  const std::int64_t location = std::clamp<std::int64_t>(rawLocation, 0, total);
  const std::int64_t length = std::clamp<std::int64_t>(rawLength, 0, total - location);
  const std::int64_t end = location + length;
  context["selectionBefore"] = piece(std::max<std::int64_t>(0, location - CAPTURE_CONTEXT_MAX_SIDE_CHARS), location);
  context["selectedText"] = piece(location, end);
  context["selectionAfter"] = piece(end, std::min(total, end + CAPTURE_CONTEXT_MAX_SIDE_CHARS));
  context["selectionLocation"] = location;
  context["selectionLength"] = length;
  return context;
}

std::optional<ax::Value> copyParameterizedAttribute(const ax::Element& element, std::string_view attribute,
                                                    const ax::Value& parameter) {
  ax::Value value;
  if (ax::copyParameterizedAttributeValue(element, attribute, parameter, value) != ax::Error::success) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> stringForTextMarkerRange(const ax::Element& element, const ax::Value& range) {
  const auto value = copyParameterizedAttribute(element, AX_STRING_FOR_TEXT_MARKER_RANGE, range);
  const auto* text = value ? value->as<std::string>() : nullptr;
  if (text == nullptr) return std::nullopt;
  return *text;
}

std::optional<Record> captureTextMarkerContext(const ax::Element& element, const std::optional<std::string>& role) {
  if (role == kSecureTextFieldRole) return std::nullopt;
  const auto whole = copyParameterizedAttribute(element, AX_TEXT_MARKER_RANGE_FOR_UI_ELEMENT, ax::Value(element));
  if (!whole) return std::nullopt;
  const auto text = stringForTextMarkerRange(element, *whole);
  if (!text || text->empty()) return std::nullopt;
  const auto range = rangeAttribute(element, "AXSelectedTextRange");
  const auto selectedMarkers = copyAttribute(element, AX_SELECTED_TEXT_MARKER_RANGE);
  const auto selectedText = selectedMarkers ? stringForTextMarkerRange(element, *selectedMarkers) : std::nullopt;
  return buildTextContext(*text, range, role, selectedText, "text_marker", false);
}

std::optional<ax::Element> focusedWindowElement(const platform::RunningApplication& app) {
  if (!platform::permissions::isProcessTrusted()) return std::nullopt;
  ax::Element application = ax::application(app.pid);
  ax::setMessagingTimeout(application, kWindowLookupTimeout);
  const auto window = copyAttribute(application, "AXFocusedWindow");
  if (const ax::Element* element = asElement(window)) return *element;
  return application;
}

std::optional<Record> captureWindowTextContext(const platform::RunningApplication& app) {
  auto root = focusedWindowElement(app);
  if (!root) return std::nullopt;
  ax::setMessagingTimeout(*root, kWalkTimeout);
  WindowWalk walk;
  return walk.visit(*root, 0);
}

std::vector<ax::Element> elementChildren(const ax::Element& element, std::string_view attribute) {
  std::vector<ax::Element> out;
  const auto value = copyAttribute(element, attribute);
  const auto* list = value ? value->as<ax::ValueList>() : nullptr;
  if (list == nullptr) return out;
  for (const auto& item : *list) {
    if (const auto* child = item.as<ax::Element>()) out.push_back(*child);
  }
  return out;
}

std::vector<ax::Element> uniqueChildren(const ax::Element& element) {
  std::vector<ax::Element> candidates = elementChildren(element, "AXVisibleChildren");
  for (auto& child : elementChildren(element, "AXChildren")) candidates.push_back(std::move(child));
  std::set<std::string> seen;
  std::vector<ax::Element> kept;
  for (auto& candidate : candidates) {
    if (!seen.insert(ax::describe(candidate)).second) continue;
    ax::setMessagingTimeout(candidate, kWalkTimeout);
    kept.push_back(std::move(candidate));
  }
  return kept;
}

}  // namespace typewright
