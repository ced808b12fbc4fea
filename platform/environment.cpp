#include "platform/environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> environmentVariable(std::string_view name) {
  const std::string key(name);
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> nonEmptyEnvironmentVariable(std::string_view name) {
  auto value = environmentVariable(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

bool environmentVariableIs(std::string_view name, std::string_view value) {
  const auto actual = environmentVariable(name);
  return actual && *actual == value;
}

}  // namespace platform
