#include "apps/desktop/native/agent-island/runtime/display_controller_manager.h"

#include <algorithm>

namespace notchbar {

void AgentIslandDisplayControllerManager::apply(ApplyUpdate& update) {
  const auto& frames = update.frames;
  auto& statesByDisplayId = update.statesByDisplayId;
  const auto screens = screens_();
  // Every update passes here: the lists below keep their room from one update to the next.
  // A frame that no screen answers to (by number, bounds or size) shows no island, and a screen
  // shows one island at most: a host that names displays at random makes no panel for each.
  // The island of a screen is that of the frame naming it surest (by number, then bounds, then
  // size), the earliest of those that name it alike; that display's other frames on the screen
  // go to its island too, and every other frame on the screen shows nothing.
  auto& matched = matchedScratch_;
  matched.clear();
  auto& best = bestScratch_;
  best.assign(screens.configuration.screens.size(), std::nullopt);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto match = screenNamedByFrame(screens.configuration, frames[i]);
    matched.push_back(match);
    if (!match) continue;
    auto& winner = best[match->index];
    if (!winner || match->by < matched[*winner]->by) winner = i;
  }
  auto& shown = shownScratch_;
  shown.clear();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (matched[i] && frames[*best[matched[i]->index]].displayId == frames[i].displayId) shown.push_back(i);
  }
  auto& named = namedScratch_;
  named.clear();
  for (const std::size_t i : shown) named.push_back(frames[i].displayId);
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
  for (const std::size_t i : shown) {
    AgentIslandDisplayState* one = &update.state;
    if (statesByDisplayId) {
      // Keys are compared as text with the plain decimal form: "02" never names display 2.
      if (auto it = statesByDisplayId->find(std::to_string(frames[i].displayId)); it != statesByDisplayId->end()) {
        one = &it->second;
      }
    }
    chosen.push_back(one);
  }

  for (std::size_t k = 0; k < shown.size(); ++k) {
    const auto& frame = frames[shown[k]];
    const bool takenLater = std::find(chosen.begin() + static_cast<std::ptrdiff_t>(k) + 1, chosen.end(), chosen[k]) !=
                            chosen.end();
    auto& controller = controllerFor(frame.displayId);
    if (takenLater) {
      controller.apply(AgentIslandDisplayState(*chosen[k]), frame, screens);
    } else {
      *chosen[k] = controller.apply(std::move(*chosen[k]), frame, screens);
    }
  }
}

void AgentIslandDisplayControllerManager::closeAll() {
  for (auto& [id, controller] : controllers_) controller->close();
  controllers_.clear();
}

void AgentIslandDisplayControllerManager::giveBackMemory() {
  for (auto& [id, controller] : controllers_) controller->giveBackMemory();
}

bool AgentIslandDisplayControllerManager::viewsMoving() const {
  for (const auto& [id, controller] : controllers_) {
    if (controller->viewsMoving()) return true;
  }
  return false;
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
