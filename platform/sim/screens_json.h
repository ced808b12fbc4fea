#pragma once
// Scenario forms shared by the screens, windows and applications facets: rectangles as
// {"x","y","width","height"} objects of numbers.

#include <cstdio>
#include <cstdlib>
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

// A scenario section that cannot be read stops the process: the scenario is the test's own
// input, and running on a half-read world would only hide the mistake.
[[noreturn]] inline void failScenario(const char* facet, const std::string& why) {
  std::fprintf(stderr, "simulated desktop: %s scenario: %s\n", facet, why.c_str());
  std::exit(70);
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
