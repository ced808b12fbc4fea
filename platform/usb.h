#pragma once
// USB devices as the system's USB user-client interfaces present them: find device services
// by class, vendor and product; open a device (exclusively or shared); iterate its interfaces;
// open an interface, read its pipes' properties, and write and read its pipes with time-outs.
//
// Statuses are the system's numeric return codes. Handles are released when destroyed; an
// interface or device that is still open is closed first.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::usb {

using IoReturn = std::uint32_t;
inline constexpr IoReturn kIoReturnSuccess = 0;
inline constexpr IoReturn kIoReturnError = 0xE00002BC;
inline constexpr IoReturn kIoReturnNoDevice = 0xE00002C0;
inline constexpr IoReturn kIoReturnBadArgument = 0xE00002C2;
inline constexpr IoReturn kIoReturnExclusiveAccess = 0xE00002C5;
inline constexpr IoReturn kIoReturnNotOpen = 0xE00002CD;
// A transfer that did not complete within its time-out.
inline constexpr IoReturn kIoUsbTransactionTimeout = 0xE0004051;

// Service classes of USB devices in the registry, newer first.
inline constexpr std::string_view kHostDeviceClass = "IOUSBHostDevice";
inline constexpr std::string_view kLegacyDeviceClass = "IOUSBDevice";

// Interface iteration: any class, subclass, protocol or alternate setting.
inline constexpr std::uint16_t kDontCare = 0xFFFF;

enum class TransferType : std::uint8_t { control = 0, isochronous = 1, bulk = 2, interrupt = 3 };
enum class Direction : std::uint8_t { out = 0, in = 1, none = 2, any = 3 };

struct PipeProperties {
  Direction direction = Direction::none;
  std::uint8_t number = 0;
  TransferType transferType = TransferType::control;
  std::uint16_t maxPacketSize = 0;
  std::uint8_t interval = 0;
};

// An entry of the device registry (a device or an interface of one).
struct Service {
  std::uint64_t registryId = 0;
};

struct DeviceMatching {
  std::string serviceClass;
  std::int32_t idVendor = 0;
  std::int32_t idProduct = 0;
};

struct InterfaceRequest {
  std::uint16_t interfaceClass = kDontCare;
  std::uint16_t interfaceSubClass = kDontCare;
  std::uint16_t interfaceProtocol = kDontCare;
  std::uint16_t alternateSetting = kDontCare;
};

// Whether the registry has the service class at all (a matching dictionary can be made).
bool serviceClassExists(std::string_view serviceClass);
// The matching services in the registry's order; none when the lookup fails.
std::optional<std::vector<Service>> matchingServices(const DeviceMatching& matching);

class Interface {
 public:
  virtual ~Interface() = default;
  virtual std::uint8_t interfaceNumber() const = 0;
  virtual IoReturn open() = 0;
  virtual IoReturn close() = 0;
  virtual std::uint8_t numEndpoints() const = 0;
  // Pipe references run from 1 to numEndpoints(); 0 is the default control pipe.
  virtual IoReturn pipeProperties(std::uint8_t pipeRef, PipeProperties& out) const = 0;
  // Reads one transfer into `buffer`; `size` gets the bytes read. Ends with
  // kIoUsbTransactionTimeout when no data came within `noDataTimeoutMs` or the transfer did not
  // complete within `completionTimeoutMs` (both on the platform clock).
  virtual IoReturn readPipe(std::uint8_t pipeRef, std::span<std::uint8_t> buffer, std::uint32_t& size,
                            std::uint32_t noDataTimeoutMs, std::uint32_t completionTimeoutMs) = 0;
  // Writes one transfer, bounded the same way.
  virtual IoReturn writePipe(std::uint8_t pipeRef, std::span<const std::uint8_t> bytes,
                             std::uint32_t noDataTimeoutMs, std::uint32_t completionTimeoutMs) = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  virtual IoReturn openSeize() = 0;  // exclusive
  virtual IoReturn open() = 0;
  virtual IoReturn close() = 0;
  // The device's interfaces that fit the request; none on failure.
  virtual std::optional<std::vector<Service>> createInterfaceIterator(const InterfaceRequest& request) = 0;
};

// The user-client interfaces of a service; null when the service is gone or is not of that
// kind.
std::unique_ptr<Device> createDeviceInterface(Service service);
std::unique_ptr<Interface> createInterfaceInterface(Service service);

}  // namespace platform::usb
