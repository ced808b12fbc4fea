#pragma once
// Geometry the host sends (carrier frames) and the island measures (screen metrics).

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"

namespace notchbar {

struct AgentIslandRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  bool operator==(const AgentIslandRect&) const = default;
  static std::optional<AgentIslandRect> fromJson(const base::Json& json, std::string& error);
};

// Where the host wants a display's island, in the host's desktop coordinates (top-left origin,
// y downwards).
struct AgentIslandCarrierFrame {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  std::int64_t displayId = 0;
  AgentIslandRect displayBounds;
  std::optional<double> contentWidth;

  static std::optional<AgentIslandCarrierFrame> fromJson(const base::Json& json, std::string& error);
};

// One screen as the island measures it. `frame` is in screen coordinates (bottom-left origin).
struct AgentIslandScreenMetrics {
  std::int64_t displayId = 0;
  AgentIslandRect frame;
  bool hasNotch = false;
  bool hasSystemIsland = false;
  double notchWidth = 0;
  double topBarHeight = 0;
  double menuBarHeight = 0;
  double safeAreaTop = 0;
  bool isMain = false;
  std::string signature;

  bool operator==(const AgentIslandScreenMetrics&) const = default;

  // The metrics used before a screen is known and when no screen matches a carrier frame.
  static const AgentIslandScreenMetrics& fallback();
  // One entry of the "screens" array of the screen-metrics event.
  base::Json dictionary() const;
  // The same screen laid out as if it had no camera notch.
  AgentIslandScreenMetrics disablingHardwareNotchLayout() const;
};

// The notch width the island assumes where it cannot measure a camera housing.
double defaultNotchWidth(double screenWidth);

}  // namespace notchbar
