#include "apps/desktop/native/padbridge/switch2_usb.h"

#include <array>
#include <memory>
#include <system_error>

#include "apps/desktop/native/padbridge/switch2_protocol.h"
#include "platform/clock.h"
#include "platform/hid.h"
#include "platform/usb.h"

namespace padbridge {
namespace {

constexpr std::uint32_t kPollReadTimeoutMs = 20;
constexpr std::uint32_t kInitReplyTimeoutMs = 200;
// Bulk writes get a bound of their own: a controller that stops taking data must not hold the
// polling thread (and a shutdown that waits for it) forever.
constexpr std::uint32_t kWriteTimeoutMs = 200;
constexpr platform::Duration kRetryPause = std::chrono::milliseconds(500);
constexpr platform::Duration kRunLoopSlice = std::chrono::milliseconds(20);
constexpr std::size_t kHidBufferSize = 128;

}  // namespace

// What the polling thread holds open: the vendor interface with its two bulk pipes and the HID
// manager of the controller. Used on the polling thread only; closes what it holds when it goes.
class Switch2PollSession {
 public:
  explicit Switch2PollSession(Switch2UsbDriver& driver) : driver_(driver) {}
  Switch2PollSession(const Switch2PollSession&) = delete;
  Switch2PollSession& operator=(const Switch2PollSession&) = delete;
  ~Switch2PollSession() { closeInterface(); }

  void run() {
    std::array<std::uint8_t, switch2::kPacketSize> buffer{};
    while (!driver_.stopRequested()) {
      if (!iface_) {
        if (openDevice() && sendInit()) {
          openHid();  // without HID reports the bulk reads still feed the state
        } else {
          closeInterface();
          driver_.markAbsent();
          platform::sleepFor(kRetryPause);
          continue;
        }
      }
      const int received = receiveBulk(buffer, kPollReadTimeoutMs);
      if (received < 0) {
        closeInterface();
        driver_.markAbsent();
        continue;
      }
      if (received >= static_cast<int>(switch2::kMinPacketLength)) {
        parse({buffer.data(), static_cast<std::size_t>(received)});
      }
      platform::hid::runCurrentThreadFor(kRunLoopSlice);
    }
    closeInterface();
    driver_.markAbsent();
  }

 private:
  void parse(std::span<const std::uint8_t> packet) {
    if (auto state = switch2::parsePacket(packet)) driver_.publish(*state);
  }

  bool openDevice() {
    namespace usb = platform::usb;
    closeInterface();
    std::string serviceClass;
    if (usb::serviceClassExists(usb::kHostDeviceClass)) {
      serviceClass = usb::kHostDeviceClass;
    } else if (usb::serviceClassExists(usb::kLegacyDeviceClass)) {
      serviceClass = usb::kLegacyDeviceClass;
    } else {
      return false;
    }
    const auto services = usb::matchingServices({serviceClass, switch2::kVendorId, switch2::kProductId});
    if (!services) return false;
    for (const auto service : *services) {
      auto device = usb::createDeviceInterface(service);
      if (!device) continue;
      if (device->openSeize() != usb::kIoReturnSuccess && device->open() != usb::kIoReturnSuccess) continue;
      const auto interfaces = device->createInterfaceIterator(usb::InterfaceRequest{});
      device.reset();  // the interfaces stay usable without the device handle
      if (!interfaces) continue;
      for (const auto interfaceService : *interfaces) {
        if (openInterface(interfaceService)) return true;
      }
    }
    return false;
  }

  bool openInterface(platform::usb::Service service) {
    namespace usb = platform::usb;
    auto iface = usb::createInterfaceInterface(service);
    if (!iface || iface->interfaceNumber() != switch2::kInterfaceNumber) return false;
    if (iface->open() != usb::kIoReturnSuccess) return false;
    std::uint8_t in = 0;
    std::uint8_t out = 0;
    for (std::uint8_t ref = 1; ref <= iface->numEndpoints(); ++ref) {
      usb::PipeProperties pipe;
      if (iface->pipeProperties(ref, pipe) != usb::kIoReturnSuccess || pipe.transferType != usb::TransferType::bulk) {
        continue;
      }
      if (pipe.direction == usb::Direction::in) in = ref;
      if (pipe.direction == usb::Direction::out) out = ref;
    }
    if (in == 0 || out == 0) {
      iface->close();
      return false;
    }
    iface_ = std::move(iface);
    pipeIn_ = in;
    pipeOut_ = out;
    return true;
  }

  bool sendInit() {
    std::array<std::uint8_t, switch2::kPacketSize> reply{};
    for (const auto& command : switch2::initCommands()) {
      if (sendBulk(command) < 0) return false;
      receiveBulk(reply, kInitReplyTimeoutMs);  // the reply says nothing the bridge needs
    }
    return true;
  }

  int sendBulk(std::span<const std::uint8_t> bytes) {
    if (!iface_ || pipeOut_ == 0) return -1;
    if (iface_->writePipe(pipeOut_, bytes, kWriteTimeoutMs, kWriteTimeoutMs) != platform::usb::kIoReturnSuccess) return -1;
    return static_cast<int>(bytes.size());
  }

  // Bytes read, 0 when nothing came in time, -1 on failure.
  int receiveBulk(std::span<std::uint8_t> buffer, std::uint32_t timeoutMs) {
    if (!iface_ || pipeIn_ == 0) return -1;
    std::uint32_t size = 0;
    const auto status = iface_->readPipe(pipeIn_, buffer, size, timeoutMs, timeoutMs);
    if (status == platform::usb::kIoUsbTransactionTimeout) return 0;
    if (status != platform::usb::kIoReturnSuccess) return -1;
    return static_cast<int>(size);
  }

  bool openHid() {
    namespace hid = platform::hid;
    closeHid();
    auto manager = hid::createManager();
    if (!manager) return false;
    manager->setDeviceMatching({{std::string(hid::kVendorIdKey), switch2::kVendorId},
                                {std::string(hid::kProductIdKey), switch2::kProductId}});
    if (!manager->open()) return false;
    const auto devices = manager->copyDevices();
    if (!devices || devices->empty()) {
      manager->close();
      return false;
    }
    devices->front()->registerInputReportCallback(hidBuffer_, [this](std::uint32_t reportId, std::span<const std::uint8_t> report) {
      if (auto packet = switch2::hidPacket(reportId, report)) parse(packet->view());
    });
    manager->scheduleWithCurrentThread();
    hidManager_ = std::move(manager);
    return true;
  }

  void closeHid() {
    if (!hidManager_) return;
    hidManager_->unscheduleFromCurrentThread();
    hidManager_->close();
    hidManager_.reset();
  }

  void closeInterface() {
    closeHid();
    if (iface_) {
      iface_->close();
      iface_.reset();
    }
    pipeIn_ = 0;
    pipeOut_ = 0;
  }

  Switch2UsbDriver& driver_;
  std::unique_ptr<platform::usb::Interface> iface_;
  std::uint8_t pipeIn_ = 0;
  std::uint8_t pipeOut_ = 0;
  std::array<std::uint8_t, kHidBufferSize> hidBuffer_{};
  std::unique_ptr<platform::hid::Manager> hidManager_;
};

bool Switch2UsbDriver::ensure() {
  std::lock_guard guard(lock_);
  if (started_) return true;
  stop_ = false;
  state_ = {};
  try {
    thread_ = std::thread([this] { pollThread(); });
  } catch (const std::system_error&) {
    return false;
  }
  started_ = true;
  return true;
}

Switch2UsbState Switch2UsbDriver::copyState() const {
  std::lock_guard guard(lock_);
  return state_;
}

void Switch2UsbDriver::shutdown() {
  {
    std::lock_guard guard(lock_);
    if (!started_) return;
    stop_ = true;
    started_ = false;
  }
  // Outside the lock: the thread takes it to publish.
  thread_.join();
  markAbsent();
}

void Switch2UsbDriver::pollThread() {
  Switch2PollSession session(*this);
  session.run();
}

void Switch2UsbDriver::markAbsent() { publish({}); }

void Switch2UsbDriver::publish(const Switch2UsbState& state) {
  std::lock_guard guard(lock_);
  state_ = state;
}

}  // namespace padbridge
