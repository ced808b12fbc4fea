#include <gtest/gtest.h>

#include <vector>

#include "apps/desktop/native/padbridge/switch2_protocol.h"

namespace padbridge::switch2 {
namespace {

std::vector<std::uint8_t> packetWith(std::size_t byte, std::uint8_t value, std::size_t length = 17) {
  std::vector<std::uint8_t> packet(length, 0);
  packet[byte] = value;
  return packet;
}

// Raw stick values packed into bytes 11 to 16.
std::vector<std::uint8_t> packetWithSticks(unsigned lx, unsigned ly, unsigned rx, unsigned ry) {
  std::vector<std::uint8_t> p(17, 0);
  auto pack = [&](std::size_t at, unsigned x, unsigned y) {
    p[at] = static_cast<std::uint8_t>(x & 0xFF);
    p[at + 1] = static_cast<std::uint8_t>(((x >> 8) & 0x0F) | ((y & 0x0F) << 4));
    p[at + 2] = static_cast<std::uint8_t>(y >> 4);
  };
  pack(11, lx, ly);
  pack(14, rx, ry);
  return p;
}

TEST(Switch2Init, EveryCommandCountsItsTrailingBytesAndCarriesTheFixedBytes) {
  const auto& commands = initCommands();
  const std::vector<std::size_t> lengths = {8, 12, 8, 28, 12, 8, 8, 12, 12, 16};
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const auto& c = commands[i];
    SCOPED_TRACE(i);
    ASSERT_EQ(c.size(), lengths[i]);
    EXPECT_EQ(c[5], c.size() - 8);
    EXPECT_EQ(c[1], 0x91);
    EXPECT_EQ(c[2] | c[4] | c[6] | c[7], 0);
  }
  EXPECT_EQ(commands[3], (std::vector<std::uint8_t>{0x0A, 0x91, 0x00, 0x08, 0x00, 0x14, 0x00, 0x00, 0x01, 0xFF,
                                                    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x35, 0x00, 0x46,
                                                    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

struct BitCase {
  const char* name;
  std::size_t byte;
  std::uint8_t value;
  bool GamepadButtons::*only;
};
// Test logs name the case, not its bytes.
void PrintTo(const BitCase& c, std::ostream* out) { *out << c.name; }

class Switch2ButtonBits : public testing::TestWithParam<BitCase> {};

TEST_P(Switch2ButtonBits, OneBitSetsOnlyItsButton) {
  const auto state = parsePacket(packetWith(GetParam().byte, GetParam().value));
  ASSERT_TRUE(state);
  GamepadButtons expected;
  expected.*(GetParam().only) = true;
  EXPECT_EQ(state->buttons, expected);
}

INSTANTIATE_TEST_SUITE_P(Bits, Switch2ButtonBits,
                         testing::Values(BitCase{"X", 5, 0x01, &GamepadButtons::x}, BitCase{"Y", 5, 0x02, &GamepadButtons::y},
                                         BitCase{"A", 5, 0x04, &GamepadButtons::a}, BitCase{"B", 5, 0x08, &GamepadButtons::b},
                                         BitCase{"Rb", 5, 0x40, &GamepadButtons::rb}, BitCase{"Rt", 5, 0x80, &GamepadButtons::rt},
                                         BitCase{"View", 6, 0x01, &GamepadButtons::view},
                                         BitCase{"Menu", 6, 0x02, &GamepadButtons::menu},
                                         BitCase{"Rs", 6, 0x04, &GamepadButtons::rs}, BitCase{"Ls", 6, 0x08, &GamepadButtons::ls},
                                         BitCase{"Xbox", 6, 0x10, &GamepadButtons::xbox},
                                         BitCase{"DpadDown", 7, 0x01, &GamepadButtons::dpadDown},
                                         BitCase{"DpadUp", 7, 0x02, &GamepadButtons::dpadUp},
                                         BitCase{"DpadRight", 7, 0x04, &GamepadButtons::dpadRight},
                                         BitCase{"DpadLeft", 7, 0x08, &GamepadButtons::dpadLeft},
                                         BitCase{"Lb", 7, 0x40, &GamepadButtons::lb}, BitCase{"Lt", 7, 0x80, &GamepadButtons::lt}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Switch2Packet, UnusedBitsAndBytesSetNothing) {
  std::vector<std::uint8_t> packet(17, 0xFF);
  for (std::size_t i = 5; i <= 7; ++i) packet[i] = 0;
  packet[5] = 0x30;
  packet[6] = 0xE0;
  packet[7] = 0x30;
  for (std::size_t i = 11; i <= 16; ++i) packet[i] = 0;
  const auto state = parsePacket(packet);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->buttons, GamepadButtons{});
}

TEST(Switch2Packet, ShortPacketIsIgnoredAndSeventeenBytesConnect) {
  EXPECT_FALSE(parsePacket(std::vector<std::uint8_t>(16, 0xFF)));
  const auto state = parsePacket(std::vector<std::uint8_t>(17, 0));
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->connected);
  EXPECT_STREQ(state->name.data(), "Pro Controller");
}

struct AxisCase {
  unsigned raw;
  double value;
};

TEST(Switch2Packet, SticksUnpackTwelveBitsWithADeadZoneAndNoRescaling) {
  const std::vector<AxisCase> cases = {{0, -1.0},   {4095, 1.0},  {1741, 0.0}, {2048, 0.0},
                                       {2354, 0.0}, {2355, 2355.0 / 4095 * 2 - 1}, {1740, 1740.0 / 4095 * 2 - 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    const auto state = parsePacket(packetWithSticks(c.raw, c.raw, c.raw, c.raw));
    ASSERT_TRUE(state);
    EXPECT_DOUBLE_EQ(state->lx, c.value);
    EXPECT_DOUBLE_EQ(state->ly, c.value);
    EXPECT_DOUBLE_EQ(state->rx, c.value);
    EXPECT_DOUBLE_EQ(state->ry, c.value);
  }
  EXPECT_NEAR(axis12(2355), 0.1502, 1e-4);
  EXPECT_NEAR(axis12(1740), -0.1502, 1e-4);
}

TEST(Switch2Packet, EachStickAxisReadsItsOwnNibbles) {
  const auto state = parsePacket(packetWithSticks(0, 4095, 4095, 0));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->lx, -1.0);
  EXPECT_EQ(state->ly, 1.0);
  EXPECT_EQ(state->rx, 1.0);
  EXPECT_EQ(state->ry, -1.0);
}

TEST(Switch2HidReport, IdentifierIsPutInFrontOnlyWhenTheReportLacksIt) {
  const std::vector<std::uint8_t> report = {0x30, 1, 2, 3};
  const auto same = hidPacket(0x30, report);
  ASSERT_TRUE(same);
  EXPECT_EQ(std::vector<std::uint8_t>(same->view().begin(), same->view().end()), report);

  const auto noId = hidPacket(0, report);
  ASSERT_TRUE(noId);
  EXPECT_EQ(std::vector<std::uint8_t>(noId->view().begin(), noId->view().end()), report);

  const auto moved = hidPacket(0x09, report);
  ASSERT_TRUE(moved);
  EXPECT_EQ(std::vector<std::uint8_t>(moved->view().begin(), moved->view().end()),
            (std::vector<std::uint8_t>{0x09, 0x30, 1, 2, 3}));

  EXPECT_FALSE(hidPacket(0x09, {}));
}

TEST(Switch2HidReport, LongReportsAreCutToOnePacket) {
  std::vector<std::uint8_t> report(100, 0x30);
  EXPECT_EQ(hidPacket(0x30, report)->length, 64u);
  report[0] = 0x01;
  const auto moved = hidPacket(0x30, report);
  EXPECT_EQ(moved->length, 64u);
  EXPECT_EQ(moved->bytes[1], 0x01);
}

TEST(Switch2HidReport, AShiftedReportDecodesItsButtonsOneByteLater) {
  // The button byte of the report sits at 4; after the identifier goes in front it is byte 5.
  std::vector<std::uint8_t> report(16, 0);
  report[4] = 0x04;
  const auto packet = hidPacket(0x09, report);
  ASSERT_TRUE(packet);
  const auto state = parsePacket(packet->view());
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->buttons.a);
}

}  // namespace
}  // namespace padbridge::switch2
