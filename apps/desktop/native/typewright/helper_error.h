#pragma once
// The one error kind that typewright raises, and the form of a result that may be one.

#include <string>
#include <variant>

namespace typewright {

class HelperError {
 public:
  enum class Kind { missingValue, invalidArgument, commandFailed, accessibilityNotTrusted, targetNotFound };

  static HelperError missingValue(std::string option) { return {Kind::missingValue, std::move(option)}; }
  static HelperError invalidArgument(std::string message) { return {Kind::invalidArgument, std::move(message)}; }
  static HelperError commandFailed(std::string message) { return {Kind::commandFailed, std::move(message)}; }
  static HelperError accessibilityNotTrusted() { return {Kind::accessibilityNotTrusted, {}}; }
  static HelperError targetNotFound() { return {Kind::targetNotFound, {}}; }

  Kind kind() const { return kind_; }
  // The text that reaches the host.
  std::string description() const;

  bool operator==(const HelperError&) const = default;

 private:
  HelperError(Kind kind, std::string payload) : kind_(kind), payload_(std::move(payload)) {}
  Kind kind_;
  std::string payload_;
};

// A value, or the error that ended the work that was to produce it.
template <class T>
using Result = std::variant<T, HelperError>;

template <class T>
const HelperError* errorOf(const Result<T>& result) {
  return std::get_if<HelperError>(&result);
}

}  // namespace typewright
