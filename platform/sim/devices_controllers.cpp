// The game-controller framework on the simulated desktop: the devices facet's controllers.

#include "platform/game_controllers.h"
#include "platform/sim/devices_facet.h"

namespace platform::sim {

controllers::ControllerInfo SimController::info() const {
  auto guard = Desktop::instance().lock();
  return model_.info;
}

std::optional<controllers::ExtendedGamepadInput> SimController::extendedGamepad() const {
  auto guard = Desktop::instance().lock();
  if (!model_.info.extendedGamepad) return std::nullopt;
  return model_.input;
}

std::optional<bool> SimController::physicalButtonPressed(std::string_view name) const {
  auto guard = Desktop::instance().lock();
  if (name == controllers::kInputButtonHome && model_.hasHome) return model_.homePressed;
  return std::nullopt;
}

void SimController::setValueChangedHandler(Block handler) {
  auto guard = Desktop::instance().lock();
  handler_ = std::move(handler);
}

namespace {

class ConnectionObservation final : public controllers::Observation {
 public:
  explicit ConnectionObservation(std::uint64_t id) : id_(id) {}
  ~ConnectionObservation() override {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    desktop.facet<DevicesFacet>().removeConnectionObserver(id_);
  }

 private:
  std::uint64_t id_;
};

}  // namespace
}  // namespace platform::sim

namespace platform::controllers {

std::vector<ControllerRef> currentControllers() {
  auto& desktop = sim::Desktop::instance();
  auto guard = desktop.lock();
  std::vector<ControllerRef> list;
  for (const auto& device : desktop.facet<sim::DevicesFacet>().devices()) {
    if (device.controller) list.push_back(device.controller);
  }
  return list;
}

void setShouldMonitorBackgroundEvents(bool monitor) {
  auto& desktop = sim::Desktop::instance();
  auto guard = desktop.lock();
  desktop.facet<sim::DevicesFacet>().monitorsBackgroundEvents = monitor;
}

std::unique_ptr<Observation> observeConnections(Block onConnect, Block onDisconnect) {
  auto& desktop = sim::Desktop::instance();
  auto guard = desktop.lock();
  const auto id = desktop.facet<sim::DevicesFacet>().addConnectionObserver(std::move(onConnect), std::move(onDisconnect));
  return std::make_unique<sim::ConnectionObservation>(id);
}

}  // namespace platform::controllers
