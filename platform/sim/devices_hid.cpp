// The HID manager on the simulated desktop: the devices facet's HID devices, and their input
// reports delivered on the thread a manager is scheduled on.

#include "platform/hid.h"
#include "platform/sim/devices_facet.h"

namespace platform::sim {

void ThreadRunLoop::post(Block work) {
  std::lock_guard guard(mutex_);
  pending_.push_back(std::move(work));
  changed_.notify_all();
}

bool ThreadRunLoop::runOne(MonoTime deadline) {
  std::unique_lock lock(mutex_);
  if (!waitOnClock(changed_, lock, deadline, [&] { return !pending_.empty(); })) return false;
  Block work = std::move(pending_.front());
  pending_.pop_front();
  lock.unlock();
  work();
  return true;
}

std::shared_ptr<ThreadRunLoop> currentThreadRunLoop() {
  thread_local const auto loop = std::make_shared<ThreadRunLoop>();
  return loop;
}

namespace {

bool matches(const base::Json& properties, const std::optional<std::vector<hid::Matching>>& matchings) {
  if (!matchings) return true;
  for (const auto& matching : *matchings) {
    bool all = true;
    for (const auto& [key, value] : matching) {
      const auto it = properties.find(key);
      all = all && it != properties.end() && it->is_number_integer() && it->get<std::int64_t>() == value;
    }
    if (all) return true;
  }
  return false;
}

// A device as one manager hands it out; it refers to one connection of the device.
class SimHidDevice final : public hid::Device {
 public:
  SimHidDevice(std::weak_ptr<HidManagerState> manager, std::string id, std::uint64_t generation)
      : manager_(std::move(manager)), id_(std::move(id)), generation_(generation) {}

  std::optional<base::Json> property(std::string_view key) const override {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    const DeviceModel* device = desktop.facet<DevicesFacet>().findDeviceByGeneration(id_, generation_);
    if (!device || !device->hid || !device->hid->contains(key)) return std::nullopt;
    return device->hid->at(std::string(key));
  }

  void registerInputReportCallback(std::span<std::uint8_t> buffer, hid::InputReportCallback callback) override {
    auto guard = Desktop::instance().lock();
    const auto manager = manager_.lock();
    if (!manager || !manager->open) return;
    auto registration = std::make_shared<HidRegistration>();
    registration->deviceId = id_;
    registration->generation = generation_;
    registration->buffer = buffer;
    registration->callback = std::move(callback);
    manager->registrations.push_back(std::move(registration));
  }

 private:
  std::weak_ptr<HidManagerState> manager_;
  std::string id_;
  std::uint64_t generation_;
};

class SimHidManager final : public hid::Manager {
 public:
  SimHidManager() : state_(std::make_shared<HidManagerState>()) {}
  ~SimHidManager() override { SimHidManager::close(); }

  void setDeviceMatching(const hid::Matching& matching) override {
    auto guard = Desktop::instance().lock();
    state_->matchings = std::vector<hid::Matching>{matching};
  }

  void setDeviceMatchingMultiple(const std::vector<hid::Matching>& matchings) override {
    auto guard = Desktop::instance().lock();
    state_->matchings = matchings;
  }

  bool open() override {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    if (!state_->open) {
      state_->open = true;
      desktop.facet<DevicesFacet>().addHidManager(state_);
    }
    return true;
  }

  std::optional<std::vector<hid::DeviceRef>> copyDevices() override {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    if (!state_->open) return std::nullopt;
    std::vector<hid::DeviceRef> found;
    for (const auto& device : desktop.facet<DevicesFacet>().devices()) {
      if (device.hid && matches(*device.hid, state_->matchings)) {
        found.push_back(std::make_shared<SimHidDevice>(state_, device.id, device.generation));
      }
    }
    if (found.empty()) return std::nullopt;
    return found;
  }

  void scheduleWithCurrentThread() override {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    state_->runLoop = currentThreadRunLoop();
    // From here on a report reaches the callbacks registered so far: a test waits for this
    // before it sends one, as nothing earlier would have been heard.
    base::Json devices = base::Json::array();
    for (const auto& registration : state_->registrations) devices.push_back(registration->deviceId);
    desktop.log("hid-scheduled", {{"devices", std::move(devices)}});
  }

  void unscheduleFromCurrentThread() override {
    auto guard = Desktop::instance().lock();
    if (state_->runLoop.lock() == currentThreadRunLoop()) state_->runLoop.reset();
  }

  void close() override {
    auto guard = Desktop::instance().lock();
    state_->open = false;
    for (auto& registration : state_->registrations) registration->active = false;
    state_->registrations.clear();
  }

 private:
  std::shared_ptr<HidManagerState> state_;
};

}  // namespace
}  // namespace platform::sim

namespace platform::hid {

std::unique_ptr<Manager> createManager() { return std::make_unique<sim::SimHidManager>(); }

bool runCurrentThreadFor(Duration limit) {
  return sim::currentThreadRunLoop()->runOne(sim::Scheduler::instance().now() + limit);
}

}  // namespace platform::hid
