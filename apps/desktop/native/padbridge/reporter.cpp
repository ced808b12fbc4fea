#include "apps/desktop/native/padbridge/reporter.h"

#include "apps/desktop/native/padbridge/families.h"
#include "apps/desktop/native/padbridge/records.h"

namespace padbridge {
namespace {

using platform::controllers::ControllerRef;
using platform::controllers::GameController;

constexpr std::string_view kNintendo = "nintendo";
constexpr platform::Duration kSwitch2PollInterval = std::chrono::milliseconds(8);

}  // namespace

void XboxGamepadReporter::start() {
  platform::controllers::setShouldMonitorBackgroundEvents(true);
  std::weak_ptr<XboxGamepadReporter> weak = weak_from_this();
  auto refreshIfAlive = [weak] {
    if (auto self = weak.lock()) self->refresh();
  };
  connections_ = platform::controllers::observeConnections(refreshIfAlive, refreshIfAlive);
  refresh();
}

void XboxGamepadReporter::refresh() {
  const auto controllers = platform::controllers::currentControllers();
  std::vector<platform::controllers::ControllerInfo> infos;
  infos.reserve(controllers.size());
  for (const auto& controller : controllers) infos.push_back(controller->info());

  const std::string summary = controllerSummary(infos);
  if (summary != lastSeenSummary_) {
    lastSeenSummary_ = summary;
    emit_(logRecord(summary.empty() ? "no GameController devices" : "controllers: " + summary));
  }

  // The first supported controller of each family is the one reported.
  std::map<std::string, ControllerRef> picked;
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    if (!isSupportedGamepad(infos[i])) continue;
    picked.emplace(resolveGamepadFamily(infos[i]), controllers[i]);
  }

  for (const auto familyView : kGamepadFamilies) {
    const std::string family(familyView);
    if (auto it = picked.find(family); it != picked.end()) {
      const ControllerRef& controller = it->second;
      auto& observed = observed_[family];
      if (observed != controller) {
        observed = controller;
        attach(controller);
      }
      emitPresence(*controller, family);
      emitFrame(*controller, family);
      continue;
    }
    if (family == kNintendo) {
      observed_.erase(family);
      if (switch2UsbWanted_) continue;  // the USB path reports this family
    }
    if (observed_.contains(family) || !signatureIs(family, kAbsentSignature)) {
      observed_.erase(family);
      emitAbsent(family);
    }
  }
  if (!picked.contains(std::string(kNintendo))) refreshSwitch2IfNeeded();
}

void XboxGamepadReporter::setSwitch2UsbWanted(bool wanted) {
  if (switch2UsbWanted_ == wanted) return;
  switch2UsbWanted_ = wanted;
  if (wanted) {
    switch2Usb_.ensure();  // a driver that cannot start leaves the family absent
    if (!switch2PollTimer_) {
      std::weak_ptr<XboxGamepadReporter> weak = weak_from_this();
      switch2PollTimer_ = platform::scheduleTimer(platform::mainQueue(), kSwitch2PollInterval, true, [weak] {
        if (auto self = weak.lock()) self->refreshSwitch2IfNeeded();
      });
    }
    refreshSwitch2IfNeeded();
    return;
  }
  switch2PollTimer_.reset();
  switch2Usb_.shutdown();
  const std::string family(kNintendo);
  if (!observed_.contains(family) && !signatureIs(family, kAbsentSignature)) emitAbsent(family);
}

void XboxGamepadReporter::refreshSwitch2IfNeeded() {
  const std::string family(kNintendo);
  if (!switch2UsbWanted_ || observed_.contains(family)) return;
  const Switch2UsbState state = switch2Usb_.copyState();
  if (state.connected) {
    emitSwitch2(state);
  } else if (!signatureIs(family, kAbsentSignature)) {
    emitAbsent(family);
  }
}

void XboxGamepadReporter::attach(const ControllerRef& controller) {
  if (!controller->info().extendedGamepad) return;
  std::weak_ptr<XboxGamepadReporter> weakSelf = weak_from_this();
  std::weak_ptr<GameController> weakController = controller;
  controller->setValueChangedHandler([weakSelf, weakController] {
    auto self = weakSelf.lock();
    auto changed = weakController.lock();
    if (!self || !changed) return;
    self->emitFrame(*changed, resolveGamepadFamily(changed->info()));
  });
}

void XboxGamepadReporter::emitPresence(const GameController& controller, const std::string& family) {
  base::Json record = presencePayload(controller);
  record["family"] = family;
  std::string signature = presenceSignature(record);
  if (signatureIs(family, signature)) return;
  lastPresenceSignature_[family] = std::move(signature);
  emit_(record);
}

void XboxGamepadReporter::emitFrame(const GameController& controller, const std::string& family) {
  const auto input = controller.extendedGamepad();
  if (!input) return;
  emit_(frameRecord(family, frameOf(*input, homePressed(controller))));
}

void XboxGamepadReporter::emitSwitch2(const Switch2UsbState& state) {
  const std::string family(kNintendo);
  if (!signatureIs(family, kSwitch2UsbSignature)) {
    lastPresenceSignature_[family] = std::string(kSwitch2UsbSignature);
    emit_(switch2UsbPresenceRecord());
    emit_(logRecord(std::string(kSwitch2UsbLogMessage)));
  }
  emit_(frameRecord(family, frameOf(state)));
}

void XboxGamepadReporter::emitAbsent(const std::string& family) {
  lastPresenceSignature_[family] = std::string(kAbsentSignature);
  emit_(absentRecord(family));
}

bool XboxGamepadReporter::signatureIs(const std::string& family, std::string_view signature) const {
  const auto it = lastPresenceSignature_.find(family);
  return it != lastPresenceSignature_.end() && it->second == signature;
}

}  // namespace padbridge
