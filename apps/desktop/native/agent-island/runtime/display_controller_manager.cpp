#include "apps/desktop/native/agent-island/runtime/display_controller_manager.h"

#include <algorithm>

namespace notchbar {

void AgentIslandDisplayControllerManager::apply(ApplyUpdate& update) {
  const auto& frames = update.frames;
  auto& statesByDisplayId = update.statesByDisplayId;
  // Every update passes here: the lists below keep their room from one update to the next.
  auto& named = namedScratch_;
  named.clear();
  for (const auto& frame : frames) named.push_back(frame.displayId);
  std::sort(named.begin(), named.end());

  // Retire every display the update leaves out before any other display is touched.
  for (auto it = controllers_.begin(); it != controllers_.end();) {
    if (std::binary_search(named.begin(), named.end(), it->first)) {
      ++it;
      continue;
    }
    auto retired = std::move(it->second);
    it = controllers_.erase(it);
    retired->close();
  }

  auto& chosen = chosenScratch_;
  chosen.clear();
  for (const auto& frame : frames) {
    AgentIslandDisplayState* one = &update.state;
    if (statesByDisplayId) {
      // Keys are compared as text with the plain decimal form: "02" never names display 2.
      if (auto it = statesByDisplayId->find(std::to_string(frame.displayId)); it != statesByDisplayId->end()) {
        one = &it->second;
      }
    }
    chosen.push_back(one);
  }

  const auto screens = screens_();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const bool takenLater = std::find(chosen.begin() + static_cast<std::ptrdiff_t>(i) + 1, chosen.end(), chosen[i]) !=
                            chosen.end();
    auto& controller = controllerFor(frames[i].displayId);
    if (takenLater) {
      controller.apply(AgentIslandDisplayState(*chosen[i]), frames[i], screens);
    } else {
      *chosen[i] = controller.apply(std::move(*chosen[i]), frames[i], screens);
    }
  }
}

void AgentIslandDisplayControllerManager::closeAll() {
  for (auto& [id, controller] : controllers_) controller->close();
  controllers_.clear();
}

bool AgentIslandDisplayControllerManager::containsAnyPanel(platform::Point screenPoint) const {
  for (const auto& [id, controller] : controllers_) {
    if (controller->contains(screenPoint)) return true;
  }
  return false;
}

const AgentIslandController* AgentIslandDisplayControllerManager::controller(std::int64_t displayId) const {
  auto it = controllers_.find(displayId);
  return it == controllers_.end() ? nullptr : it->second.get();
}

std::vector<std::int64_t> AgentIslandDisplayControllerManager::displayIds() const {
  std::vector<std::int64_t> ids;
  for (const auto& [id, controller] : controllers_) ids.push_back(id);
  return ids;
}

AgentIslandController& AgentIslandDisplayControllerManager::controllerFor(std::int64_t displayId) {
  auto& slot = controllers_[displayId];
  if (!slot) {
    AgentIslandController::Options options = options_;
    // The controllers end before the manager does.
    options.containsAnyPanel = [this](platform::Point p) { return containsAnyPanel(p); };
    options.readScreens = screens_;
    slot = std::make_unique<AgentIslandController>([emit = emit_, displayId](base::Json event) {
      event["displayId"] = displayId;
      emit(std::move(event));
    }, std::move(options));
  }
  return *slot;
}

}  // namespace notchbar
