#pragma once
// The observable state of one display's island panel, and the scene worked out from it. Its
// controller writes all of it; the root view observes only the scene. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "apps/desktop/native/agent-island/scene/island_scene.h"
#include "ui/observable.h"

namespace notchbar {

class AgentIslandModel {
 public:
  AgentIslandModel() = default;
  AgentIslandModel(const AgentIslandModel&) = delete;
  AgentIslandModel& operator=(const AgentIslandModel&) = delete;

  // Fires once any published value has changed. Declared first: the values refer to it.
  ui::Signal<> objectChanged;

  ui::Published<AgentIslandDisplayState> state{AgentIslandDisplayState::empty(), objectChanged};
  ui::Published<double> carrierWidth{680, objectChanged};
  ui::Published<std::optional<double>> preferredContentWidth{std::nullopt, objectChanged};
  ui::Published<double> notchBaselineHeight{24, objectChanged};
  ui::Published<AgentIslandScreenMetrics> screenMetrics{AgentIslandScreenMetrics::fallback(), objectChanged};
  ui::Published<bool> hardwareNotchLayoutEnabled{false, objectChanged};
  ui::Published<bool> mascotAnimationsActive{false, objectChanged};
  ui::Published<std::int64_t> mascotAnimationEpoch{0, objectChanged};
  ui::Published<bool> locallyHovered{false, objectChanged};
  ui::Published<bool> layoutDragActive{false, objectChanged};
  ui::Published<bool> layoutSnapAnimating{false, objectChanged};
  ui::Published<std::optional<std::string>> layoutDragMode{std::nullopt, objectChanged};
  // What the views draw: the island as the values above describe it.
  ui::Published<IslandScene> scene{IslandScene{}, objectChanged};

  // The current session of `state`; null when it has no sessions.
  const AgentIslandSession* currentSession() const { return state.get().currentSession(); }
};

}  // namespace notchbar
