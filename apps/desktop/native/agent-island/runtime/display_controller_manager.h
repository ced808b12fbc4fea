#pragma once
// One island controller per display the host names that a screen has, created on first mention
// and closed when an update leaves the display out. A screen shows one island at most.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "apps/desktop/native/agent-island/runtime/island_controller.h"
#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"

namespace notchbar {

class AgentIslandDisplayControllerManager {
 public:
  using ScreenSource = std::function<ScreenReading()>;

  // `emit` writes an event line; `screens` reads the screens afresh; every controller gets
  // `options`.
  AgentIslandDisplayControllerManager(EventSink emit, ScreenSource screens, AgentIslandController::Options options = {})
      : emit_(std::move(emit)), screens_(std::move(screens)), options_(options) {}

  // Each display's controller keeps its state as its own value: a state is handed on whole
  // to the last display that takes it and copied only for the displays before. The update's
  // states are taken from `update`, and what they replaced is left there in their place, for
  // the caller to free where it chooses.
  void apply(ApplyUpdate& update);
  void closeAll();
  // Each island lets go of what its views' host keeps for views that are gone.
  void giveBackMemory();
  // Whether any island's views are on their way somewhere.
  bool viewsMoving() const;

  // Whether a point of the screens' space lies on the island of any display.
  bool containsAnyPanel(platform::Point screenPoint) const;

  // The controller of a display; null when the host does not name it now.
  const AgentIslandController* controller(std::int64_t displayId) const;
  std::vector<std::int64_t> displayIds() const;

 private:
  AgentIslandController& controllerFor(std::int64_t displayId);

  EventSink emit_;
  ScreenSource screens_;
  AgentIslandController::Options options_;
  std::map<std::int64_t, std::unique_ptr<AgentIslandController>> controllers_;
  std::vector<std::optional<MatchedScreen>> matchedScratch_;
  std::vector<std::optional<std::size_t>> bestScratch_;
  std::vector<std::size_t> shownScratch_;
  std::vector<std::int64_t> namedScratch_;
  std::vector<AgentIslandDisplayState*> chosenScratch_;
};

}  // namespace notchbar
