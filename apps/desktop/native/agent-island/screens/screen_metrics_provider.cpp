#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <variant>

#include "platform/environment.h"

namespace notchbar {

AgentIslandRect integralFrame(const platform::Rect& frame) {
  if (frame.isEmpty()) return AgentIslandRect{};
  const double x = std::floor(frame.minX());
  const double y = std::floor(frame.minY());
  return AgentIslandRect{x, y, std::ceil(frame.maxX()) - x, std::ceil(frame.maxY()) - y};
}

namespace AgentIslandScreenMetricsProvider {

namespace {

// The device-description value read as a number, the way a number object answers for its
// integer value: whole numbers as they are, fractions truncated, anything else none.
std::optional<std::int64_t> numericDisplayNumber(const platform::DeviceDescriptionValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return *whole;
  if (const auto* fraction = std::get_if<double>(&value)) {
    // 2^63 is exact as a double; the range test also refuses NaN.
    if (*fraction >= -9223372036854775808.0 && *fraction < 9223372036854775808.0) {
      return static_cast<std::int64_t>(*fraction);
    }
  }
  return std::nullopt;
}

bool hasAuxiliaryArea(const platform::Screen& screen) {
  return screen.auxiliaryTopLeftArea.has_value() || screen.auxiliaryTopRightArea.has_value();
}

double menuBarHeightOf(const platform::Screen& screen) {
  return std::max(0.0, screen.frame.maxY() - screen.visibleFrame.maxY());
}

// Frames are whole already (floor and ceil): formatting a double costs more than the rest of
// the metrics, and each update measures its screen. Writes at most 31 characters at `at` and
// returns their end.
constexpr std::size_t kNumberRoom = 32;
char* writeWholeNumber(char* at, double value) {
  if (std::trunc(value) == value && std::abs(value) < 9007199254740992.0) {
    // -0 becomes 0 as well
    return std::to_chars(at, at + kNumberRoom, static_cast<std::int64_t>(value)).ptr;
  }
  const int n = std::snprintf(at, kNumberRoom, "%.0f", value + 0.0);  // + 0.0 turns -0 into 0
  return at + std::clamp(n, 0, static_cast<int>(kNumberRoom) - 1);
}

}  // namespace

std::int64_t displayId(const platform::Screen& screen) {
  return numericDisplayNumber(screen.displayNumber).value_or(0);
}

bool screenHasSystemIsland(const ScreenReading& reading, std::size_t screenIndex) {
  if (reading.simulateSystemIsland) return screenIndex == 0 && !reading.configuration.screens.empty();
  const auto& screen = reading.configuration.screens.at(screenIndex);
  if (screen.centerHudDefaultFrame && !screen.centerHudDefaultFrame->isEmpty()) return true;
  const auto number = numericDisplayNumber(screen.displayNumber);
  if (!number || static_cast<std::uint32_t>(*number) == 0 || !screen.builtIn) return false;
  if (screen.touchCapabilities) return (*screen.touchCapabilities & 1u) != 0;
  return false;
}

double notchWidth(const platform::Screen& screen) {
  const double left = screen.auxiliaryTopLeftArea ? screen.auxiliaryTopLeftArea->width : 0;
  const double right = screen.auxiliaryTopRightArea ? screen.auxiliaryTopRightArea->width : 0;
  if (hasAuxiliaryArea(screen) && (left > 0 || right > 0)) {
    return std::max(1.0, screen.frame.width - left - right);
  }
  return defaultNotchWidth(screen.frame.width);
}

std::string signature(const platform::Screen& screen) {
  const auto f = integralFrame(screen.frame);
  // Formed on the stack, so that a short signature stays within the string's own storage.
  char text[5 * kNumberRoom];
  char* at = text;
  for (const double part : {f.x, f.y, f.width, f.height}) {
    at = writeWholeNumber(at, part);
    *at++ = ':';
  }
  at = std::to_chars(at, text + sizeof text, displayId(screen)).ptr;
  return std::string(text, at);
}

AgentIslandScreenMetrics metrics(const ScreenReading& reading, std::size_t screenIndex) {
  const auto& config = reading.configuration;
  const auto& screen = config.screens.at(screenIndex);
  const bool systemIsland = screenHasSystemIsland(reading, screenIndex);
  const double menuBar = menuBarHeightOf(screen);

  double topBar = 25;
  if (screen.safeAreaTop > 0) {
    topBar = screen.safeAreaTop;
  } else if (menuBar > 5) {
    topBar = menuBar;
  } else if (const auto* main = config.main(); main && menuBarHeightOf(*main) > 5) {
    topBar = menuBarHeightOf(*main);
  }

  AgentIslandScreenMetrics m;
  m.displayId = displayId(screen);
  m.frame = integralFrame(screen.frame);
  m.hasNotch = !systemIsland && hasAuxiliaryArea(screen);
  m.hasSystemIsland = systemIsland;
  m.notchWidth = systemIsland ? defaultNotchWidth(screen.frame.width) : notchWidth(screen);
  m.topBarHeight = topBar;
  m.menuBarHeight = menuBar;
  m.safeAreaTop = screen.safeAreaTop;
  m.isMain = config.mainIndex == screenIndex;
  m.signature = signature(screen);
  return m;
}

std::vector<AgentIslandScreenMetrics> allMetrics(const ScreenReading& reading) {
  std::vector<AgentIslandScreenMetrics> out;
  for (std::size_t i = 0; i < reading.configuration.screens.size(); ++i) out.push_back(metrics(reading, i));
  return out;
}

namespace {

bool qualifies(const platform::WindowInfo& window, platform::ProcessId selfPid) {
  return window.ownerPid != selfPid && window.layer == 0 && !window.bounds.isEmpty() &&
         std::isfinite(window.bounds.width) && std::isfinite(window.bounds.height);
}

const platform::WindowInfo* chooseWindow(const FrontWindowReading& reading) {
  const auto target = *reading.frontmostPid;
  const bool selfFront = target == reading.selfPid;
  auto frontmostWhere = [&](auto predicate) -> const platform::WindowInfo* {
    for (const auto& window : reading.windows) {
      if (qualifies(window, reading.selfPid) && predicate(window)) return &window;
    }
    return nullptr;
  };
  auto anyOther = [](const platform::WindowInfo&) { return true; };
  if (selfFront) return frontmostWhere(anyOther);
  if (const auto* own = frontmostWhere([&](const platform::WindowInfo& w) { return w.ownerPid == target; })) {
    return own;
  }
  return frontmostWhere(anyOther);
}

// The screen that shows a window: the first containing its centre, else the largest overlap.
std::optional<std::size_t> screenShowing(const platform::ScreenConfiguration& config,
                                         const platform::WindowInfo& window) {
  // The window list measures from the top left, the screens from the bottom left.
  const auto bounds = platform::topLeftToScreenSpace(window.bounds, config);
  const platform::Point centre{bounds.midX(), bounds.midY()};
  for (std::size_t i = 0; i < config.screens.size(); ++i) {
    if (config.screens[i].frame.contains(centre)) return i;
  }
  std::optional<std::size_t> best;
  double bestArea = 0;
  for (std::size_t i = 0; i < config.screens.size(); ++i) {
    const auto overlap = platform::intersection(config.screens[i].frame, bounds);
    const double area = overlap.width * overlap.height;
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  return best;
}

}  // namespace

std::optional<std::size_t> preferredScreen(const ScreenReading& reading, const FrontWindowReading& windows) {
  const auto& config = reading.configuration;
  if (config.screens.empty()) return std::nullopt;

  if (windows.frontmostPid) {
    if (const auto* window = chooseWindow(windows)) {
      if (auto shown = screenShowing(config, *window)) return shown;
    }
  }
  for (std::size_t i = 0; i < config.screens.size(); ++i) {
    const auto& screen = config.screens[i];
    if (screen.auxiliaryTopLeftArea || screen.auxiliaryTopRightArea || screenHasSystemIsland(reading, i)) return i;
  }
  return config.main() ? config.mainIndex : std::optional<std::size_t>(0);
}

base::Json screenMetricsEvent(const ScreenReading& reading, const FrontWindowReading& windows) {
  base::Json screens = base::Json::array();
  for (const auto& m : allMetrics(reading)) screens.push_back(m.dictionary());
  base::Json event{{"type", "screen-metrics"}, {"screens", std::move(screens)}};
  if (auto preferred = preferredScreen(reading, windows)) {
    event["preferredDisplayId"] = displayId(reading.configuration.screens[*preferred]);
  }
  return event;
}

ScreenReading readScreens() {
  return ScreenReading{platform::currentScreens(),
                       platform::environmentVariableIs(kSimulateSystemIslandVariable, "1")};
}

FrontWindowReading readFrontWindows() {
  FrontWindowReading reading;
  reading.selfPid = platform::currentProcessId();
  if (auto front = platform::frontmostApplication()) {
    reading.frontmostPid = front->pid;
    reading.windows = platform::windowList({.onScreenOnly = true, .excludeDesktopElements = true});
  }
  return reading;
}

}  // namespace AgentIslandScreenMetricsProvider
}  // namespace notchbar
