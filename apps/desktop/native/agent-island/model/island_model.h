#pragma once
// The observable state of one display's island panel. Its controller writes it; the root view
// observes it and renders from it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "ui/observable.h"

namespace notchbar {

class AgentIslandModel {
 public:
  AgentIslandModel() = default;
  AgentIslandModel(const AgentIslandModel&) = delete;
  AgentIslandModel& operator=(const AgentIslandModel&) = delete;

  // Fires before any published value changes. Declared first: the values refer to it.
  ui::Signal<> objectWillChange;

  ui::Published<AgentIslandDisplayState> state{AgentIslandDisplayState::empty(), objectWillChange};
  ui::Published<double> carrierWidth{680, objectWillChange};
  ui::Published<std::optional<double>> preferredContentWidth{std::nullopt, objectWillChange};
  ui::Published<double> notchBaselineHeight{24, objectWillChange};
  ui::Published<AgentIslandScreenMetrics> screenMetrics{AgentIslandScreenMetrics::fallback(), objectWillChange};
  ui::Published<bool> hardwareNotchLayoutEnabled{false, objectWillChange};
  ui::Published<bool> mascotAnimationsActive{false, objectWillChange};
  ui::Published<std::int64_t> mascotAnimationEpoch{0, objectWillChange};
  ui::Published<bool> locallyHovered{false, objectWillChange};
  ui::Published<bool> layoutDragActive{false, objectWillChange};
  ui::Published<bool> layoutSnapAnimating{false, objectWillChange};
  ui::Published<std::optional<std::string>> layoutDragMode{std::nullopt, objectWillChange};

  // The current session of `state`; null when it has no sessions.
  const AgentIslandSession* currentSession() const { return state.get().currentSession(); }
};

}  // namespace notchbar
