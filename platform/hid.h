#pragma once
// HID devices through a HID manager: match devices by their properties, open the manager,
// copy its device set, read device properties, and receive a device's input reports on the
// thread the manager is scheduled on, inside that thread's bounded run-loop slices.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json.h"
#include "platform/clock.h"

namespace platform::hid {

// Property keys.
inline constexpr std::string_view kVendorIdKey = "VendorID";
inline constexpr std::string_view kProductIdKey = "ProductID";
inline constexpr std::string_view kProductKey = "Product";
inline constexpr std::string_view kManufacturerKey = "Manufacturer";
inline constexpr std::string_view kTransportKey = "Transport";

// One matching dictionary: a device matches when each listed property equals its number.
using Matching = std::map<std::string, std::int64_t, std::less<>>;

// Called with the report identifier and the report as it stands in the registered buffer
// (cut to the buffer's size).
using InputReportCallback = std::function<void(std::uint32_t reportId, std::span<const std::uint8_t> report)>;

class Device {
 public:
  virtual ~Device() = default;
  // A property as the device has it, of whatever kind; none when it has no such property.
  virtual std::optional<base::Json> property(std::string_view key) const = 0;
  // Reports are copied into `buffer` (which must outlive the registration, as must the
  // device's manager) and handed to `callback` on the thread the manager is scheduled on.
  virtual void registerInputReportCallback(std::span<std::uint8_t> buffer, InputReportCallback callback) = 0;
};

using DeviceRef = std::shared_ptr<Device>;

class Manager {
 public:
  virtual ~Manager() = default;
  virtual void setDeviceMatching(const Matching& matching) = 0;
  // Devices that match any of the dictionaries.
  virtual void setDeviceMatchingMultiple(const std::vector<Matching>& matchings) = 0;
  virtual bool open() = 0;
  // The matching devices; none when the manager is not open or nothing matches.
  virtual std::optional<std::vector<DeviceRef>> copyDevices() = 0;
  // Input reports of this manager's devices are delivered on the calling thread, inside
  // runCurrentThreadFor, until unscheduled.
  virtual void scheduleWithCurrentThread() = 0;
  virtual void unscheduleFromCurrentThread() = 0;
  // Ends every registration of its devices; the manager may be opened again.
  virtual void close() = 0;
};

// None when the system cannot make a manager.
std::unique_ptr<Manager> createManager();

// Runs the calling thread's run loop for at most `limit` on the platform clock, returning as
// soon as one input report has been handled. Returns whether one was.
bool runCurrentThreadFor(Duration limit);

}  // namespace platform::hid
