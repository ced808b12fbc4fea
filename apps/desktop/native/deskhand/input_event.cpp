#include "apps/desktop/native/deskhand/input_event.h"

namespace deskhand {

namespace {
const base::Json* field(const base::Json& object, std::string_view key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}
}  // namespace

std::optional<std::string> InputEvent::string(std::string_view key) const {
  const auto* value = field(object_, key);
  return value ? base::jsonString(*value) : std::nullopt;
}

std::optional<double> InputEvent::number(std::string_view key) const {
  const auto* value = field(object_, key);
  return value ? base::jsonNumber(*value) : std::nullopt;
}

std::optional<std::int64_t> InputEvent::integer(std::string_view key) const {
  const auto* value = field(object_, key);
  return value ? base::jsonInteger<std::int64_t>(*value) : std::nullopt;
}

std::optional<bool> InputEvent::boolean(std::string_view key) const {
  const auto* value = field(object_, key);
  return value ? base::jsonBool(*value) : std::nullopt;
}

InputEvent InputEvent::movedTo(double x, double y) const {
  base::Json moved = object_;
  moved["x"] = x;
  moved["y"] = y;
  return InputEvent(std::move(moved));
}

std::optional<std::vector<InputEvent>> parseInputLine(std::string_view line) {
  auto parsed = base::parseJson(line);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  std::vector<InputEvent> events;
  events.reserve(parsed->size());
  for (auto& element : *parsed) {
    if (!element.is_object()) return std::nullopt;
    events.emplace_back(std::move(element));
  }
  return events;
}

}  // namespace deskhand
