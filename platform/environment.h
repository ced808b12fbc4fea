#pragma once
// The process environment, read at the moment of the call.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The variable's value; none when it is not set.
std::optional<std::string> environmentVariable(std::string_view name);
// The variable's value; none when it is not set or set to the empty text.
std::optional<std::string> nonEmptyEnvironmentVariable(std::string_view name);
// Whether the variable is set to exactly `value`.
bool environmentVariableIs(std::string_view name, std::string_view value);

}  // namespace platform
