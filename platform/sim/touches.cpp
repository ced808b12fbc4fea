// Trackpad touches and scroll phases: their names, and how the control channel's `inject`
// describes them.

#include "platform/sim/touches_json.h"

#include <utility>

namespace platform::events {
namespace names {
constexpr std::pair<std::string_view, TouchPhase> kTouchPhases[] = {
    {"began", TouchPhase::began},         {"moved", TouchPhase::moved},
    {"stationary", TouchPhase::stationary}, {"ended", TouchPhase::ended},
    {"cancelled", TouchPhase::cancelled},
};
constexpr std::pair<std::string_view, ScrollPhase> kScrollPhases[] = {
    {"none", ScrollPhase::none},   {"began", ScrollPhase::began},         {"changed", ScrollPhase::changed},
    {"ended", ScrollPhase::ended}, {"cancelled", ScrollPhase::cancelled}, {"mayBegin", ScrollPhase::mayBegin},
};
}  // namespace names

std::string_view touchPhaseName(TouchPhase phase) {
  for (const auto& [name, value] : names::kTouchPhases) {
    if (value == phase) return name;
  }
  return "unknown";
}

std::string_view scrollPhaseName(ScrollPhase phase) {
  for (const auto& [name, value] : names::kScrollPhases) {
    if (value == phase) return name;
  }
  return "unknown";
}

}  // namespace platform::events

namespace platform::sim {

std::optional<events::ScrollPhase> scrollPhaseNamed(std::string_view name) {
  for (const auto& [text, value] : events::names::kScrollPhases) {
    if (text == name) return value;
  }
  return std::nullopt;
}

std::optional<std::vector<events::Touch>> touchesFromJson(const base::Json& list, std::string& error) {
  if (!list.is_array()) {
    error = "touches: expected an array";
    return std::nullopt;
  }
  std::vector<events::Touch> touches;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = "touches[" + std::to_string(i) + "]";
    if (!list[i].is_object()) {
      error = where + ": expected an object";
      return std::nullopt;
    }
    base::FieldReader reader(list[i]);
    const auto identity = reader.required<std::uint64_t>("identity");
    const auto phase = reader.required<std::string>("phase");
    const auto x = reader.required<double>("x");
    const auto y = reader.required<double>("y");
    const auto width = reader.optionalOr<double>("deviceWidth", kTrackpadWidth);
    const auto height = reader.optionalOr<double>("deviceHeight", kTrackpadHeight);
    const auto indirect = reader.optionalOr<bool>("indirect", true);
    if (!reader.ok()) {
      error = where + "." + reader.error();
      return std::nullopt;
    }
    std::optional<events::TouchPhase> parsed;
    for (const auto& [text, value] : events::names::kTouchPhases) {
      if (text == phase) parsed = value;
    }
    if (!parsed) {
      error = where + ".phase: expected began, moved, stationary, ended or cancelled";
      return std::nullopt;
    }
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) {
      error = where + ": expected x and y between 0 and 1";
      return std::nullopt;
    }
    if (!(width > 0 && height > 0)) {
      error = where + ": expected a device size above 0";
      return std::nullopt;
    }
    touches.push_back({identity, *parsed, x, y, width, height, indirect});
  }
  return touches;
}

}  // namespace platform::sim
