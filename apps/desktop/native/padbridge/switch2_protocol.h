#pragma once
// The Switch 2 Pro Controller's USB protocol as the bridge uses it: the ten commands that wake
// it, and its input packets (bulk transfers, or HID input reports brought into the same form).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "apps/desktop/native/padbridge/gamepad_state.h"

namespace padbridge::switch2 {

inline constexpr std::uint16_t kVendorId = 0x057E;
inline constexpr std::uint16_t kProductId = 0x2069;
inline constexpr std::uint8_t kInterfaceNumber = 1;
inline constexpr std::size_t kPacketSize = 64;
inline constexpr std::size_t kMinPacketLength = 17;
inline constexpr double kAxisFullScale = 4095.0;
inline constexpr double kDeadZone = 0.15;

// Sent in this order on the bulk OUT pipe; each one's sixth byte counts the bytes after the
// first eight.
const std::array<std::vector<std::uint8_t>, 10>& initCommands();

// A decoded packet: connected, named, its buttons and sticks. None for a packet shorter than
// 17 bytes, which changes nothing.
std::optional<Switch2UsbState> parsePacket(std::span<const std::uint8_t> packet);

double axis12(unsigned raw);
double clampAxis(double value);

// A HID input report in packet form: byte 0 is the report identifier whenever the device uses
// one, and at most 64 bytes are kept.
struct HidPacket {
  std::array<std::uint8_t, kPacketSize> bytes{};
  std::size_t length = 0;
  std::span<const std::uint8_t> view() const { return {bytes.data(), length}; }
};
std::optional<HidPacket> hidPacket(std::uint32_t reportId, std::span<const std::uint8_t> report);

}  // namespace padbridge::switch2
