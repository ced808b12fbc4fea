// The accessibility interface on the simulated desktop. Each call is a message to the
// element's application: it first takes as long as that application takes to answer (on the
// platform clock, outside the world lock), and an application slower than the messaging
// timeout makes the call fail once the timeout has passed.

#include "platform/accessibility.h"

#include <atomic>
#include <optional>

#include "platform/clock.h"
#include "platform/sim/accessibility_facet.h"
#include "platform/sim/own_accessibility.h"
#include "platform/sim/peer_accessibility.h"
#include "platform/sim/system_processes.h"

namespace platform::ax {
namespace {

// The system's default messaging timeout, in seconds.
std::atomic<float> processTimeout{6.0F};

// Runs `f` on whoever answers for the element's process: the process the desktop plays itself,
// this process for its own windows, or the accessibility facet for the scenario's applications,
// each under the world lock; or another process of the session for its windows, asked without
// the lock, so that this process answers others meanwhile (two processes may ask each other).
template <class F>
Error answer(const Element& element, double timeout, F&& f) {
  auto& desktop = sim::Desktop::instance();
  std::optional<sim::PeerAccessibility> peer;
  {
    auto lock = desktop.lock();
    if (element.kind() != Element::Kind::systemWide) {
      if (auto* played = sim::playedAccessibility(desktop, element.pid())) return f(*played);
      if (auto* own = sim::ownAccessibility(desktop, element.pid())) return f(*own);
      peer = sim::peerAccessibility(desktop, element.pid(), timeout);
    }
    if (!peer) return f(desktop.facet<sim::AccessibilityFacet>());
  }
  return f(*peer);
}

template <class F>
Error message(const Element& element, F&& f) {
  using sim::AccessibilityFacet;
  const double timeout = element.messagingTimeout() > 0 ? element.messagingTimeout() : processTimeout.load();
  const auto delivery =
      sim::withFacet<AccessibilityFacet>([&](AccessibilityFacet& facet) { return facet.delivery(element, timeout); });
  if (delivery.seconds > 0) sleepFor(seconds(delivery.seconds));
  if (delivery.timesOut) return Error::cannotComplete;
  return answer(element, timeout, std::forward<F>(f));
}

}  // namespace

std::string_view errorName(Error error) {
  switch (error) {
    case Error::success: return "success";
    case Error::failure: return "failure";
    case Error::illegalArgument: return "illegalArgument";
    case Error::invalidElement: return "invalidElement";
    case Error::cannotComplete: return "cannotComplete";
    case Error::attributeUnsupported: return "attributeUnsupported";
    case Error::actionUnsupported: return "actionUnsupported";
    case Error::notImplemented: return "notImplemented";
    case Error::apiDisabled: return "apiDisabled";
    case Error::noValue: return "noValue";
  }
  return "unknown";
}

Element systemWide() { return Element::make(Element::Kind::systemWide, 0, ""); }

Element application(ProcessId pid) { return Element::make(Element::Kind::application, pid, ""); }

Error setMessagingTimeout(Element& element, float seconds) {
  if (!(seconds >= 0)) return Error::illegalArgument;
  if (element.kind() == Element::Kind::systemWide) {
    processTimeout.store(seconds > 0 ? seconds : 6.0F);
  } else {
    element.timeout_ = seconds;
  }
  return Error::success;
}

Error copyAttributeValue(const Element& element, std::string_view attribute, Value& value) {
  return message(element, [&](auto& target) { return target.read(element, attribute, value); });
}

Error copyParameterizedAttributeValue(const Element& element, std::string_view attribute, const Value& parameter,
                                      Value& value) {
  return message(element, [&](auto& target) { return target.readParameterized(element, attribute, parameter, value); });
}

Error setAttributeValue(const Element& element, std::string_view attribute, const Value& value) {
  return message(element, [&](auto& target) { return target.write(element, attribute, value); });
}

Error isAttributeSettable(const Element& element, std::string_view attribute, bool& settable) {
  return message(element, [&](auto& target) { return target.settable(element, attribute, settable); });
}

Error copyAttributeNames(const Element& element, std::vector<std::string>& names) {
  return message(element, [&](auto& target) { return target.attributeNames(element, names); });
}

Error copyActionNames(const Element& element, std::vector<std::string>& names) {
  return message(element, [&](auto& target) { return target.actionNames(element, names); });
}

Error performAction(const Element& element, std::string_view action) {
  return message(element, [&](auto& target) { return target.perform(element, action); });
}

Error copyElementAtPosition(const Element& application, float x, float y, Element& element) {
  return message(application, [&](auto& target) { return target.elementAt(application, x, y, element); });
}

Error getPid(const Element& element, ProcessId& pid) {
  if (element.kind() == Element::Kind::systemWide) return Error::illegalArgument;
  pid = element.pid();
  return Error::success;
}

std::string describe(const Element& element) {
  switch (element.kind()) {
    case Element::Kind::systemWide: return "<AXUIElement System Wide>";
    case Element::Kind::application: return "<AXUIElement Application> {pid=" + std::to_string(element.pid()) + "}";
    case Element::Kind::node: break;
  }
  return "<AXUIElement " + element.identity() + "> {pid=" + std::to_string(element.pid()) + "}";
}

}  // namespace platform::ax
