#include <gtest/gtest.h>

#include "apps/desktop/native/padbridge/families.h"

namespace padbridge {
namespace {

using platform::controllers::Battery;
using platform::controllers::ControllerInfo;
using platform::controllers::ExtendedProfileKind;

ControllerInfo named(std::optional<std::string> vendor, std::string category,
                     std::optional<ExtendedProfileKind> profile = ExtendedProfileKind::generic) {
  return ControllerInfo{std::move(vendor), std::move(category), profile, std::nullopt};
}

struct FamilyCase {
  const char* name;
  ControllerInfo info;
  const char* family;
};
// Test logs name the case, not its bytes.
void PrintTo(const FamilyCase& c, std::ostream* out) { *out << c.name; }

class FamilyTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyTest, ResolvesTheFamilyByProfileThenByWordsInOrder) {
  EXPECT_EQ(resolveGamepadFamily(GetParam().info), GetParam().family);
}

INSTANTIATE_TEST_SUITE_P(
    Families, FamilyTest,
    testing::Values(
        FamilyCase{"XboxProfileWinsOverWords", named("Sony", "DualSense", ExtendedProfileKind::xbox), "xbox"},
        FamilyCase{"DualShockProfileWinsOverWords", named("Microsoft", "Xbox", ExtendedProfileKind::dualShock), "playstation"},
        FamilyCase{"DualSenseFromAnyVendor", named("Acme", "DualSense Wireless Controller"), "playstation"},
        FamilyCase{"Ps5AsAWordAtTheEnd", named("Acme", "Pad ps5"), "playstation"},
        FamilyCase{"Ps4AsAWordInUpperCase", named("Acme", "PS4 pad"), "playstation"},
        FamilyCase{"Ps45IsNotAModel", named("Acme", "pad ps45"), "generic"},
        FamilyCase{"Gps4IsNotAModel", named("Acme", "gps4 pad"), "generic"},
        FamilyCase{"Ps3IsNotAModel", named("Acme", "ps3 pad"), "generic"},
        FamilyCase{"JoyConIsNintendo", named("Acme", "Joy-Con (L)"), "nintendo"},
        FamilyCase{"SwitchInTheVendorIsNintendo", named("Switch Pads Inc", "Gamepad"), "nintendo"},
        FamilyCase{"VendorExactlyControllerIsXbox", named("CONTROLLER", "Gamepad"), "xbox"},
        FamilyCase{"GenericControllerVendorIsGeneric", named("Generic Controller", "Gamepad"), "generic"},
        FamilyCase{"SonyBeforeXbox", named("Sony", "Xbox adapter"), "playstation"},
        FamilyCase{"NintendoBeforeXbox", named("Nintendo", "Elite"), "nintendo"},
        FamilyCase{"EliteIsXbox", named(std::nullopt, "Elite Series 2"), "xbox"},
        FamilyCase{"NoVendorStillClassifies", named(std::nullopt, "Gamepad"), "generic"},
        // The Kelvin sign lower-cases to "k", as the system's lower-casing has it.
        FamilyCase{"UnicodeLowerCasing", named("Acme", "DUALSHOC\u212A"), "playstation"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(TransportTokens, KeepLongWordsWithoutStopWords) {
  EXPECT_EQ(transportMatchTokens({"Microsoft", "Xbox Wireless Controller"}),
            (std::set<std::string>{"xbox", "wireless"}));
  EXPECT_EQ(transportMatchTokens({"Sony Interactive Entertainment", "DualSense-Wireless_Controller"}),
            (std::set<std::string>{"dualsense", "wireless"}));
  EXPECT_EQ(transportMatchTokens({std::nullopt, "8BitDo Pro 2"}), (std::set<std::string>{"8bitdo", "pro"}));
  EXPECT_TRUE(transportMatchTokens({"USB HID device", "a b cd ef"}).empty());
  EXPECT_TRUE(transportMatchTokens({std::nullopt, std::nullopt}).empty());
}

TEST(HidTransport, NamesUsbAndBluetoothOnly) {
  EXPECT_EQ(hidTransportName(base::Json("Bluetooth Low Energy")), "bluetooth");
  EXPECT_EQ(hidTransportName(base::Json("USB")), "usb");
  EXPECT_EQ(hidTransportName(base::Json("Wireless")), "bluetooth");
  EXPECT_EQ(hidTransportName(base::Json("SPI")), std::nullopt);
  EXPECT_EQ(hidTransportName(base::Json(5)), std::nullopt);
  EXPECT_EQ(hidTransportName(std::nullopt), std::nullopt);
}

class FakeHidDevice final : public platform::hid::Device {
 public:
  explicit FakeHidDevice(base::Json properties) : properties_(std::move(properties)) {}
  std::optional<base::Json> property(std::string_view key) const override {
    if (!properties_.contains(key)) return std::nullopt;
    return properties_.at(std::string(key));
  }
  void registerInputReportCallback(std::span<std::uint8_t>, platform::hid::InputReportCallback) override {}

 private:
  base::Json properties_;
};

platform::hid::DeviceRef hidDevice(base::Json properties) { return std::make_shared<FakeHidDevice>(std::move(properties)); }

TEST(HidTransport, OneTransportAmongTheDevicesThatShareAWord) {
  const std::set<std::string> xbox = {"xbox", "wireless"};
  const auto overBluetooth = hidDevice({{"Product", "Xbox Wireless Controller"}, {"Transport", "Bluetooth Low Energy"}});
  const auto overUsb = hidDevice({{"Product", "Xbox Controller"}, {"Manufacturer", "Microsoft"}, {"Transport", "USB"}});
  const auto otherPad = hidDevice({{"Product", "DualSense"}, {"Transport", "USB"}});
  const auto noTransport = hidDevice({{"Product", "Xbox"}, {"Transport", "Virtual"}});
  const auto productNotText = hidDevice({{"Product", 7}, {"Manufacturer", "Xbox"}, {"Transport", "USB"}});

  EXPECT_EQ(transportAmong(xbox, {overBluetooth, otherPad, noTransport}), "bluetooth");
  EXPECT_EQ(transportAmong(xbox, {overBluetooth, overUsb}), "unknown");
  EXPECT_EQ(transportAmong(xbox, {otherPad}), "unknown");
  EXPECT_EQ(transportAmong(xbox, {productNotText}), "usb");
  EXPECT_EQ(transportAmong(xbox, {}), "unknown");
}

TEST(Presence, BatteryPercentageRoundsHalvesAwayFromZeroAndOnlyWhenKnown) {
  auto withBattery = [](int state, float level) {
    auto info = named("Acme", "Gamepad");
    info.battery = Battery{state, level};
    return presenceRecord(info, "usb");
  };
  EXPECT_EQ(withBattery(0, 0.125f)["batteryPercentage"], 13);
  EXPECT_EQ(withBattery(0, 0.625f)["batteryPercentage"], 63);
  EXPECT_EQ(withBattery(2, 1.0f)["batteryPercentage"], 100);
  EXPECT_EQ(withBattery(1, 0.0f)["batteryPercentage"], 0);
  EXPECT_FALSE(withBattery(0, -0.5f).contains("batteryPercentage"));
  EXPECT_FALSE(withBattery(0, 1.5f).contains("batteryPercentage"));
  EXPECT_EQ(withBattery(1, 0.5f)["batteryState"], "charging");
  EXPECT_EQ(withBattery(2, 0.5f)["batteryState"], "full");
  EXPECT_EQ(withBattery(0, 0.5f)["batteryState"], "discharging");
  EXPECT_EQ(withBattery(7, 0.5f)["batteryState"], "unknown");
}

TEST(Presence, RecordOfAControllerWithoutVendorOrBattery) {
  const auto record = presenceRecord(named(std::nullopt, "DualSense Wireless Controller"), "bluetooth");
  EXPECT_EQ(record, (base::Json{{"kind", "presence"},
                                {"present", true},
                                {"name", "DualSense Wireless Controller"},
                                {"category", "DualSense Wireless Controller"},
                                {"family", "playstation"},
                                {"transport", "bluetooth"},
                                {"batteryState", "unknown"}}));
}

}  // namespace
}  // namespace padbridge
