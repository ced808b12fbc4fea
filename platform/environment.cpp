#include "platform/environment.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The variable's value as the environment holds it; null when it is not set. Names are short,
// so they are made C strings on the stack: some are read on every update of a busy stream.
const char* lookUp(std::string_view name) {
  char key[128];
  if (name.size() < sizeof key) {
    std::memcpy(key, name.data(), name.size());
    key[name.size()] = '\0';
    return std::getenv(key);
  }
  return std::getenv(std::string(name).c_str());
}

}  // namespace

std::optional<std::string> environmentVariable(std::string_view name) {
  const char* value = lookUp(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> nonEmptyEnvironmentVariable(std::string_view name) {
  auto value = environmentVariable(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

bool environmentVariableIs(std::string_view name, std::string_view value) {
  const char* actual = lookUp(name);
  return actual != nullptr && std::string_view(actual) == value;
}

}  // namespace platform
