#pragma once
// Screens and island states that tests of the island's runtime and views start from.

#include <cstdint>
#include <string>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "platform/screens.h"

namespace notchbar::testing {

// A 14-inch notebook screen: 1512 x 982 with 656-point auxiliary areas and a 38-point menu bar.
inline platform::Screen notebook(std::int64_t number = 1) {
  platform::Screen s;
  s.displayNumber = number;
  s.builtIn = true;
  s.frame = {0, 0, 1512, 982};
  s.visibleFrame = {0, 74, 1512, 870};
  s.safeAreaTop = 32;
  s.auxiliaryTopLeftArea = platform::Rect{0, 950, 656, 32};
  s.auxiliaryTopRightArea = platform::Rect{856, 950, 656, 32};
  return s;
}

// An external display to the right of the notebook, by default without a menu bar of its own.
inline platform::Screen external(std::int64_t number = 2, platform::Rect frame = {1512, -98, 1920, 1080},
                                 double menuBarHeight = 0) {
  platform::Screen s;
  s.displayNumber = number;
  s.frame = frame;
  s.visibleFrame = frame;
  s.visibleFrame.height -= menuBarHeight;
  return s;
}

// The host's metrics of a notebook screen `screenWidth` wide with a notch of `notchWidth` and a
// 32-point top bar.
inline AgentIslandScreenMetrics notchedMetrics(double notchWidth = 200, double screenWidth = 1512) {
  AgentIslandScreenMetrics m;
  m.displayId = 1;
  m.frame = {0, 0, screenWidth, 982};
  m.hasNotch = true;
  m.notchWidth = notchWidth;
  m.topBarHeight = 32;
  return m;
}

// A state in `mode` with one running session.
inline AgentIslandDisplayState oneSessionState(std::string mode, bool visible = true) {
  auto s = AgentIslandDisplayState::empty();
  s.mode = std::move(mode);
  s.visible = visible;
  AgentIslandSession session;
  session.sessionId = "s1";
  session.phase = "running";
  s.sessions = {session};
  s.totalCount = 1;
  return s;
}

}  // namespace notchbar::testing
