#include "apps/desktop/native/typewright/focused_snapshot.h"

#include <cmath>
#include <sstream>

#include "base/text.h"
#include "platform/permissions.h"

namespace typewright {
namespace {

namespace ax = platform::ax;

constexpr float kMessagingTimeout = 0.8f;

std::string decimal(double number) {
  if (std::trunc(number) == number && std::fabs(number) < 9.0e15) {
    return std::to_string(static_cast<std::int64_t>(number));
  }
  std::ostringstream out;
  out.precision(17);
  out << number;
  return out.str();
}

Snapshot bare(const platform::RunningApplication& app) {
  Snapshot s;
  s.appName = app.name;
  if (!app.bundleId.empty()) s.bundleId = app.bundleId;
  s.pid = app.pid;
  return s;
}

}  // namespace

std::optional<std::int64_t> Snapshot::valueChars() const {
  if (!value) return std::nullopt;
  return static_cast<std::int64_t>(base::graphemeCount(*value));
}

std::optional<std::int64_t> Snapshot::selectedTextChars() const {
  if (!selectedText) return std::nullopt;
  return static_cast<std::int64_t>(base::graphemeCount(*selectedText));
}

std::optional<std::string> Snapshot::selectedRangeFingerprint() const {
  if (!selectedRange) return std::nullopt;
  return std::to_string(selectedRange->location) + ":" + std::to_string(selectedRange->length);
}

Snapshot snapshot(const platform::RunningApplication& app) {
  if (!platform::permissions::isProcessTrusted()) return bare(app);
  ax::Element application = ax::application(app.pid);
  ax::setMessagingTimeout(application, kMessagingTimeout);
  const auto focused = copyAttribute(application, "AXFocusedUIElement");
  const ax::Element* element = focused ? focused->as<ax::Element>() : nullptr;
  if (element == nullptr) return bare(app);
  ax::Element target = *element;
  ax::setMessagingTimeout(target, kMessagingTimeout);

  Snapshot s = bare(app);
  s.role = stringAttribute(target, "AXRole");
  s.value = stringAttribute(target, "AXValue");
  s.selectedText = stringAttribute(target, "AXSelectedText");
  s.selectedRange = rangeAttribute(target, "AXSelectedTextRange");
  s.numberOfCharacters = intAttribute(target, "AXNumberOfCharacters");
  return s;
}

std::optional<ax::Value> copyAttribute(const ax::Element& element, std::string_view attribute) {
  ax::Value value;
  if (ax::copyAttributeValue(element, attribute, value) != ax::Error::success) return std::nullopt;
  return value;
}

std::string describeValue(const ax::Value& value) {
  if (const auto* text = value.as<std::string>()) return *text;
  if (const auto* number = value.as<double>()) return decimal(*number);
  if (const auto* flag = value.as<bool>()) return *flag ? "1" : "0";
  if (const auto* attributed = value.as<ax::AttributedString>()) return attributed->text + "{\n}";
  if (const auto* url = value.as<ax::Url>()) return url->absolute;
  if (const auto* point = value.as<ax::Point>()) {
    return "<AXValue> {value = x:" + decimal(point->x) + " y:" + decimal(point->y) + " type = kAXValueCGPointType}";
  }
  if (const auto* size = value.as<ax::Size>()) {
    return "<AXValue> {value = w:" + decimal(size->width) + " h:" + decimal(size->height) +
           " type = kAXValueCGSizeType}";
  }
  if (const auto* range = value.as<ax::Range>()) {
    return "<AXValue> {value = location:" + std::to_string(range->location) + " len:" + std::to_string(range->length) +
           " type = kAXValueCFRangeType}";
  }
  if (const auto* element = value.as<ax::Element>()) {
    return ax::describe(*element);
  }
  if (const auto* list = value.as<ax::ValueList>()) {
    std::string out = "(";
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? ",\n    " : "\n    ") + describeValue((*list)[i]);
    return out + "\n)";
  }
  return {};
}

std::optional<std::string> stringAttribute(const ax::Element& element, std::string_view attribute) {
  const auto value = copyAttribute(element, attribute);
  if (!value) return std::nullopt;
  return describeValue(*value);
}

std::optional<std::int64_t> intAttribute(const ax::Element& element, std::string_view attribute) {
  const auto value = copyAttribute(element, attribute);
  if (!value) return std::nullopt;
  if (const auto* number = value->as<double>()) {
    if (!std::isfinite(*number) || std::fabs(*number) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(*number);
  }
  // A boolean is a number object too.
  if (const auto* flag = value->as<bool>()) return *flag ? 1 : 0;
  return std::nullopt;
}

std::optional<ax::Range> rangeAttribute(const ax::Element& element, std::string_view attribute) {
  const auto value = copyAttribute(element, attribute);
  if (!value) return std::nullopt;
  if (const auto* range = value->as<ax::Range>()) return *range;
  return std::nullopt;
}

bool isTextRole(const std::optional<std::string>& role) {
  return role && (*role == "AXTextArea" || *role == "AXTextField");
}

std::optional<std::int64_t> expectedAfterChars(const Snapshot& before, std::int64_t insertedChars) {
  const auto valueChars = before.valueChars();
  if (!valueChars) return std::nullopt;
  std::int64_t replaced = 0;
  if (const auto selected = before.selectedTextChars()) {
    replaced = *selected;
  } else if (before.selectedRange) {
    replaced = before.selectedRange->length;
  }
  return *valueChars - replaced + insertedChars;
}

}  // namespace typewright
