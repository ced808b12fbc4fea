#include "apps/desktop/native/agent-island/records/geometry_records.h"

#include <algorithm>

#include "apps/desktop/native/agent-island/records/record_decoding.h"

namespace notchbar {

std::optional<AgentIslandRect> AgentIslandRect::fromJson(const base::Json& json, std::string& error) {
  return decodeRecord<AgentIslandRect>(json, error, [](base::FieldReader& r) {
    return AgentIslandRect{r.required<double>("x"), r.required<double>("y"), r.required<double>("width"),
                           r.required<double>("height")};
  });
}

std::optional<AgentIslandCarrierFrame> AgentIslandCarrierFrame::fromJson(const base::Json& json,
                                                                         std::string& error) {
  return decodeRecord<AgentIslandCarrierFrame>(json, error, [](base::FieldReader& r) {
    return AgentIslandCarrierFrame{r.required<double>("x"),
                                   r.required<double>("y"),
                                   r.required<double>("width"),
                                   r.required<double>("height"),
                                   r.required<std::int64_t>("displayId"),
                                   r.required<AgentIslandRect>("displayBounds"),
                                   r.optional<double>("contentWidth")};
  });
}

const AgentIslandScreenMetrics& AgentIslandScreenMetrics::fallback() {
  static const AgentIslandScreenMetrics metrics{0,     AgentIslandRect{0, 0, 1728, 1117},
                                                false, false,
                                                210,   24,
                                                24,    0,
                                                true,  "fallback"};
  return metrics;
}

base::Json AgentIslandScreenMetrics::dictionary() const {
  return base::Json{{"displayId", displayId},
                    {"frame", {{"x", frame.x}, {"y", frame.y}, {"width", frame.width}, {"height", frame.height}}},
                    {"hasNotch", hasNotch},
                    {"hasSystemIsland", hasSystemIsland},
                    {"notchWidth", notchWidth},
                    {"topBarHeight", topBarHeight},
                    {"menuBarHeight", menuBarHeight},
                    {"safeAreaTop", safeAreaTop},
                    {"isMain", isMain},
                    {"signature", signature}};
}

double defaultNotchWidth(double screenWidth) { return std::clamp(screenWidth * 0.14, 160.0, 240.0); }

AgentIslandScreenMetrics AgentIslandScreenMetrics::disablingHardwareNotchLayout() const {
  AgentIslandScreenMetrics copy = *this;
  copy.hasNotch = false;
  copy.notchWidth = defaultNotchWidth(frame.width);
  return copy;
}

}  // namespace notchbar
