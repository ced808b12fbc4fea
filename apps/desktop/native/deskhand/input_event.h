#pragma once
// One element of an input-stream line: a JSON object whose "kind" ("release", "move",
// "button", "key", "scroll", "text") selects the event. Its fields are read with type checks
// only when the event is applied, so an object with missing or mistyped fields is still an
// event: it just does nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace deskhand {

class InputEvent {
 public:
  explicit InputEvent(base::Json object) : object_(std::move(object)) {}

  const base::Json& json() const { return object_; }

  // Each read is none when the key is missing or holds another kind of value. Numbers accept
  // integers and fractions; integers accept only integral numbers in range; booleans are
  // never numbers.
  std::optional<std::string> string(std::string_view key) const;
  std::optional<double> number(std::string_view key) const;
  std::optional<std::int64_t> integer(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;

  std::optional<std::string> kind() const { return string("kind"); }

  // The same event with "x" and "y" replaced.
  InputEvent movedTo(double x, double y) const;

 private:
  base::Json object_;
};

inline constexpr std::size_t kMaxLineBytes = 65536;

// A line's events: none when the line is not a JSON array whose every element is an object.
std::optional<std::vector<InputEvent>> parseInputLine(std::string_view line);

}  // namespace deskhand
