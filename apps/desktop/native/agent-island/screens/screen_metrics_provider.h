#pragma once
// Measures the screens for the island: notch, system island, top bar and menu bar heights,
// and the screen that shows the frontmost application's window. Every operation works on one
// reading of the world, taken afresh by the caller; nothing is cached.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "base/json.h"
#include "platform/applications.h"
#include "platform/screens.h"
#include "platform/windows.h"

namespace notchbar {

inline constexpr const char* kSimulateSystemIslandVariable = "QJT_AGENT_ISLAND_SIMULATE_SYSTEM_ISLAND";

struct ScreenReading {
  platform::ScreenConfiguration configuration;
  bool simulateSystemIsland = false;  // the environment switch is exactly "1"
};

// What the preferred screen is chosen from: the frontmost application, this process and the
// on-screen window list without desktop elements, front to back.
struct FrontWindowReading {
  std::optional<platform::ProcessId> frontmostPid;
  platform::ProcessId selfPid = 0;
  std::vector<platform::WindowInfo> windows;
};

namespace AgentIslandScreenMetricsProvider {

// The device-description display number as an integer; 0 when missing or not a number.
std::int64_t displayId(const platform::Screen& screen);
bool screenHasSystemIsland(const ScreenReading& reading, std::size_t screenIndex);
double notchWidth(const platform::Screen& screen);
// "x:y:width:height:displayId" of the integral frame.
std::string signature(const platform::Screen& screen);
AgentIslandScreenMetrics metrics(const ScreenReading& reading, std::size_t screenIndex);
std::vector<AgentIslandScreenMetrics> allMetrics(const ScreenReading& reading);
// Index of the preferred screen; none only when there is no screen.
std::optional<std::size_t> preferredScreen(const ScreenReading& reading, const FrontWindowReading& windows);

// The launch-time event: {"type":"screen-metrics","screens":[...],"preferredDisplayId":n}.
base::Json screenMetricsEvent(const ScreenReading& reading, const FrontWindowReading& windows);

// Readings of the live platform.
ScreenReading readScreens();
FrontWindowReading readFrontWindows();

}  // namespace AgentIslandScreenMetricsProvider

// The frame made integral outward to whole points; an empty frame becomes the zero rectangle.
AgentIslandRect integralFrame(const platform::Rect& frame);

}  // namespace notchbar
