// Input devices in process, on the default desktop (an Xbox controller over Bluetooth and a
// Switch 2 Pro Controller on USB): transfers and their time-outs, unplugging, HID reports on
// the scheduled thread, controller input and notifications.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/game_controllers.h"
#include "platform/hid.h"
#include "platform/runloop.h"
#include "platform/sim/desktop.h"
#include "platform/usb.h"

namespace {

namespace usb = platform::usb;
using platform::sim::Desktop;

base::Json control(base::Json request) { return Desktop::instance().control(request); }

// Every case starts from the default desktop's devices, whatever the case before it in the
// same process unplugged, queued or silenced.
class DefaultDevices : public testing::Test {
 protected:
  void SetUp() override {
    auto& desktop = Desktop::instance();
    const auto present = control({{"cmd", "dump"}, {"facet", "devices"}})["world"]["devices"]["devices"];
    for (const auto& device : present) ASSERT_TRUE(control({{"cmd", "unplug"}, {"device", device["id"]}})["ok"]);
    const auto* facet = desktop.facetByName("devices");
    ASSERT_NE(facet, nullptr);
    const auto defaults = facet->defaultScenario();
    for (const auto& device : defaults["connected"]) {
      ASSERT_TRUE(control({{"cmd", "connect"}, {"device", device}})["ok"]);
    }
  }
};
class SimUsb : public DefaultDevices {};
class SimHid : public DefaultDevices {};
class SimControllers : public DefaultDevices {};

// The Pro Controller's vendor interface, opened.
std::unique_ptr<usb::Interface> openVendorInterface() {
  const auto services = usb::matchingServices({std::string(usb::kHostDeviceClass), 0x057E, 0x2069});
  if (!services || services->size() != 1) return nullptr;
  auto device = usb::createDeviceInterface(services->front());
  if (!device || device->openSeize() != usb::kIoReturnSuccess) return nullptr;
  const auto interfaces = device->createInterfaceIterator({});
  if (!interfaces || interfaces->size() != 2) return nullptr;
  auto iface = usb::createInterfaceInterface((*interfaces)[1]);
  if (!iface || iface->interfaceNumber() != 1 || iface->open() != usb::kIoReturnSuccess) return nullptr;
  return iface;
}

TEST_F(SimUsb, FindsTheDeviceOnlyUnderItsClassVendorAndProduct) {
  EXPECT_EQ(usb::matchingServices({std::string(usb::kLegacyDeviceClass), 0x057E, 0x2069})->size(), 0u);
  EXPECT_EQ(usb::matchingServices({std::string(usb::kHostDeviceClass), 0x057E, 0x2068})->size(), 0u);
  EXPECT_FALSE(usb::matchingServices({"IOUSBNothing", 0x057E, 0x2069}));
  EXPECT_FALSE(usb::serviceClassExists("IOUSBNothing"));
}

TEST_F(SimUsb, PipesOfTheVendorInterfaceAreOneBulkInAndOneBulkOut) {
  auto iface = openVendorInterface();
  ASSERT_TRUE(iface);
  ASSERT_EQ(iface->numEndpoints(), 2);
  usb::PipeProperties in;
  usb::PipeProperties out;
  ASSERT_EQ(iface->pipeProperties(1, in), usb::kIoReturnSuccess);
  ASSERT_EQ(iface->pipeProperties(2, out), usb::kIoReturnSuccess);
  EXPECT_EQ(in.direction, usb::Direction::in);
  EXPECT_EQ(out.direction, usb::Direction::out);
  EXPECT_EQ(in.transferType, usb::TransferType::bulk);
  EXPECT_EQ(iface->pipeProperties(3, in), usb::kIoReturnBadArgument);
  // A second opener is refused while the interface is open.
  const auto again = usb::createInterfaceInterface(
      usb::createDeviceInterface(usb::matchingServices({std::string(usb::kHostDeviceClass), 0x057E, 0x2069})->front())
          ->createInterfaceIterator({})
          ->at(1));
  EXPECT_EQ(again->open(), usb::kIoReturnExclusiveAccess);
}

TEST_F(SimUsb, AWriteIsAnsweredAndReadsTakeQueuedTransfersInOrder) {
  auto iface = openVendorInterface();
  ASSERT_TRUE(iface);
  const std::vector<std::uint8_t> command = {0x07, 0x91, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  ASSERT_EQ(iface->writePipe(2, command, 100, 100), usb::kIoReturnSuccess);
  ASSERT_TRUE(control({{"cmd", "input"}, {"device", "pro2"}, {"bulk", "0a0b0c"}})["ok"]);
  std::array<std::uint8_t, 64> buffer{};
  std::uint32_t size = 0;
  ASSERT_EQ(iface->readPipe(1, buffer, size, 10000, 10000), usb::kIoReturnSuccess);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size),
            (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(iface->readPipe(1, buffer, size, 10000, 10000), usb::kIoReturnSuccess);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size), (std::vector<std::uint8_t>{0x0a, 0x0b, 0x0c}));
  // Nothing queued: the read ends with the time-out status.
  EXPECT_EQ(iface->readPipe(1, buffer, size, 5, 5), usb::kIoUsbTransactionTimeout);
  EXPECT_EQ(size, 0u);
  // Writing to an IN pipe is refused.
  EXPECT_EQ(iface->writePipe(1, command, 100, 100), usb::kIoReturnBadArgument);
}

TEST_F(SimUsb, ASilentDeviceEndsTransfersOnlyWithTheirTimeOut) {
  auto iface = openVendorInterface();
  ASSERT_TRUE(iface);
  ASSERT_TRUE(control({{"cmd", "input"}, {"device", "pro2"}, {"bulk", "01"}})["ok"]);
  ASSERT_TRUE(control({{"cmd", "set"}, {"facet", "devices"}, {"device", "pro2"}, {"answers", false}})["ok"]);
  const std::vector<std::uint8_t> command = {0x01};
  EXPECT_EQ(iface->writePipe(2, command, 20, 20), usb::kIoUsbTransactionTimeout);
  std::array<std::uint8_t, 64> buffer{};
  std::uint32_t size = 0;
  EXPECT_EQ(iface->readPipe(1, buffer, size, 20, 20), usb::kIoUsbTransactionTimeout);
  // A write without a time-out waits until the device answers again.
  std::thread answerLater([] { control({{"cmd", "set"}, {"facet", "devices"}, {"device", "pro2"}, {"answers", true}}); });
  EXPECT_EQ(iface->writePipe(2, command, 0, 0), usb::kIoReturnSuccess);
  answerLater.join();
  EXPECT_EQ(iface->readPipe(1, buffer, size, 10000, 10000), usb::kIoReturnSuccess);
  EXPECT_EQ(size, 1u);
}

TEST_F(SimUsb, UnpluggingEndsAWaitingReadWithNoDevice) {
  auto iface = openVendorInterface();
  ASSERT_TRUE(iface);
  std::thread unplug([] { control({{"cmd", "unplug"}, {"device", "pro2"}}); });
  std::array<std::uint8_t, 64> buffer{};
  std::uint32_t size = 0;
  // No time-out: only the unplug can end it.
  EXPECT_EQ(iface->readPipe(1, buffer, size, 0, 0), usb::kIoReturnNoDevice);
  unplug.join();
  EXPECT_EQ(usb::matchingServices({std::string(usb::kHostDeviceClass), 0x057E, 0x2069})->size(), 0u);
  // Plugged in again, it is a new device whose interface the old handle does not reach.
  ASSERT_TRUE(control({{"cmd", "connect"},
                       {"device", {{"id", "pro2"}, {"usb", {{"vendor", 0x057E}, {"product", 0x2069}}}}}})["ok"]);
  EXPECT_EQ(iface->readPipe(1, buffer, size, 5, 5), usb::kIoReturnNoDevice);
  EXPECT_TRUE(openVendorInterface());
}

TEST_F(SimUsb, ExclusiveOpenIsRefusedWhileAnotherHolds) {
  const auto service = usb::matchingServices({std::string(usb::kHostDeviceClass), 0x057E, 0x2069})->front();
  auto first = usb::createDeviceInterface(service);
  auto second = usb::createDeviceInterface(service);
  ASSERT_EQ(first->open(), usb::kIoReturnSuccess);
  EXPECT_EQ(second->openSeize(), usb::kIoReturnExclusiveAccess);
  EXPECT_EQ(second->open(), usb::kIoReturnSuccess);
  first.reset();
  second.reset();
  auto third = usb::createDeviceInterface(service);
  EXPECT_EQ(third->openSeize(), usb::kIoReturnSuccess);
}

TEST_F(SimHid, ReportsReachTheScheduledThreadCutToTheBuffer) {
  namespace hid = platform::hid;
  auto manager = hid::createManager();
  manager->setDeviceMatching({{std::string(hid::kVendorIdKey), 0x057E}, {std::string(hid::kProductIdKey), 0x2069}});
  EXPECT_FALSE(manager->copyDevices());  // not open yet
  ASSERT_TRUE(manager->open());
  const auto devices = manager->copyDevices();
  ASSERT_TRUE(devices);
  ASSERT_EQ(devices->size(), 1u);
  EXPECT_EQ(devices->front()->property(hid::kTransportKey), base::Json("USB"));
  EXPECT_EQ(devices->front()->property("Nothing"), std::nullopt);

  std::array<std::uint8_t, 4> buffer{};
  std::vector<std::uint8_t> got;
  std::uint32_t gotId = 0;
  const auto reader = std::this_thread::get_id();
  bool onReader = false;
  devices->front()->registerInputReportCallback(buffer, [&](std::uint32_t id, std::span<const std::uint8_t> report) {
    gotId = id;
    got.assign(report.begin(), report.end());
    onReader = std::this_thread::get_id() == reader;
  });
  manager->scheduleWithCurrentThread();
  ASSERT_TRUE(control({{"cmd", "input"}, {"device", "pro2"}, {"reportId", 48}, {"report", "30 01 02 03 04 05"}})["ok"]);
  ASSERT_TRUE(hid::runCurrentThreadFor(std::chrono::seconds(10)));
  EXPECT_TRUE(onReader);
  EXPECT_EQ(gotId, 48u);
  EXPECT_EQ(got, (std::vector<std::uint8_t>{0x30, 1, 2, 3}));
  // Nothing waiting: the slice ends at its limit without a report.
  EXPECT_FALSE(hid::runCurrentThreadFor(std::chrono::milliseconds(5)));
  // A closed manager's registrations end.
  manager->close();
  ASSERT_TRUE(control({{"cmd", "input"}, {"device", "pro2"}, {"report", "01"}})["ok"]);
  EXPECT_FALSE(hid::runCurrentThreadFor(std::chrono::milliseconds(5)));
}

TEST_F(SimHid, MatchingAnyOfSeveralVendorsFindsEach) {
  namespace hid = platform::hid;
  auto manager = hid::createManager();
  manager->setDeviceMatchingMultiple({{{std::string(hid::kVendorIdKey), 0x045E}}, {{std::string(hid::kVendorIdKey), 0x057E}}});
  manager->open();
  EXPECT_EQ(manager->copyDevices()->size(), 2u);
  manager->setDeviceMatchingMultiple({{{std::string(hid::kVendorIdKey), 0x054C}}});
  EXPECT_FALSE(manager->copyDevices());
}

TEST_F(SimControllers, InputCallsTheHandlerOnTheMainQueueOncePerElement) {
  namespace controllers = platform::controllers;
  const auto list = controllers::currentControllers();
  ASSERT_EQ(list.size(), 1u);
  const auto pad = list.front();
  EXPECT_EQ(pad->info().vendorName, "Microsoft");
  EXPECT_EQ(pad->info().extendedGamepad, controllers::ExtendedProfileKind::xbox);
  int calls = 0;
  pad->setValueChangedHandler([&] { ++calls; });
  ASSERT_TRUE(control({{"cmd", "input"}, {"device", "xbox"}, {"elements", {{"buttonA", true}, {"leftTrigger", 0.25}}}})["ok"]);
  // The refused input changes nothing.
  EXPECT_FALSE(control({{"cmd", "input"}, {"device", "xbox"}, {"elements", {{"buttonB", true}, {"paddle", true}}}})["ok"]);
  platform::mainQueue().async(platform::stopMain);
  platform::runMain();
  EXPECT_EQ(calls, 2);
  const auto input = pad->extendedGamepad();
  ASSERT_TRUE(input);
  EXPECT_TRUE(input->buttonA.pressed);
  EXPECT_FALSE(input->buttonB.pressed);
  EXPECT_FALSE(input->leftTrigger.pressed);
  EXPECT_EQ(input->leftTrigger.value, 0.25f);
  EXPECT_EQ(pad->physicalButtonPressed(controllers::kInputButtonHome), false);
}

TEST_F(SimControllers, DisconnectNotifiesAndKeepsTheDevicesOtherSides) {
  namespace controllers = platform::controllers;
  int connects = 0;
  int disconnects = 0;
  auto observation = controllers::observeConnections([&] { ++connects; }, [&] { ++disconnects; });
  const auto before = controllers::currentControllers();
  ASSERT_TRUE(control({{"cmd", "disconnect"}, {"device", "xbox"}})["ok"]);
  EXPECT_TRUE(controllers::currentControllers().empty());
  EXPECT_EQ(Desktop::instance().control({{"cmd", "dump"}, {"facet", "devices"}})["world"]["devices"]["devices"][0]["hid"]["Transport"],
            "Bluetooth Low Energy");
  ASSERT_TRUE(control({{"cmd", "unplug"}, {"device", "xbox"}})["ok"]);
  base::Json again = {{"id", "xbox"}, {"controller", {{"productCategory", "Xbox Wireless Controller"}, {"profile", "xbox"}}}};
  ASSERT_TRUE(control({{"cmd", "connect"}, {"device", again}})["ok"]);
  const auto after = controllers::currentControllers();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_NE(after.front(), before.front());  // a controller that connects again is a new object
  platform::mainQueue().async(platform::stopMain);
  platform::runMain();
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(disconnects, 1);
}

}  // namespace
