#pragma once
// The host's commands to dropwatch, one JSON object per line: {"type": "arm", "token": n}
// arms the watcher for token n, {"type": "disarm"} disarms it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace dropwatch {

struct Command {
  enum class Type { arm, disarm, other };
  Type type = Type::other;
  std::optional<std::int64_t> token;  // absent or null: none

  // None for a line that is no command: not a JSON object, a "type" that is missing or not a
  // string, or a "token" that is present but no 64-bit integer.
  static std::optional<Command> fromLine(std::string_view line);

  bool operator==(const Command&) const = default;
};

}  // namespace dropwatch
