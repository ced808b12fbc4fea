#include "apps/desktop/native/dropwatch/command.h"

#include <string>

#include "base/json.h"

namespace dropwatch {

std::optional<Command> Command::fromLine(std::string_view line) {
  const auto object = base::parseJsonObject(line);
  if (!object) return std::nullopt;
  base::FieldReader reader(*object);
  const auto type = reader.required<std::string>("type");
  const auto token = reader.optional<std::int64_t>("token");
  if (!reader.ok()) return std::nullopt;
  Command command;
  command.type = type == "arm" ? Type::arm : type == "disarm" ? Type::disarm : Type::other;
  command.token = token;
  return command;
}

}  // namespace dropwatch
