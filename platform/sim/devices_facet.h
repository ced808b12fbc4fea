#pragma once
// The devices facet: physical input devices plugged into the simulated machine. A device may
// show itself as a game controller of the framework, as a HID device (its properties, its
// input reports) and as a USB device (interfaces, pipes, transfers). Documented in
// docs/simulated-desktop/devices.md.
//
// The platform implementations (devices_controllers.cpp, devices_hid.cpp, devices_usb.cpp) reach
// the model through this header.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_controllers.h"
#include "platform/hid.h"
#include "platform/sim/clock_wait.h"
#include "platform/sim/desktop.h"
#include "platform/usb.h"

namespace platform::sim {

class SimController;

// What the framework says about a controller and its elements' values.
struct ControllerModel {
  controllers::ControllerInfo info;
  controllers::ExtendedGamepadInput input;
  bool hasHome = true;
  bool homePressed = false;
};

struct UsbEndpointModel {
  usb::Direction direction = usb::Direction::in;
  usb::TransferType type = usb::TransferType::bulk;
  std::uint16_t maxPacketSize = 64;
};

struct UsbInterfaceModel {
  std::uint8_t number = 0;
  std::vector<UsbEndpointModel> endpoints;
  std::uint64_t registryId = 0;
  bool open = false;
  std::deque<std::vector<std::uint8_t>> pending;  // transfers waiting on its IN pipes
};

struct UsbModel {
  std::string serviceClass{usb::kHostDeviceClass};
  std::int32_t vendor = 0;
  std::int32_t product = 0;
  bool seizable = true;  // false: another owner holds it, so only a shared open succeeds
  bool answers = true;   // false: transfers never complete; only their time-outs end them
  std::optional<std::vector<std::uint8_t>> reply;  // queued on the IN pipe after each write
  std::vector<UsbInterfaceModel> interfaces;
  std::uint64_t registryId = 0;
  int openCount = 0;
  bool seized = false;
};

struct DeviceModel {
  std::string id;
  std::uint64_t generation = 0;  // a new one for each connection
  std::shared_ptr<SimController> controller;  // while the framework lists it
  std::optional<base::Json> hid;              // its HID properties
  std::optional<UsbModel> usb;
};

// A thread's run loop, as far as HID reports need one: the blocks (reports) waiting for the
// thread that its managers are scheduled on.
class ThreadRunLoop {
 public:
  void post(Block work);
  // Runs one posted block, waiting at most until `deadline`; whether one ran.
  bool runOne(MonoTime deadline);

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<Block> pending_;
};
std::shared_ptr<ThreadRunLoop> currentThreadRunLoop();

// One input-report registration of a HID manager's device.
struct HidRegistration {
  std::string deviceId;
  std::uint64_t generation = 0;
  std::span<std::uint8_t> buffer;
  hid::InputReportCallback callback;
  bool active = true;  // under the world lock
};

// The side of a HID manager that the facet reaches when a report arrives.
struct HidManagerState {
  std::optional<std::vector<hid::Matching>> matchings;  // none: every device matches
  bool open = false;
  std::weak_ptr<ThreadRunLoop> runLoop;
  std::vector<std::shared_ptr<HidRegistration>> registrations;
};

class DevicesFacet final : public Facet {
 public:
  std::string_view name() const override { return "devices"; }
  base::Json defaultScenario() const override;
  std::optional<std::string> load(const base::Json& section) override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;
  std::vector<std::string> commands() const override { return {"connect", "disconnect", "unplug", "input"}; }
  base::Json command(std::string_view cmd, const base::Json& request) override;

  // With the world lock held.
  const std::vector<DeviceModel>& devices() const { return devices_; }
  std::vector<DeviceModel>& devices() { return devices_; }
  DeviceModel* findDevice(std::string_view id);
  DeviceModel* findDeviceByGeneration(std::string_view id, std::uint64_t generation);
  // Transfers and reports wait on this; every change of a device notifies it.
  std::condition_variable_any& changed() { return changed_; }

  // Game controllers.
  bool monitorsBackgroundEvents = false;
  std::uint64_t addConnectionObserver(Block onConnect, Block onDisconnect);
  void removeConnectionObserver(std::uint64_t id);

  // HID managers.
  void addHidManager(const std::shared_ptr<HidManagerState>& manager);

  // USB: the device and interface behind a registry entry.
  struct UsbLocation {
    DeviceModel* device = nullptr;
    UsbInterfaceModel* iface = nullptr;  // null for the device's own entry
  };
  UsbLocation findUsbService(std::uint64_t registryId);
  std::uint64_t nextRegistryId() { return ++lastRegistryId_; }

 private:
  std::optional<std::string> connect(const base::Json& description);
  std::optional<std::string> disconnectController(const std::string& id);
  std::optional<std::string> unplug(const std::string& id);
  std::optional<std::string> input(const base::Json& request);
  std::optional<std::string> applySet(const base::Json& request);
  void notifyConnections(bool connected);
  void deliverReport(const DeviceModel& device, std::uint32_t reportId, std::vector<std::uint8_t> report);

  std::vector<DeviceModel> devices_;
  std::uint64_t lastGeneration_ = 0;
  std::uint64_t lastRegistryId_ = 0x100000000;
  std::map<std::uint64_t, std::pair<Block, Block>> connectionObservers_;
  std::uint64_t lastObserverId_ = 0;
  std::vector<std::weak_ptr<HidManagerState>> hidManagers_;
  std::condition_variable_any changed_;
};

// The facet's controller object: the same object while the controller stays connected.
class SimController final : public controllers::GameController {
 public:
  explicit SimController(ControllerModel model) : model_(std::move(model)) {}
  controllers::ControllerInfo info() const override;
  std::optional<controllers::ExtendedGamepadInput> extendedGamepad() const override;
  std::optional<bool> physicalButtonPressed(std::string_view name) const override;
  void setValueChangedHandler(Block handler) override;

  // With the world lock held.
  ControllerModel& model() { return model_; }
  const ControllerModel& model() const { return model_; }
  const Block& valueChangedHandler() const { return handler_; }

 private:
  ControllerModel model_;
  Block handler_;
};

}  // namespace platform::sim
