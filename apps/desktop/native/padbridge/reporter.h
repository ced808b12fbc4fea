#pragma once
// The bridge's reporter: reconciles the reports with the framework's controllers (one observed
// controller per family), writes presence records when a family's record changes and frames
// on every input change, and runs the USB Pro Controller path, which reports the "nintendo"
// family while no framework controller of that family is there. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "apps/desktop/native/padbridge/switch2_usb.h"
#include "base/json.h"
#include "platform/game_controllers.h"
#include "platform/runloop.h"

namespace padbridge {

class XboxGamepadReporter : public std::enable_shared_from_this<XboxGamepadReporter> {
 public:
  using Emit = std::function<void(const base::Json& record)>;
  explicit XboxGamepadReporter(Emit emit) : emit_(std::move(emit)) {}

  // Watches connects and disconnects, then refreshes once.
  void start();
  void refresh();
  void setSwitch2UsbWanted(bool wanted);

 private:
  void refreshSwitch2IfNeeded();
  void attach(const platform::controllers::ControllerRef& controller);
  void emitPresence(const platform::controllers::GameController& controller, const std::string& family);
  void emitFrame(const platform::controllers::GameController& controller, const std::string& family);
  void emitSwitch2(const Switch2UsbState& state);
  void emitAbsent(const std::string& family);
  bool signatureIs(const std::string& family, std::string_view signature) const;

  Emit emit_;
  std::map<std::string, platform::controllers::ControllerRef> observed_;
  std::optional<std::string> lastSeenSummary_;
  std::map<std::string, std::string> lastPresenceSignature_;
  bool switch2UsbWanted_ = false;
  std::unique_ptr<platform::Timer> switch2PollTimer_;
  std::unique_ptr<platform::controllers::Observation> connections_;
  Switch2UsbDriver switch2Usb_;
};

}  // namespace padbridge
