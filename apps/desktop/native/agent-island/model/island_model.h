#pragma once
// The observable state of one display's island panel. Its controller writes it; the root view
// observes it and renders from it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/model/published.h"
#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"

namespace notchbar {

class AgentIslandModel {
 public:
  AgentIslandModel() = default;
  AgentIslandModel(const AgentIslandModel&) = delete;
  AgentIslandModel& operator=(const AgentIslandModel&) = delete;

  // Fires before any published value changes. Declared first: the values refer to it.
  Signal<> objectWillChange;

  Published<AgentIslandDisplayState> state{AgentIslandDisplayState::empty(), objectWillChange};
  Published<double> carrierWidth{680, objectWillChange};
  Published<std::optional<double>> preferredContentWidth{std::nullopt, objectWillChange};
  Published<double> notchBaselineHeight{24, objectWillChange};
  Published<AgentIslandScreenMetrics> screenMetrics{AgentIslandScreenMetrics::fallback(), objectWillChange};
  Published<bool> hardwareNotchLayoutEnabled{false, objectWillChange};
  Published<bool> mascotAnimationsActive{false, objectWillChange};
  Published<std::int64_t> mascotAnimationEpoch{0, objectWillChange};
  Published<bool> locallyHovered{false, objectWillChange};
  Published<bool> layoutDragActive{false, objectWillChange};
  Published<bool> layoutSnapAnimating{false, objectWillChange};
  Published<std::optional<std::string>> layoutDragMode{std::nullopt, objectWillChange};

  // The current session of `state`; null when it has no sessions.
  const AgentIslandSession* currentSession() const { return state.get().currentSession(); }
};

}  // namespace notchbar
