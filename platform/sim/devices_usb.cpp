// USB devices on the simulated desktop: the devices facet's USB parts, found through the
// registry, opened, and written and read through their pipes. Transfers wait on the platform
// clock for their time-outs.

#include <algorithm>

#include "base/hex.h"
#include "platform/sim/devices_facet.h"
#include "platform/usb.h"

namespace platform::sim {
namespace {

using usb::IoReturn;

MonoTime transferDeadline(std::uint32_t noDataTimeoutMs, std::uint32_t completionTimeoutMs) {
  std::uint32_t limit = 0;
  for (const auto t : {noDataTimeoutMs, completionTimeoutMs}) {
    if (t != 0) limit = limit == 0 ? t : std::min(limit, t);
  }
  if (limit == 0) return MonoTime::max();
  return Scheduler::instance().now() + std::chrono::milliseconds(limit);
}

class SimUsbInterface final : public usb::Interface {
 public:
  SimUsbInterface(std::uint64_t registryId, std::string deviceId, const UsbInterfaceModel& model)
      : registryId_(registryId), deviceId_(std::move(deviceId)), number_(model.number), endpoints_(model.endpoints) {}
  ~SimUsbInterface() override { SimUsbInterface::close(); }

  std::uint8_t interfaceNumber() const override { return number_; }
  std::uint8_t numEndpoints() const override { return static_cast<std::uint8_t>(endpoints_.size()); }

  IoReturn open() override {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    const auto at = desktop.facet<DevicesFacet>().findUsbService(registryId_);
    if (!at.iface) return usb::kIoReturnNoDevice;
    if (open_) return usb::kIoReturnSuccess;
    if (at.iface->open) return usb::kIoReturnExclusiveAccess;
    at.iface->open = true;
    open_ = true;
    desktop.log("usb-open", {{"device", deviceId_}, {"interface", number_}});
    return usb::kIoReturnSuccess;
  }

  IoReturn close() override {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    if (!open_) return usb::kIoReturnNotOpen;
    open_ = false;
    if (const auto at = desktop.facet<DevicesFacet>().findUsbService(registryId_); at.iface) {
      at.iface->open = false;
      desktop.log("usb-close", {{"device", deviceId_}, {"interface", number_}});
    }
    return usb::kIoReturnSuccess;
  }

  IoReturn pipeProperties(std::uint8_t pipeRef, usb::PipeProperties& out) const override {
    if (pipeRef == 0 || pipeRef > endpoints_.size()) return usb::kIoReturnBadArgument;
    const auto& e = endpoints_[pipeRef - 1];
    out = usb::PipeProperties{e.direction, pipeRef, e.type, e.maxPacketSize, 0};
    return usb::kIoReturnSuccess;
  }

  IoReturn readPipe(std::uint8_t pipeRef, std::span<std::uint8_t> buffer, std::uint32_t& size, std::uint32_t noDataTimeoutMs,
                    std::uint32_t completionTimeoutMs) override {
    size = 0;
    return transfer(
        pipeRef, usb::Direction::in, noDataTimeoutMs, completionTimeoutMs,
        [](const UsbModel& device, const UsbInterfaceModel& iface) { return device.answers && !iface.pending.empty(); },
        [&](DeviceModel&, UsbInterfaceModel& iface) {
          const auto packet = std::move(iface.pending.front());
          iface.pending.pop_front();
          const std::size_t length = std::min(packet.size(), buffer.size());
          std::copy_n(packet.begin(), length, buffer.begin());
          size = static_cast<std::uint32_t>(length);
        });
  }

  IoReturn writePipe(std::uint8_t pipeRef, std::span<const std::uint8_t> bytes, std::uint32_t noDataTimeoutMs,
                     std::uint32_t completionTimeoutMs) override {
    auto& desktop = Desktop::instance();
    const auto status = transfer(
        pipeRef, usb::Direction::out, noDataTimeoutMs, completionTimeoutMs,
        [](const UsbModel& device, const UsbInterfaceModel&) { return device.answers; },
        [&](DeviceModel& device, UsbInterfaceModel& iface) {
          desktop.log("usb-write", {{"device", deviceId_}, {"interface", number_}, {"bytes", base::hexEncode(bytes)}});
          if (device.usb->reply) {
            iface.pending.push_back(*device.usb->reply);
            desktop.facet<DevicesFacet>().changed().notify_all();
          }
        });
    if (status == usb::kIoUsbTransactionTimeout) {
      desktop.log("usb-write-timeout", {{"device", deviceId_}, {"interface", number_}, {"bytes", base::hexEncode(bytes)}});
    }
    return status;
  }

 private:
  // One transfer on the pipe: waits until the device can do it (`canComplete`), goes, or the
  // time-out passes; `complete` then does it with the world lock held.
  template <class CanComplete, class Complete>
  IoReturn transfer(std::uint8_t pipeRef, usb::Direction direction, std::uint32_t noDataTimeoutMs,
                    std::uint32_t completionTimeoutMs, CanComplete canComplete, Complete complete) {
    auto& desktop = Desktop::instance();
    auto& facet = desktop.facet<DevicesFacet>();
    auto lock = desktop.lock();
    if (!open_) return usb::kIoReturnNotOpen;
    if (pipeRef == 0 || pipeRef > endpoints_.size() || endpoints_[pipeRef - 1].direction != direction) {
      return usb::kIoReturnBadArgument;
    }
    const MonoTime deadline = transferDeadline(noDataTimeoutMs, completionTimeoutMs);
    waitOnClock(facet.changed(), lock, deadline, [&] {
      const auto at = facet.findUsbService(registryId_);
      return !at.iface || !open_ || canComplete(*at.device->usb, *at.iface);
    });
    if (!open_) return usb::kIoReturnNotOpen;
    const auto at = facet.findUsbService(registryId_);
    if (!at.iface) return usb::kIoReturnNoDevice;
    if (!canComplete(*at.device->usb, *at.iface)) return usb::kIoUsbTransactionTimeout;
    complete(*at.device, *at.iface);
    return usb::kIoReturnSuccess;
  }

  const std::uint64_t registryId_;
  const std::string deviceId_;
  const std::uint8_t number_;
  const std::vector<UsbEndpointModel> endpoints_;
  bool open_ = false;  // under the world lock
};

class SimUsbDevice final : public usb::Device {
 public:
  explicit SimUsbDevice(std::uint64_t registryId) : registryId_(registryId) {}
  ~SimUsbDevice() override { SimUsbDevice::close(); }

  IoReturn openSeize() override { return openDevice(true); }
  IoReturn open() override { return openDevice(false); }

  IoReturn close() override {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    if (!open_) return usb::kIoReturnNotOpen;
    open_ = false;
    if (const auto at = desktop.facet<DevicesFacet>().findUsbService(registryId_); at.device) {
      auto& model = *at.device->usb;
      --model.openCount;
      if (seized_) model.seized = false;
    }
    seized_ = false;
    return usb::kIoReturnSuccess;
  }

  std::optional<std::vector<usb::Service>> createInterfaceIterator(const usb::InterfaceRequest& request) override {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    const auto at = desktop.facet<DevicesFacet>().findUsbService(registryId_);
    if (!at.device) return std::nullopt;
    // Every interface has one alternate setting, numbered 0.
    if (request.alternateSetting != usb::kDontCare && request.alternateSetting != 0) return std::vector<usb::Service>{};
    std::vector<usb::Service> services;
    for (const auto& iface : at.device->usb->interfaces) services.push_back({iface.registryId});
    return services;
  }

 private:
  IoReturn openDevice(bool exclusive) {
    auto& desktop = Desktop::instance();
    auto guard = desktop.lock();
    const auto at = desktop.facet<DevicesFacet>().findUsbService(registryId_);
    if (!at.device) return usb::kIoReturnNoDevice;
    if (open_) return usb::kIoReturnSuccess;
    auto& model = *at.device->usb;
    if (model.seized || (exclusive && (!model.seizable || model.openCount > 0))) return usb::kIoReturnExclusiveAccess;
    ++model.openCount;
    model.seized = exclusive;
    seized_ = exclusive;
    open_ = true;
    return usb::kIoReturnSuccess;
  }

  const std::uint64_t registryId_;
  bool open_ = false;
  bool seized_ = false;
};

}  // namespace
}  // namespace platform::sim

namespace platform::usb {

bool serviceClassExists(std::string_view serviceClass) {
  return serviceClass == kHostDeviceClass || serviceClass == kLegacyDeviceClass;
}

std::optional<std::vector<Service>> matchingServices(const DeviceMatching& matching) {
  auto& desktop = sim::Desktop::instance();
  auto guard = desktop.lock();
  if (!serviceClassExists(matching.serviceClass)) return std::nullopt;
  std::vector<Service> services;
  for (const auto& device : desktop.facet<sim::DevicesFacet>().devices()) {
    if (!device.usb) continue;
    const auto& model = *device.usb;
    if (model.serviceClass == matching.serviceClass && model.vendor == matching.idVendor && model.product == matching.idProduct) {
      services.push_back({model.registryId});
    }
  }
  return services;
}

std::unique_ptr<Device> createDeviceInterface(Service service) {
  auto& desktop = sim::Desktop::instance();
  auto guard = desktop.lock();
  const auto at = desktop.facet<sim::DevicesFacet>().findUsbService(service.registryId);
  if (!at.device || at.iface) return nullptr;
  return std::make_unique<sim::SimUsbDevice>(service.registryId);
}

std::unique_ptr<Interface> createInterfaceInterface(Service service) {
  auto& desktop = sim::Desktop::instance();
  auto guard = desktop.lock();
  const auto at = desktop.facet<sim::DevicesFacet>().findUsbService(service.registryId);
  if (!at.iface) return nullptr;
  return std::make_unique<sim::SimUsbInterface>(service.registryId, at.device->id, *at.iface);
}

}  // namespace platform::usb
