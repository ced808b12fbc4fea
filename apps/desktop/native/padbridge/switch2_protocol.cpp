#include "apps/desktop/native/padbridge/switch2_protocol.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace padbridge::switch2 {

const std::array<std::vector<std::uint8_t>, 10>& initCommands() {
  static const std::array<std::vector<std::uint8_t>, 10> commands = {{
      {0x07, 0x91, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
      {0x0C, 0x91, 0x00, 0x02, 0x00, 0x04, 0x00, 0x00, 0x27, 0x00, 0x00, 0x00},
      {0x11, 0x91, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
      {0x0A, 0x91, 0x00, 0x08, 0x00, 0x14, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
       0xFF, 0xFF, 0xFF, 0x35, 0x00, 0x46, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
      {0x0C, 0x91, 0x00, 0x04, 0x00, 0x04, 0x00, 0x00, 0x27, 0x00, 0x00, 0x00},
      {0x01, 0x91, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x00},
      {0x01, 0x91, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00},
      {0x08, 0x91, 0x00, 0x02, 0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
      {0x03, 0x91, 0x00, 0x0A, 0x00, 0x04, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00},
      {0x03, 0x91, 0x00, 0x0D, 0x00, 0x08, 0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
  }};
  return commands;
}

double clampAxis(double value) {
  if (value > -kDeadZone && value < kDeadZone) return 0;
  return std::clamp(value, -1.0, 1.0);
}

double axis12(unsigned raw) { return clampAxis(static_cast<double>(raw) / kAxisFullScale * 2 - 1); }

std::optional<Switch2UsbState> parsePacket(std::span<const std::uint8_t> p) {
  if (p.size() < kMinPacketLength) return std::nullopt;
  Switch2UsbState s;
  s.connected = true;
  constexpr std::string_view kName = "Pro Controller";
  std::memcpy(s.name.data(), kName.data(), kName.size());
  auto bit = [&](std::size_t byte, int n) { return ((p[byte] >> n) & 1) != 0; };
  auto& b = s.buttons;
  b.x = bit(5, 0);
  b.y = bit(5, 1);
  b.a = bit(5, 2);
  b.b = bit(5, 3);
  b.rb = bit(5, 6);
  b.rt = bit(5, 7);
  b.view = bit(6, 0);
  b.menu = bit(6, 1);
  b.rs = bit(6, 2);
  b.ls = bit(6, 3);
  b.xbox = bit(6, 4);
  b.dpadDown = bit(7, 0);
  b.dpadUp = bit(7, 1);
  b.dpadRight = bit(7, 2);
  b.dpadLeft = bit(7, 3);
  b.lb = bit(7, 6);
  b.lt = bit(7, 7);
  // Two 12-bit values in three bytes: x takes the low nibble of the middle byte, y the high.
  auto stickX = [&](std::size_t at) { return p[at] + 256u * (p[at + 1] & 0x0Fu); };
  auto stickY = [&](std::size_t at) { return (p[at + 1] >> 4u) + 16u * p[at + 2]; };
  s.lx = axis12(stickX(11));
  s.ly = axis12(stickY(11));
  s.rx = axis12(stickX(14));
  s.ry = axis12(stickY(14));
  return s;
}

std::optional<HidPacket> hidPacket(std::uint32_t reportId, std::span<const std::uint8_t> report) {
  if (report.empty()) return std::nullopt;
  HidPacket packet;
  if (reportId == 0 || report[0] == reportId) {
    packet.length = std::min(report.size(), kPacketSize);
    std::copy_n(report.begin(), packet.length, packet.bytes.begin());
  } else {
    packet.bytes[0] = static_cast<std::uint8_t>(reportId);
    const std::size_t copied = std::min(report.size(), kPacketSize - 1);
    std::copy_n(report.begin(), copied, packet.bytes.begin() + 1);
    packet.length = copied + 1;
  }
  return packet;
}

}  // namespace padbridge::switch2
