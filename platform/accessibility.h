#pragma once
// The accessibility interface: other applications' user-interface elements, their attributes
// and actions, as the assistive-technology layer of the operating system exposes them.
//
// Every call is one synchronous message to the application that owns the element. An
// application that answers slowly or not at all makes the call wait up to the element's
// messaging timeout on the platform clock, and then fail with `cannotComplete`.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "base/geometry.h"
#include "platform/applications.h"

namespace platform::ax {

// The result codes of the interface. Readers usually care only whether a call succeeded.
enum class Error : std::int32_t {
  success = 0,
  failure = -25200,
  illegalArgument = -25201,
  invalidElement = -25202,
  cannotComplete = -25204,
  attributeUnsupported = -25205,
  actionUnsupported = -25206,
  notImplemented = -25208,
  apiDisabled = -25211,
  noValue = -25212,
};

std::string_view errorName(Error error);

// A reference to one element. Copies refer to the same element and compare equal; the
// messaging timeout belongs to the reference it was set on, as it does on the real interface.
class Element {
 public:
  enum class Kind { systemWide, application, node };

  Element() = default;
  Kind kind() const { return kind_; }
  ProcessId pid() const { return pid_; }
  // The element's stable identity within its application: the same scenario gives the same
  // identity in every process, so a reference found in one process can be followed in another.
  const std::string& identity() const { return identity_; }
  // Seconds; 0 means the process-wide default.
  float messagingTimeout() const { return timeout_; }

  bool operator==(const Element& other) const {
    return kind_ == other.kind_ && pid_ == other.pid_ && identity_ == other.identity_;
  }

  static Element make(Kind kind, ProcessId pid, std::string identity) {
    Element e;
    e.kind_ = kind;
    e.pid_ = pid;
    e.identity_ = std::move(identity);
    return e;
  }

 private:
  friend Error setMessagingTimeout(Element& element, float seconds);
  Kind kind_ = Kind::systemWide;
  ProcessId pid_ = 0;
  std::string identity_;
  float timeout_ = 0;
};

using Point = base::Point;
using Size = base::Size;
struct Range {
  std::int64_t location = 0;
  std::int64_t length = 0;
  bool operator==(const Range&) const = default;
};
struct Url {
  std::string absolute;
  bool operator==(const Url&) const = default;
};
// A stretch of an element's text, as text views that offer text markers instead of a value
// hand it out. Opaque to readers: only the element's own parameterised attributes read it.
struct TextMarkerRange {
  ProcessId pid = 0;
  std::string element;  // identity of the element whose text it covers
  std::int64_t location = 0;
  std::int64_t length = 0;
  bool operator==(const TextMarkerRange&) const = default;
};
// Styled text; readers that want plain text take `text`.
struct AttributedString {
  std::string text;
  bool operator==(const AttributedString&) const = default;
};

struct Value;
using ValueList = std::vector<Value>;

// One attribute value, typed as the interface types it. Numbers are one kind, as a number
// object is; a point, a size and a range are the boxed geometry values.
struct Value {
  using Variant = std::variant<std::string, AttributedString, double, bool, Element, ValueList, Point, Size,
                               Range, Url, TextMarkerRange>;
  Variant data;

  Value() = default;
  template <class T>
    requires(!std::is_same_v<std::decay_t<T>, Value> && std::is_constructible_v<Variant, T>)
  Value(T&& v) : data(std::forward<T>(v)) {}  // NOLINT: values are built from their payloads
  Value(const char* s) : data(std::string(s)) {}
  Value(int n) : data(static_cast<double>(n)) {}

  template <class T>
  bool is() const { return std::holds_alternative<T>(data); }
  template <class T>
  const T* as() const { return std::get_if<T>(&data); }
  bool operator==(const Value& other) const { return data == other.data; }
};

// The element of the whole system: its "AXFocusedApplication" is the frontmost application.
Element systemWide();
// The element of an application, made for any process id; calls on it fail when no
// application with that id answers.
Element application(ProcessId pid);

// Sets the messaging timeout of this reference (seconds, at least 0; 0 restores the default).
// On the system-wide element it sets the process-wide default instead.
Error setMessagingTimeout(Element& element, float seconds);

Error copyAttributeValue(const Element& element, std::string_view attribute, Value& value);
// An attribute that takes a parameter, such as the text of a text-marker range.
Error copyParameterizedAttributeValue(const Element& element, std::string_view attribute, const Value& parameter,
                                      Value& value);
Error setAttributeValue(const Element& element, std::string_view attribute, const Value& value);
Error isAttributeSettable(const Element& element, std::string_view attribute, bool& settable);
Error copyAttributeNames(const Element& element, std::vector<std::string>& names);
Error copyActionNames(const Element& element, std::vector<std::string>& names);
Error performAction(const Element& element, std::string_view action);
// The deepest element of the application at a point in global top-left coordinates; the
// coordinates are single-precision, as on the real interface.
Error copyElementAtPosition(const Element& application, float x, float y, Element& element);
Error getPid(const Element& element, ProcessId& pid);

// The system's textual description of an element reference: the same for references to one
// element, different for different elements.
std::string describe(const Element& element);

}  // namespace platform::ax
