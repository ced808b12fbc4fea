#pragma once
// The picture of an application's focused element that a paste is judged by: a plain value in
// which whatever could not be read is absent. Characters are user-perceived characters; the
// range and the count are taken as the accessibility interface reports them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/accessibility.h"
#include "platform/applications.h"

namespace typewright {

struct Snapshot {
  std::optional<std::string> appName;
  std::optional<std::string> bundleId;
  std::int32_t pid = 0;
  std::optional<std::string> role;
  std::optional<std::string> value;
  std::optional<std::string> selectedText;
  std::optional<platform::ax::Range> selectedRange;
  std::optional<std::int64_t> numberOfCharacters;

  std::optional<std::int64_t> valueChars() const;
  std::optional<std::int64_t> selectedTextChars() const;
  // "location:length"
  std::optional<std::string> selectedRangeFingerprint() const;

  bool operator==(const Snapshot&) const = default;
};

// Never fails: without trust or a focused element only the application's fields are there.
Snapshot snapshot(const platform::RunningApplication& app);

// Attribute readers; each is absent on any accessibility error.
std::optional<platform::ax::Value> copyAttribute(const platform::ax::Element& element, std::string_view attribute);
// A value that is not text gives its description (a number its decimal text).
std::optional<std::string> stringAttribute(const platform::ax::Element& element, std::string_view attribute);
std::optional<std::int64_t> intAttribute(const platform::ax::Element& element, std::string_view attribute);
std::optional<platform::ax::Range> rangeAttribute(const platform::ax::Element& element, std::string_view attribute);

// How the platform describes a value that is not text.
std::string describeValue(const platform::ax::Value& value);

bool isTextRole(const std::optional<std::string>& role);
// The role of a password field, whose text is never read.
inline constexpr std::string_view kSecureTextFieldRole = "AXSecureTextField";
// The value's length after pasting `insertedChars` over the selection; absent without a value.
std::optional<std::int64_t> expectedAfterChars(const Snapshot& before, std::int64_t insertedChars);

}  // namespace typewright
