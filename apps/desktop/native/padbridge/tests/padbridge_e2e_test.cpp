// The real program against the simulated desktop's devices, driven the way the host drives it:
// its records byte for byte, what it does to the USB controller, and its exit.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/hex.h"
#include "testkit/program.h"
#include "testkit/sim_desktop.h"

namespace padbridge {
namespace {

using testkit::ExitStatus;
using testkit::Program;

// The HID products share no word but their own pad's with the controllers' names (a shared
// "wireless" would make both transports unknown).
const base::Json kXbox = {{"id", "xbox"},
                          {"controller",
                           {{"vendorName", "Microsoft"},
                            {"productCategory", "Xbox Wireless Controller"},
                            {"profile", "xbox"},
                            {"battery", {{"state", 0}, {"level", 0.8}}}}},
                          {"hid",
                           {{"VendorID", 1118},
                            {"Product", "Xbox Controller"},
                            {"Manufacturer", "Microsoft"},
                            {"Transport", "Bluetooth Low Energy"}}}};
const base::Json kDualSense = {{"id", "dualsense"},
                               {"controller",
                                {{"vendorName", "Sony Interactive Entertainment"},
                                 {"productCategory", "DualSense Wireless Controller"},
                                 {"profile", "dualShock"},
                                 {"battery", {{"state", 1}, {"level", 0.125}}}}},
                               {"hid", {{"VendorID", 1356}, {"Product", "DualSense Edge"}, {"Transport", "USB"}}}};
const base::Json kJoyCon = {{"id", "joycon"},
                            {"controller", {{"vendorName", "Nintendo"}, {"productCategory", "Joy-Con (L/R)"}}}};
const base::Json kGeneric = {{"id", "generic"},
                             {"controller", {{"productCategory", "8BitDo Pro 2"}, {"without", {"buttonHome", "buttonOptions"}}}}};
// The Switch 2 Pro Controller on USB as the built-in desktop has it: its HID side and its
// vendor interface, answering each command with a short reply.
const base::Json& pro2Device() {
  static const base::Json device = [] {
    const base::Json devices = testkit::simDefault("devices");
    for (const auto& d : devices.at("connected")) {
      if (d.at("id") == "pro2") return d;
    }
    throw std::runtime_error("the built-in desktop has no Pro Controller");
  }();
  return device;
}

// The ten commands as the controller must receive them.
const std::vector<std::string> kInitSequence = {
    "07 91 00 01 00 00 00 00",
    "0c 91 00 02 00 04 00 00 27 00 00 00",
    "11 91 00 01 00 00 00 00",
    "0a 91 00 08 00 14 00 00 01 ff ff ff ff ff ff ff ff 35 00 46 00 00 00 00 00 00 00 00",
    "0c 91 00 04 00 04 00 00 27 00 00 00",
    "01 91 00 0c 00 00 00 00",
    "01 91 00 01 00 00 00 00",
    "08 91 00 02 00 04 00 00 01 00 00 00",
    "03 91 00 0a 00 04 00 00 05 00 00 00",
    "03 91 00 0d 00 08 00 00 01 00 ff ff ff ff ff ff",
};

std::string withoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

Program launch(std::vector<base::Json> devices) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("padbridge");
  options.scenario = base::Json{{"devices", {{"connected", devices}}}};
  return Program::start(std::move(options));
}

base::Json absent(std::string family) { return {{"kind", "presence"}, {"present", false}, {"family", std::move(family)}}; }

base::Json next(Program& program) {
  auto line = program.readJsonLine();
  if (!line) throw std::runtime_error("no record came");
  return *line;
}

// The next record for which `wanted` holds; the others (frames of a running USB path) are
// passed over.
base::Json nextWhere(Program& program, const std::function<bool(const base::Json&)>& wanted) {
  for (;;) {
    auto record = next(program);
    if (wanted(record)) return record;
  }
}

bool isFrame(const base::Json& r) { return r.value("kind", "") == "frame"; }
bool notFrame(const base::Json& r) { return !isFrame(r); }

// Ends the program with "stop" once it is idle; returns what it wrote after the records
// already read.
std::vector<base::Json> stopAndCollect(Program& program) {
  program.control().sync();
  program.writeLine("stop");
  std::vector<base::Json> rest;
  while (auto line = program.readJsonLine()) rest.push_back(*line);
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  return rest;
}

void skipStartRecords(Program& program, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) next(program);
}

TEST(PadbridgeProgram, StartWithoutControllersLogsOnceAndReportsEveryFamilyAbsentInOrder) {
  auto program = launch({});
  EXPECT_EQ(program.readLine(), R"({"kind":"log","level":"info","message":"no GameController devices"})");
  for (const auto* family : {"xbox", "playstation", "nintendo", "generic"}) EXPECT_EQ(next(program), absent(family));
  // Controller input keeps coming while the host, not this process, is the active application.
  EXPECT_EQ(program.control().dump("devices")["monitorsBackgroundEvents"], true);
  program.writeLine("probe");
  program.writeLine("anything");
  EXPECT_TRUE(stopAndCollect(program).empty());
}

TEST(PadbridgeProgram, ReportsEachFamilyWithItsTransportBatteryAndFrame) {
  auto program = launch({kXbox, kDualSense, kJoyCon, kGeneric});
  EXPECT_EQ(next(program),
            (base::Json{{"kind", "log"},
                        {"level", "info"},
                        {"message",
                         "controllers: Microsoft/Xbox Wireless Controller/family=xbox; "
                         "Sony Interactive Entertainment/DualSense Wireless Controller/family=playstation; "
                         "Nintendo/Joy-Con (L/R)/family=nintendo; ?/8BitDo Pro 2/family=generic"}}));
  struct Expected {
    const char* family;
    base::Json presence;
  };
  const std::vector<Expected> expected = {
      {"xbox",
       {{"kind", "presence"}, {"present", true}, {"name", "Microsoft"}, {"category", "Xbox Wireless Controller"}, {"family", "xbox"},
        {"transport", "bluetooth"}, {"batteryState", "discharging"}, {"batteryPercentage", 80}}},
      {"playstation",
       {{"kind", "presence"}, {"present", true}, {"name", "Sony Interactive Entertainment"},
        {"category", "DualSense Wireless Controller"}, {"family", "playstation"}, {"transport", "usb"},
        {"batteryState", "charging"}, {"batteryPercentage", 13}}},
      // No HID device shares a word with it: the transport is unknown.
      {"nintendo",
       {{"kind", "presence"}, {"present", true}, {"name", "Nintendo"}, {"category", "Joy-Con (L/R)"}, {"family", "nintendo"},
        {"transport", "unknown"}, {"batteryState", "unknown"}}},
      {"generic",
       {{"kind", "presence"}, {"present", true}, {"name", "8BitDo Pro 2"}, {"category", "8BitDo Pro 2"}, {"family", "generic"},
        {"transport", "unknown"}, {"batteryState", "unknown"}}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.family);
    EXPECT_EQ(next(program), e.presence);
    const auto frame = next(program);
    EXPECT_EQ(frame["kind"], "frame");
    EXPECT_EQ(frame["family"], e.family);
    EXPECT_EQ(frame["buttons"].size(), 17u);
    EXPECT_EQ(frame["axes"], (base::Json{{"lx", 0}, {"ly", 0}, {"rx", 0}, {"ry", 0}}));
  }
  EXPECT_TRUE(stopAndCollect(program).empty());
}

TEST(PadbridgeProgram, EveryElementChangeWritesAFullFrameOfTheControllersFamily) {
  auto program = launch({kXbox, kGeneric});
  skipStartRecords(program, 1 + 2 + 1 + 1 + 2);  // log, xbox, playstation absent, nintendo absent, generic
  program.control().requestOk(
      {{"cmd", "input"}, {"device", "xbox"}, {"elements", {{"buttonA", true}, {"leftThumbstick", {{"x", 0.1}, {"y", -1}}}}}});
  // One frame per changed element, each with everything as it stands.
  for (int i = 0; i < 2; ++i) {
    const auto frame = next(program);
    EXPECT_EQ(frame["family"], "xbox");
    EXPECT_EQ(frame["buttons"]["a"], true);
    EXPECT_EQ(frame["axes"]["lx"], static_cast<double>(0.1f));
    EXPECT_EQ(frame["axes"]["ly"], -1);
  }
  program.control().requestOk({{"cmd", "input"}, {"device", "xbox"}, {"elements", {{"buttonHome", true}}}});
  EXPECT_EQ(next(program)["buttons"]["xbox"], true);
  program.control().requestOk({{"cmd", "input"}, {"device", "xbox"}, {"elements", {{"rightTrigger", 0.75}}}});
  const auto trigger = next(program);
  EXPECT_EQ(trigger["rtAnalog"], 0.75);
  EXPECT_EQ(trigger["buttons"]["rt"], true);
  // The generic pad has no options button and no home button: both read as not pressed.
  program.control().requestOk({{"cmd", "input"}, {"device", "generic"}, {"elements", {{"dpadUp", true}}}});
  const auto generic = next(program);
  EXPECT_EQ(generic["family"], "generic");
  EXPECT_EQ(generic["buttons"]["dpadUp"], true);
  EXPECT_EQ(generic["buttons"]["view"], false);
  EXPECT_EQ(generic["buttons"]["xbox"], false);
  EXPECT_TRUE(stopAndCollect(program).empty());
}

TEST(PadbridgeProgram, ProbeWithNothingChangedWritesOnlyAFramePerPresentFamily) {
  auto program = launch({kXbox, kJoyCon});
  skipStartRecords(program, 1 + 2 + 1 + 2 + 1);
  program.writeLine(" \t probe\t ");
  EXPECT_EQ(next(program)["family"], "xbox");
  EXPECT_EQ(next(program)["family"], "nintendo");
  program.writeLine("Probe");
  program.writeLine("switch2-usb  on");
  program.writeLine("");
  EXPECT_TRUE(stopAndCollect(program).empty());
}

TEST(PadbridgeProgram, APresenceRecordIsWrittenAgainOnlyWhenItChanges) {
  auto program = launch({kXbox});
  skipStartRecords(program, 1 + 2 + 3);
  program.control().requestOk({{"cmd", "set"}, {"facet", "devices"}, {"device", "xbox"}, {"battery", {{"state", 1}, {"level", 0.625}}}});
  program.writeLine("probe");
  const auto presence = next(program);
  EXPECT_EQ(presence["batteryPercentage"], 63);
  EXPECT_EQ(presence["batteryState"], "charging");
  EXPECT_TRUE(isFrame(next(program)));
  program.writeLine("probe");
  EXPECT_TRUE(isFrame(next(program)));
  EXPECT_TRUE(stopAndCollect(program).empty());
}

TEST(PadbridgeProgram, ConnectAndDisconnectRefreshTheReports) {
  auto program = launch({});
  skipStartRecords(program, 5);
  program.control().requestOk({{"cmd", "connect"}, {"device", kDualSense}});
  EXPECT_EQ(next(program)["message"], "controllers: Sony Interactive Entertainment/DualSense Wireless Controller/family=playstation");
  EXPECT_EQ(next(program)["family"], "playstation");
  EXPECT_TRUE(isFrame(next(program)));
  program.control().requestOk({{"cmd", "disconnect"}, {"device", "dualsense"}});
  EXPECT_EQ(next(program), (base::Json{{"kind", "log"}, {"level", "info"}, {"message", "no GameController devices"}}));
  EXPECT_EQ(next(program), absent("playstation"));
  EXPECT_TRUE(stopAndCollect(program).empty());
}

TEST(PadbridgeProgram, SecondControllerOfAFamilyIsReportedOnlyOnceTheFirstHasGone) {
  base::Json second = kXbox;
  second["id"] = "xbox2";
  second["controller"]["battery"] = {{"state", 0}, {"level", 0.5}};
  base::Json twin = kXbox;
  twin["id"] = "twin";
  auto program = launch({kXbox, second, twin});
  EXPECT_EQ(next(program)["message"],
            "controllers: Microsoft/Xbox Wireless Controller/family=xbox; Microsoft/Xbox Wireless Controller/family=xbox; "
            "Microsoft/Xbox Wireless Controller/family=xbox");
  EXPECT_EQ(next(program)["batteryPercentage"], 80);
  skipStartRecords(program, 1 + 3);
  // Input on a controller that is not reported writes nothing.
  program.control().requestOk({{"cmd", "input"}, {"device", "xbox2"}, {"elements", {{"buttonB", true}}}});
  program.control().requestOk({{"cmd", "disconnect"}, {"device", "xbox"}});
  EXPECT_EQ(next(program)["message"],
            "controllers: Microsoft/Xbox Wireless Controller/family=xbox; Microsoft/Xbox Wireless Controller/family=xbox");
  EXPECT_EQ(next(program)["batteryPercentage"], 50);
  EXPECT_EQ(next(program)["buttons"]["b"], true);
  program.control().requestOk({{"cmd", "input"}, {"device", "xbox2"}, {"elements", {{"buttonY", true}}}});
  EXPECT_EQ(next(program)["buttons"]["y"], true);
  // The twin's record equals the one written last but one, not the last one: it is written.
  program.control().requestOk({{"cmd", "disconnect"}, {"device", "xbox2"}});
  next(program);
  EXPECT_EQ(next(program)["batteryPercentage"], 80);
  EXPECT_TRUE(isFrame(next(program)));
  EXPECT_TRUE(stopAndCollect(program).empty());
}

TEST(PadbridgeProgram, ControllerWithoutAnExtendedProfileIsOnlyInTheSummary) {
  const base::Json remote = {{"id", "remote"}, {"controller", {{"vendorName", "Acme"}, {"productCategory", "Remote"}, {"profile", nullptr}}}};
  auto program = launch({remote});
  EXPECT_EQ(next(program)["message"], "controllers: Acme/Remote/family=generic");
  for (const auto* family : {"xbox", "playstation", "nintendo", "generic"}) EXPECT_EQ(next(program), absent(family));
  program.control().requestOk({{"cmd", "input"}, {"device", "remote"}, {"elements", {{"buttonA", true}}}});
  EXPECT_TRUE(stopAndCollect(program).empty());
}

TEST(PadbridgeProgram, SlashesInTextsAreEscaped) {
  auto program = launch({kJoyCon});
  EXPECT_EQ(program.readLine(), R"({"kind":"log","level":"info","message":"controllers: Nintendo\/Joy-Con (L\/R)\/family=nintendo"})");
}

TEST(PadbridgeProgram, EndOfInputEndsWithStatusZero) {
  auto program = launch({});
  skipStartRecords(program, 5);
  program.closeStdin();
  EXPECT_TRUE(program.outputEnds());
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  EXPECT_EQ(program.readAllErrors(), "");
}

// ---- the Switch 2 Pro Controller on USB ----------------------------------------------------

// A packet with only button byte `byte` set to `value`, both sticks centred.
std::string packetHex(std::size_t byte, std::uint8_t value) {
  std::vector<std::uint8_t> packet(17, 0);
  packet[byte] = value;
  packet[11] = 0x00;  // x = 2048, y = 2048 on both sticks
  packet[12] = 0x08;
  packet[13] = 0x80;
  packet[14] = 0x00;
  packet[15] = 0x08;
  packet[16] = 0x80;
  return base::hexEncode(packet);
}

std::vector<std::string> nextWrites(Program& program, std::size_t count) {
  std::vector<std::string> writes;
  for (std::size_t i = 0; i < count; ++i) {
    const auto entry = program.control().waitForLog("usb-write");
    if (!entry) break;
    writes.push_back((*entry)["bytes"]);
  }
  return writes;
}

std::vector<std::string> expectedInit() {
  std::vector<std::string> out;
  for (const auto& c : kInitSequence) out.push_back(withoutBlanks(c));
  return out;
}

// The USB side of the Pro Controller as the simulated desktop shows it.
base::Json usbState(Program& program) {
  const base::Json devices = program.control().dump("devices")["devices"];
  for (const auto& device : devices) {
    if (device["id"] == "pro2") return device["usb"];
  }
  return nullptr;
}

// Waits until the driver has taken every transfer waiting for it.
void waitUntilTaken(Program& program) {
  const auto giveUp = std::chrono::steady_clock::now() + testkit::kDefaultTimeout;
  while (usbState(program)["pending"] != 0) {
    ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the driver took nothing";
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Switches the USB path on and waits until the controller has been woken.
void switchOn(Program& program) {
  program.writeLine("switch2-usb on");
  ASSERT_EQ(nextWrites(program, 10), expectedInit());
}

const base::Json kUsbPresence = {{"kind", "presence"}, {"present", true}, {"name", "Pro Controller"}, {"category", "Nintendo Switch 2"},
                                 {"family", "nintendo"}, {"transport", "usb"}, {"batteryState", "unknown"}};
const base::Json kUsbLog = {{"kind", "log"}, {"level", "info"}, {"message", "controllers: Nintendo/Pro Controller/family=nintendo (switch2-usb)"}};

void sendPacket(Program& program, const std::string& hex) {
  program.control().requestOk({{"cmd", "input"}, {"device", "pro2"}, {"bulk", hex}});
}

// After the first packet of a connection: the presence record and the log line, once; then
// the first frame, which this returns.
base::Json expectConnected(Program& program) {
  EXPECT_EQ(next(program), kUsbPresence);
  EXPECT_EQ(next(program), kUsbLog);
  return next(program);
}

TEST(PadbridgeSwitch2, WakesTheControllerByteForByteThenReportsItsButtonsAndSticks) {
  auto program = launch({pro2Device()});
  skipStartRecords(program, 5);
  switchOn(program);
  sendPacket(program, packetHex(5, 0x04));
  const auto frame = expectConnected(program);
  EXPECT_EQ(frame["family"], "nintendo");
  EXPECT_EQ(frame["buttons"]["a"], true);
  EXPECT_EQ(frame["buttons"]["x"], false);
  EXPECT_EQ(frame["axes"], (base::Json{{"lx", 0}, {"ly", 0}, {"rx", 0}, {"ry", 0}}));
  // Full sticks and the left trigger; the trigger's analog value follows its flag.
  sendPacket(program, "00000000000000" "80" "000000" "ffffff" "000000");
  const auto moved = nextWhere(program, [](const base::Json& r) { return r["buttons"]["lt"] == true; });
  EXPECT_EQ(moved["ltAnalog"], 1);
  EXPECT_EQ(moved["rtAnalog"], 0);
  EXPECT_EQ(moved["buttons"]["a"], false);
  EXPECT_EQ(moved["axes"], (base::Json{{"lx", 1}, {"ly", 1}, {"rx", -1}, {"ry", -1}}));
  // Later ticks write frames only: no second presence or log.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(isFrame(next(program)));
}

TEST(PadbridgeSwitch2, HidInputReportsAreDecodedWithTheirIdentifierInFront) {
  auto program = launch({pro2Device()});
  skipStartRecords(program, 5);
  switchOn(program);
  // The report lacks its identifier: it goes in front, and what stood at byte 5 moves to 6.
  // The driver starts listening for HID reports on its own thread after the init writes; a
  // report sent before that would reach no one (as on the device).
  ASSERT_TRUE(program.control().waitForLog("hid-scheduled"));
  program.control().requestOk({{"cmd", "input"}, {"device", "pro2"}, {"reportId", 9}, {"report", "0000000000020000000000000000000000"}});
  const auto fromShifted = nextWhere(program, isFrame);
  EXPECT_EQ(fromShifted["buttons"]["menu"], true);
  EXPECT_EQ(fromShifted["buttons"]["y"], false);
  // A report that starts with its identifier is decoded as it stands.
  program.control().requestOk({{"cmd", "input"}, {"device", "pro2"}, {"reportId", 9}, {"report", "09000000000100000000000000000000000000"}});
  const auto fromWhole = nextWhere(program, [](const base::Json& r) { return isFrame(r) && r["buttons"]["x"] == true; });
  EXPECT_EQ(fromWhole["buttons"]["menu"], false);
}

TEST(PadbridgeSwitch2, UnplugReportsAbsenceAndReplugWakesItAgain) {
  auto program = launch({pro2Device()});
  skipStartRecords(program, 5);
  switchOn(program);
  sendPacket(program, packetHex(6, 0x10));
  EXPECT_EQ(expectConnected(program)["buttons"]["xbox"], true);

  program.control().requestOk({{"cmd", "unplug"}, {"device", "pro2"}});
  EXPECT_EQ(nextWhere(program, notFrame), absent("nintendo"));

  program.control().requestOk({{"cmd", "connect"}, {"device", pro2Device()}});
  EXPECT_EQ(nextWrites(program, 10), expectedInit());
  sendPacket(program, packetHex(7, 0x01));
  EXPECT_EQ(expectConnected(program)["buttons"]["dpadDown"], true);
}

TEST(PadbridgeSwitch2, OffWritesOneAbsentRecordAndOnAgainStartsAFreshDriver) {
  auto program = launch({pro2Device()});
  skipStartRecords(program, 5);
  switchOn(program);
  sendPacket(program, packetHex(5, 0x08));
  expectConnected(program);
  program.writeLine("switch2-usb off");
  EXPECT_EQ(nextWhere(program, notFrame), absent("nintendo"));
  ASSERT_TRUE(program.control().waitForLog("usb-close"));
  // Nothing reads the controller any more, and no tick writes anything.
  EXPECT_EQ(usbState(program)["openInterfaces"], base::Json::array());
  program.writeLine("switch2-usb off");
  // On again: the controller is woken again, and the old state is gone, so nothing is
  // reported until it sends again.
  switchOn(program);
  sendPacket(program, packetHex(5, 0x02));
  const auto frame = expectConnected(program);
  EXPECT_EQ(frame["buttons"]["y"], true);
  EXPECT_EQ(frame["buttons"]["b"], false);
}

TEST(PadbridgeSwitch2, OnTwiceStartsOneDriverAndOffWhileOffDoesNothing) {
  auto program = launch({pro2Device()});
  skipStartRecords(program, 5);
  program.writeLine("switch2-usb off");
  switchOn(program);
  program.writeLine("switch2-usb on");
  program.writeLine("switch2-usb off");
  ASSERT_TRUE(program.control().waitForLog("usb-close"));
  program.control().sync();
  EXPECT_EQ(program.control().logOf("usb-open").size(), 1u);
  EXPECT_EQ(program.control().logOf("usb-write").size(), 10u);
  // Never connected: the family was absent all along, so off writes nothing.
  EXPECT_TRUE(stopAndCollect(program).empty());
}

TEST(PadbridgeSwitch2, AFrameworkNintendoControllerTakesPrecedenceOverTheUsbPath) {
  auto program = launch({kJoyCon, pro2Device()});
  skipStartRecords(program, 1 + 1 + 1 + 2 + 1);  // log, xbox, playstation, nintendo (2), generic
  switchOn(program);
  // The driver decodes a packet before it takes the next one: once both are taken, the
  // controller is connected.
  sendPacket(program, packetHex(5, 0x04));
  sendPacket(program, packetHex(5, 0x04));
  waitUntilTaken(program);
  program.control().requestOk({{"cmd", "disconnect"}, {"device", "joycon"}});
  // No absent record for the family: the USB path reports it instead.
  EXPECT_EQ(next(program)["message"], "no GameController devices");
  EXPECT_EQ(expectConnected(program)["buttons"]["a"], true);
}

// The driver's fallbacks: a shared open when another owner holds the device, and the bulk
// pipe alone when there is no HID device to read.
struct FallbackCase {
  const char* name;
  std::function<void(base::Json&)> change;
};
// Test logs name the case, not its bytes.
void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

class PadbridgeSwitch2Fallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(PadbridgeSwitch2Fallback, TheControllerIsStillWokenAndRead) {
  base::Json pro2 = pro2Device();
  GetParam().change(pro2);
  auto program = launch({pro2});
  skipStartRecords(program, 5);
  switchOn(program);
  sendPacket(program, packetHex(7, 0x40));
  EXPECT_EQ(expectConnected(program)["buttons"]["lb"], true);
}

INSTANTIATE_TEST_SUITE_P(Fallbacks, PadbridgeSwitch2Fallback,
                         testing::Values(FallbackCase{"HeldByAnotherOwner", [](base::Json& d) { d["usb"]["seizable"] = false; }},
                                         FallbackCase{"WithoutHidDevice", [](base::Json& d) { d.erase("hid"); }}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A controller that stops answering must not hold "switch2-usb off": every transfer is bounded.
struct SilentCase {
  const char* name;
  bool silentFromTheStart;
};
// Test logs name the case, not its bytes.
void PrintTo(const SilentCase& c, std::ostream* out) { *out << c.name; }

class PadbridgeSilentController : public testing::TestWithParam<SilentCase> {};

TEST_P(PadbridgeSilentController, OffReturnsAndReleasesTheController) {
  base::Json pro2 = pro2Device();
  if (GetParam().silentFromTheStart) pro2["usb"]["answers"] = false;
  auto program = launch({pro2});
  skipStartRecords(program, 5);
  if (GetParam().silentFromTheStart) {
    program.writeLine("switch2-usb on");
    // The first command's write is given up after its time-out.
    ASSERT_TRUE(program.control().waitForLog("usb-write-timeout"));
  } else {
    switchOn(program);
    sendPacket(program, packetHex(5, 0x04));
    expectConnected(program);
    program.control().requestOk({{"cmd", "set"}, {"facet", "devices"}, {"device", "pro2"}, {"answers", false}});
  }
  program.writeLine("switch2-usb off");
  // sync answers only once the main thread is idle again, so off has returned.
  program.control().sync();
  EXPECT_EQ(usbState(program)["openInterfaces"], base::Json::array());
  const auto rest = stopAndCollect(program);
  std::vector<base::Json> records;
  for (const auto& r : rest) {
    if (notFrame(r)) records.push_back(r);
  }
  if (GetParam().silentFromTheStart) {
    EXPECT_TRUE(records.empty());
  } else {
    EXPECT_EQ(records, std::vector<base::Json>{absent("nintendo")});
  }
}

INSTANTIATE_TEST_SUITE_P(Silent, PadbridgeSilentController,
                         testing::Values(SilentCase{"FromTheStart", true}, SilentCase{"AfterItWasReported", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace padbridge
