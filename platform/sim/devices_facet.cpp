// The devices facet: scenario, control commands and dump. Documented in
// docs/simulated-desktop/devices.md.

#include "platform/sim/devices_facet.h"

#include <algorithm>
#include <stdexcept>

#include "base/hex.h"

namespace platform::sim {
namespace {

using controllers::ButtonInput;
using controllers::ExtendedGamepadInput;
using controllers::ExtendedProfileKind;

// ---- reading descriptions ----------------------------------------------------------------

std::optional<ExtendedProfileKind> profileNamed(const std::string& name, bool& ok) {
  ok = true;
  if (name == "extended") return ExtendedProfileKind::generic;
  if (name == "xbox") return ExtendedProfileKind::xbox;
  if (name == "dualShock") return ExtendedProfileKind::dualShock;
  ok = false;
  return std::nullopt;
}

std::string profileName(std::optional<ExtendedProfileKind> kind) {
  if (!kind) return "none";
  switch (*kind) {
    case ExtendedProfileKind::xbox:
      return "xbox";
    case ExtendedProfileKind::dualShock:
      return "dualShock";
    case ExtendedProfileKind::generic:
      break;
  }
  return "extended";
}

bool readController(const base::Json& json, ControllerModel& out, std::string& error) {
  base::FieldReader r(json);
  out.info.vendorName = r.optional<std::string>("vendorName");
  out.info.productCategory = r.optionalOr<std::string>("productCategory", "Gamepad");
  const auto profile = json.is_object() && json.contains("profile") ? std::optional(json["profile"]) : std::nullopt;
  const auto battery = r.optional<base::Json>("battery");
  const auto without = r.optionalOr<std::vector<std::string>>("without", {});
  if (!r.ok()) {
    error = "controller: " + r.error();
    return false;
  }
  out.info.extendedGamepad = ExtendedProfileKind::generic;
  if (profile && profile->is_null()) {
    out.info.extendedGamepad = std::nullopt;
  } else if (profile) {
    bool ok = false;
    if (profile->is_string()) out.info.extendedGamepad = profileNamed(profile->get<std::string>(), ok);
    if (!ok) {
      error = "controller: profile: expected \"extended\", \"xbox\", \"dualShock\" or null";
      return false;
    }
  }
  if (battery) {
    base::FieldReader b(*battery);
    controllers::Battery value{b.required<int>("state"), static_cast<float>(b.required<double>("level"))};
    if (!b.ok()) {
      error = "controller: battery: " + b.error();
      return false;
    }
    out.info.battery = value;
  }
  for (const auto& element : without) {
    if (element == "buttonOptions") {
      out.input.buttonOptions.reset();
    } else if (element == "leftThumbstickButton") {
      out.input.leftThumbstickButton.reset();
    } else if (element == "rightThumbstickButton") {
      out.input.rightThumbstickButton.reset();
    } else if (element == "buttonHome") {
      out.hasHome = false;
    } else {
      error = "controller: without: no optional element \"" + element + "\"";
      return false;
    }
  }
  return true;
}

ExtendedGamepadInput fullInput() {
  ExtendedGamepadInput input;
  input.buttonOptions = ButtonInput{};
  input.leftThumbstickButton = ButtonInput{};
  input.rightThumbstickButton = ButtonInput{};
  return input;
}

bool readEndpoint(const base::Json& json, UsbEndpointModel& out, std::string& error) {
  base::FieldReader r(json);
  const auto direction = r.required<std::string>("direction");
  const auto type = r.optionalOr<std::string>("type", "bulk");
  out.maxPacketSize = r.optionalOr<std::uint16_t>("maxPacketSize", 64);
  if (!r.ok()) {
    error = r.error();
    return false;
  }
  if (direction != "in" && direction != "out") {
    error = "direction: expected \"in\" or \"out\"";
    return false;
  }
  out.direction = direction == "in" ? usb::Direction::in : usb::Direction::out;
  if (type == "bulk") {
    out.type = usb::TransferType::bulk;
  } else if (type == "interrupt") {
    out.type = usb::TransferType::interrupt;
  } else {
    error = "type: expected \"bulk\" or \"interrupt\"";
    return false;
  }
  return true;
}

// The Switch 2 Pro Controller's layout: a HID interface, then the vendor interface with its
// two bulk pipes.
std::vector<UsbInterfaceModel> defaultInterfaces() {
  return {UsbInterfaceModel{0, {{usb::Direction::in, usb::TransferType::interrupt, 64}}, 0, false, {}},
          UsbInterfaceModel{1,
                            {{usb::Direction::in, usb::TransferType::bulk, 64}, {usb::Direction::out, usb::TransferType::bulk, 64}},
                            0,
                            false,
                            {}}};
}

bool readUsb(const base::Json& json, UsbModel& out, std::string& error) {
  base::FieldReader r(json);
  out.vendor = r.required<std::int32_t>("vendor");
  out.product = r.required<std::int32_t>("product");
  out.serviceClass = r.optionalOr<std::string>("serviceClass", std::string(usb::kHostDeviceClass));
  out.seizable = r.optionalOr<bool>("seizable", true);
  out.answers = r.optionalOr<bool>("answers", true);
  const auto reply = r.optional<std::string>("reply");
  const auto interfaces = r.optional<std::vector<base::Json>>("interfaces");
  if (!r.ok()) {
    error = "usb: " + r.error();
    return false;
  }
  if (reply) {
    out.reply = base::hexDecode(*reply);
    if (!out.reply) {
      error = "usb: reply: expected hexadecimal bytes";
      return false;
    }
  }
  if (!interfaces) {
    out.interfaces = defaultInterfaces();
    return true;
  }
  for (const auto& item : *interfaces) {
    base::FieldReader ir(item);
    UsbInterfaceModel iface;
    iface.number = ir.required<std::uint8_t>("number");
    const auto endpoints = ir.optionalOr<std::vector<base::Json>>("endpoints", {});
    if (!ir.ok()) {
      error = "usb: interfaces: " + ir.error();
      return false;
    }
    for (const auto& e : endpoints) {
      UsbEndpointModel endpoint;
      if (!readEndpoint(e, endpoint, error)) {
        error = "usb: interfaces: endpoints: " + error;
        return false;
      }
      iface.endpoints.push_back(endpoint);
    }
    out.interfaces.push_back(std::move(iface));
  }
  return true;
}

// ---- element input ---------------------------------------------------------------------

bool readButton(const base::Json& value, ButtonInput& out) {
  if (value.is_boolean()) {
    out.pressed = value.get<bool>();
    out.value = out.pressed ? 1.0f : 0.0f;
    return true;
  }
  if (value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 1) {
    out.value = static_cast<float>(value.get<double>());
    out.pressed = out.value >= 0.5f;
    return true;
  }
  return false;
}

bool readStick(const base::Json& value, controllers::StickInput& out) {
  base::FieldReader r(value);
  const double x = r.required<double>("x");
  const double y = r.required<double>("y");
  if (!r.ok() || x < -1 || x > 1 || y < -1 || y > 1) return false;
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

// Sets one element; an error for an element the controller lacks or a bad value.
std::optional<std::string> setElement(ControllerModel& model, const std::string& name, const base::Json& value) {
  auto& in = model.input;
  std::map<std::string, ButtonInput*> buttons = {
      {"buttonA", &in.buttonA},           {"buttonB", &in.buttonB},         {"buttonX", &in.buttonX},
      {"buttonY", &in.buttonY},           {"leftShoulder", &in.leftShoulder}, {"rightShoulder", &in.rightShoulder},
      {"leftTrigger", &in.leftTrigger},   {"rightTrigger", &in.rightTrigger}, {"buttonMenu", &in.buttonMenu},
      {"dpadUp", &in.dpadUp},             {"dpadDown", &in.dpadDown},       {"dpadLeft", &in.dpadLeft},
      {"dpadRight", &in.dpadRight}};
  if (in.buttonOptions) buttons["buttonOptions"] = &*in.buttonOptions;
  if (in.leftThumbstickButton) buttons["leftThumbstickButton"] = &*in.leftThumbstickButton;
  if (in.rightThumbstickButton) buttons["rightThumbstickButton"] = &*in.rightThumbstickButton;
  const std::string badValue = name + ": expected a boolean or a number from 0 to 1";
  if (auto it = buttons.find(name); it != buttons.end()) {
    if (!readButton(value, *it->second)) return badValue;
    return std::nullopt;
  }
  if (name == "buttonHome" && model.hasHome) {
    ButtonInput home;
    if (!readButton(value, home)) return badValue;
    model.homePressed = home.pressed;
    return std::nullopt;
  }
  if (name == "leftThumbstick" || name == "rightThumbstick") {
    auto& stick = name == "leftThumbstick" ? in.leftThumbstick : in.rightThumbstick;
    if (!readStick(value, stick)) return name + ": expected {\"x\", \"y\"} from -1 to 1";
    return std::nullopt;
  }
  return "the controller has no element \"" + name + "\"";
}

base::Json buttonJson(const ButtonInput& b) { return {{"pressed", b.pressed}, {"value", b.value}}; }

base::Json controllerDump(const ControllerModel& m) {
  const auto& in = m.input;
  base::Json input = {{"buttonA", buttonJson(in.buttonA)},
                      {"buttonB", buttonJson(in.buttonB)},
                      {"buttonX", buttonJson(in.buttonX)},
                      {"buttonY", buttonJson(in.buttonY)},
                      {"leftShoulder", buttonJson(in.leftShoulder)},
                      {"rightShoulder", buttonJson(in.rightShoulder)},
                      {"leftTrigger", buttonJson(in.leftTrigger)},
                      {"rightTrigger", buttonJson(in.rightTrigger)},
                      {"buttonMenu", buttonJson(in.buttonMenu)},
                      {"dpadUp", buttonJson(in.dpadUp)},
                      {"dpadDown", buttonJson(in.dpadDown)},
                      {"dpadLeft", buttonJson(in.dpadLeft)},
                      {"dpadRight", buttonJson(in.dpadRight)},
                      {"leftThumbstick", {{"x", in.leftThumbstick.x}, {"y", in.leftThumbstick.y}}},
                      {"rightThumbstick", {{"x", in.rightThumbstick.x}, {"y", in.rightThumbstick.y}}}};
  if (in.buttonOptions) input["buttonOptions"] = buttonJson(*in.buttonOptions);
  if (in.leftThumbstickButton) input["leftThumbstickButton"] = buttonJson(*in.leftThumbstickButton);
  if (in.rightThumbstickButton) input["rightThumbstickButton"] = buttonJson(*in.rightThumbstickButton);
  if (m.hasHome) input["buttonHome"] = m.homePressed;
  base::Json out = {{"vendorName", m.info.vendorName ? base::Json(*m.info.vendorName) : base::Json(nullptr)},
                    {"productCategory", m.info.productCategory},
                    {"profile", profileName(m.info.extendedGamepad)},
                    {"input", std::move(input)}};
  if (m.info.battery) out["battery"] = {{"state", m.info.battery->state}, {"level", m.info.battery->level}};
  return out;
}

}  // namespace

// ---- facet -----------------------------------------------------------------------------

base::Json DevicesFacet::defaultScenario() const {
  return {{"connected",
           base::Json::array(
               {{{"id", "xbox"},
                 {"controller",
                  {{"vendorName", "Microsoft"},
                   {"productCategory", "Xbox Wireless Controller"},
                   {"profile", "xbox"},
                   {"battery", {{"state", 0}, {"level", 0.8}}}}},
                 {"hid",
                  {{"VendorID", 0x045E},
                   {"ProductID", 0x0B13},
                   {"Product", "Xbox Wireless Controller"},
                   {"Manufacturer", "Microsoft"},
                   {"Transport", "Bluetooth Low Energy"}}}},
                {{"id", "pro2"},
                 {"hid",
                  {{"VendorID", 0x057E}, {"ProductID", 0x2069}, {"Product", "Pro Controller"}, {"Manufacturer", "Nintendo"}, {"Transport", "USB"}}},
                 {"usb", {{"vendor", 0x057E}, {"product", 0x2069}, {"reply", "0101000000000000"}}}}})}};
}

std::optional<std::string> DevicesFacet::load(const base::Json& section) {
  base::FieldReader r(section);
  const auto connected = r.optionalOr<std::vector<base::Json>>("connected", {});
  if (!r.ok()) return r.error();
  for (const auto& device : connected) {
    if (auto error = connect(device)) return "connected: " + *error;
  }
  return std::nullopt;
}

DeviceModel* DevicesFacet::findDevice(std::string_view id) {
  for (auto& d : devices_) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

DeviceModel* DevicesFacet::findDeviceByGeneration(std::string_view id, std::uint64_t generation) {
  DeviceModel* device = findDevice(id);
  return device && device->generation == generation ? device : nullptr;
}

DevicesFacet::UsbLocation DevicesFacet::findUsbService(std::uint64_t registryId) {
  for (auto& d : devices_) {
    if (!d.usb) continue;
    if (d.usb->registryId == registryId) return {&d, nullptr};
    for (auto& iface : d.usb->interfaces) {
      if (iface.registryId == registryId) return {&d, &iface};
    }
  }
  return {};
}

std::optional<std::string> DevicesFacet::connect(const base::Json& description) {
  base::FieldReader r(description);
  const auto id = r.required<std::string>("id");
  const auto controller = r.optional<base::Json>("controller");
  const auto hidProperties = r.optional<base::Json>("hid");
  const auto usbPart = r.optional<base::Json>("usb");
  if (!r.ok()) return r.error();
  if (findDevice(id)) return "device \"" + id + "\" is already connected";
  DeviceModel device;
  device.id = id;
  device.generation = ++lastGeneration_;
  std::string error;
  if (controller) {
    ControllerModel model;
    model.input = fullInput();
    if (!readController(*controller, model, error)) return error;
    device.controller = std::make_shared<SimController>(std::move(model));
  }
  if (hidProperties) {
    if (!hidProperties->is_object()) return "hid: expected an object of properties";
    device.hid = *hidProperties;
  }
  if (usbPart) {
    UsbModel model;
    if (!readUsb(*usbPart, model, error)) return error;
    model.registryId = nextRegistryId();
    for (auto& iface : model.interfaces) iface.registryId = nextRegistryId();
    device.usb = std::move(model);
  }
  const bool isController = device.controller != nullptr;
  devices_.push_back(std::move(device));
  if (isController) notifyConnections(true);
  changed_.notify_all();
  return std::nullopt;
}

std::optional<std::string> DevicesFacet::disconnectController(const std::string& id) {
  DeviceModel* device = findDevice(id);
  if (!device || !device->controller) return "no connected controller \"" + id + "\"";
  device->controller.reset();
  notifyConnections(false);
  return std::nullopt;
}

std::optional<std::string> DevicesFacet::unplug(const std::string& id) {
  auto it = std::find_if(devices_.begin(), devices_.end(), [&](const DeviceModel& d) { return d.id == id; });
  if (it == devices_.end()) return "no device \"" + id + "\"";
  const bool hadController = it->controller != nullptr;
  devices_.erase(it);
  if (hadController) notifyConnections(false);
  // Transfers in flight on the device end with "no device".
  changed_.notify_all();
  return std::nullopt;
}

std::optional<std::string> DevicesFacet::input(const base::Json& request) {
  base::FieldReader r(request);
  const auto id = r.required<std::string>("device");
  const auto elements = r.optional<base::Json>("elements");
  const auto bulk = r.optional<std::string>("bulk");
  const auto report = r.optional<std::string>("report");
  const auto reportId = r.optionalOr<std::uint32_t>("reportId", 0);
  const auto interfaceNumber = r.optional<std::uint8_t>("interface");
  if (!r.ok()) return r.error();
  if ((elements ? 1 : 0) + (bulk ? 1 : 0) + (report ? 1 : 0) != 1) return "give one of \"elements\", \"bulk\" or \"report\"";
  DeviceModel* device = findDevice(id);
  if (!device) return "no device \"" + id + "\"";

  if (elements) {
    if (!device->controller) return "device \"" + id + "\" has no connected controller";
    if (!elements->is_object()) return "elements: expected an object";
    auto& model = device->controller->model();
    ControllerModel changedModel = model;
    for (const auto& [name, value] : elements->items()) {
      if (auto error = setElement(changedModel, name, value)) return error;
    }
    model = changedModel;
    // The framework calls the handler once per changed element, on the main queue.
    if (model.info.extendedGamepad && device->controller->valueChangedHandler()) {
      for (std::size_t i = 0; i < elements->size(); ++i) platform::mainQueue().async(device->controller->valueChangedHandler());
    }
    desktop().log("controller-input", {{"device", id}, {"elements", *elements}});
    return std::nullopt;
  }

  const auto bytes = base::hexDecode(bulk ? *bulk : *report);
  if (!bytes) return std::string(bulk ? "bulk" : "report") + ": expected hexadecimal bytes";
  if (report) {
    if (!device->hid) return "device \"" + id + "\" is not a HID device";
    deliverReport(*device, reportId, *bytes);
    return std::nullopt;
  }
  if (!device->usb) return "device \"" + id + "\" is not a USB device";
  for (auto& iface : device->usb->interfaces) {
    if (interfaceNumber && iface.number != *interfaceNumber) continue;
    for (const auto& endpoint : iface.endpoints) {
      if (endpoint.direction != usb::Direction::in || endpoint.type != usb::TransferType::bulk) continue;
      if (bytes->size() > endpoint.maxPacketSize) return "bulk: longer than the pipe's packet size";
      iface.pending.push_back(*bytes);
      changed_.notify_all();
      return std::nullopt;
    }
  }
  return "device \"" + id + "\" has no bulk IN pipe there";
}

std::optional<std::string> DevicesFacet::applySet(const base::Json& request) {
  base::FieldReader r(request);
  const auto id = r.required<std::string>("device");
  const auto battery = r.optional<base::Json>("battery");
  const auto answers = r.optional<bool>("answers");
  if (!r.ok()) return r.error();
  DeviceModel* device = findDevice(id);
  if (!device) return "no device \"" + id + "\"";
  if (battery && !device->controller) return "device \"" + id + "\" has no connected controller";
  if (answers && !device->usb) return "device \"" + id + "\" is not a USB device";
  if (battery) {
    auto& info = device->controller->model().info;
    if (battery->is_null()) {
      info.battery.reset();
    } else {
      base::FieldReader b(*battery);
      controllers::Battery value{b.required<int>("state"), static_cast<float>(b.required<double>("level"))};
      if (!b.ok()) return "battery: " + b.error();
      info.battery = value;
    }
  }
  if (answers) {
    device->usb->answers = *answers;
    changed_.notify_all();
  }
  return std::nullopt;
}

base::Json DevicesFacet::command(std::string_view cmd, const base::Json& request) {
  auto lock = desktop().lock();
  std::optional<std::string> error;
  auto idOf = [&]() -> std::optional<std::string> {
    base::FieldReader r(request);
    const auto id = r.required<std::string>("device");
    if (!r.ok()) {
      error = r.error();
      return std::nullopt;
    }
    return id;
  };
  if (cmd == "connect") {
    base::FieldReader r(request);
    const auto device = r.required<base::Json>("device");
    error = r.ok() ? connect(device) : r.error();
    if (!error) desktop().log("device-connected", {{"device", device.value("id", "")}});
  } else if (cmd == "disconnect") {
    if (const auto id = idOf()) {
      error = disconnectController(*id);
      if (!error) desktop().log("controller-disconnected", {{"device", *id}});
    }
  } else if (cmd == "unplug") {
    if (const auto id = idOf()) {
      error = unplug(*id);
      if (!error) desktop().log("device-unplugged", {{"device", *id}});
    }
  } else if (cmd == "input") {
    error = input(request);
  } else {
    return Facet::command(cmd, request);
  }
  if (error) return base::Json{{"error", *error}};
  return base::Json::object();
}

base::Json DevicesFacet::set(const base::Json& request) {
  auto lock = desktop().lock();
  if (auto error = applySet(request)) return base::Json{{"error", *error}};
  return base::Json::object();
}

base::Json DevicesFacet::dump() const {
  base::Json devices = base::Json::array();
  for (const auto& d : devices_) {
    base::Json entry = {{"id", d.id}};
    if (d.controller) entry["controller"] = controllerDump(d.controller->model());
    if (d.hid) entry["hid"] = *d.hid;
    if (d.usb) {
      base::Json open = base::Json::array();
      std::size_t pending = 0;
      for (const auto& iface : d.usb->interfaces) {
        if (iface.open) open.push_back(iface.number);
        pending += iface.pending.size();
      }
      entry["usb"] = {{"vendor", d.usb->vendor},          {"product", d.usb->product}, {"answers", d.usb->answers},
                      {"deviceOpen", d.usb->openCount > 0}, {"openInterfaces", std::move(open)}, {"pending", pending}};
    }
    devices.push_back(std::move(entry));
  }
  return {{"devices", std::move(devices)}, {"monitorsBackgroundEvents", monitorsBackgroundEvents}};
}

// ---- notifications -----------------------------------------------------------------------

std::uint64_t DevicesFacet::addConnectionObserver(Block onConnect, Block onDisconnect) {
  connectionObservers_.emplace(++lastObserverId_, std::make_pair(std::move(onConnect), std::move(onDisconnect)));
  return lastObserverId_;
}

void DevicesFacet::removeConnectionObserver(std::uint64_t id) { connectionObservers_.erase(id); }

void DevicesFacet::notifyConnections(bool connected) {
  for (const auto& [_, observer] : connectionObservers_) {
    platform::mainQueue().async(connected ? observer.first : observer.second);
  }
}

void DevicesFacet::addHidManager(const std::shared_ptr<HidManagerState>& manager) {
  std::erase_if(hidManagers_, [](const auto& weak) { return weak.expired(); });
  hidManagers_.push_back(manager);
}

void DevicesFacet::deliverReport(const DeviceModel& device, std::uint32_t reportId, std::vector<std::uint8_t> report) {
  for (const auto& weak : hidManagers_) {
    const auto manager = weak.lock();
    if (!manager || !manager->open) continue;
    const auto loop = manager->runLoop.lock();
    if (!loop) continue;  // not scheduled: the report is not delivered
    for (const auto& registration : manager->registrations) {
      if (registration->deviceId != device.id || registration->generation != device.generation) continue;
      std::weak_ptr<HidRegistration> weakRegistration = registration;
      loop->post([weakRegistration, reportId, report] {
        std::span<std::uint8_t> buffer;
        hid::InputReportCallback callback;
        {
          auto& desktop = Desktop::instance();
          auto guard = desktop.lock();
          const auto live = weakRegistration.lock();
          if (!live || !live->active) return;
          buffer = live->buffer;
          callback = live->callback;
        }
        // The system copies the report into the registered buffer, cut to its size.
        const std::size_t length = std::min(buffer.size(), report.size());
        std::copy_n(report.begin(), length, buffer.begin());
        callback(reportId, std::span<const std::uint8_t>(buffer.data(), length));
      });
    }
  }
}

SIMDESK_FACET(DevicesFacet);

}  // namespace platform::sim
