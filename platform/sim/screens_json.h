#pragma once
// Scenario forms shared by the screens, windows and applications facets: rectangles as
// {"x","y","width","height"} objects of numbers.

#include <optional>
#include <string>

#include "base/json.h"
#include "platform/screens.h"

namespace platform::sim {

inline std::optional<Rect> rectFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  Rect r{reader.required<double>("x"), reader.required<double>("y"),
         reader.required<double>("width"), reader.required<double>("height")};
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return r;
}

inline base::Json rectToJson(const Rect& r) {
  return base::Json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

}  // namespace platform::sim

template <>
struct base::JsonDecode<platform::Rect> {
  static std::optional<platform::Rect> decode(const base::Json& value, std::string& error) {
    return platform::sim::rectFromJson(value, error);
  }
};
