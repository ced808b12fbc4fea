// A peer's accessibility tree: see peer_accessibility.h.

#include "platform/sim/peer_accessibility.h"

#include "platform/sim/accessibility_facet.h"
#include "platform/sim/accessibility_model.h"
#include "platform/sim/own_accessibility.h"
#include "platform/sim/peers_facet.h"

namespace platform::sim {
namespace {

// Elements travel as their identity: the answering process's own, so the reader gives them the
// owner's process id. An application's identity is empty.
base::Json elementToWire(const ax::Element& element) {
  return {{"kind", element.kind() == ax::Element::Kind::application ? "application" : "node"},
          {"identity", element.identity()}};
}

std::optional<ax::Element> elementFromWire(const base::Json& json, ProcessId pid) {
  if (!json.is_object() || !json.contains("kind") || !json.contains("identity") || !json["identity"].is_string()) {
    return std::nullopt;
  }
  const auto& kind = json["kind"];
  if (kind == "application") return ax::application(pid);
  if (kind == "node") return ax::Element::make(ax::Element::Kind::node, pid, json["identity"].get<std::string>());
  return std::nullopt;
}

base::Json valueToWire(const ax::Value& value) {
  if (const auto* element = value.as<ax::Element>()) return {{"element", elementToWire(*element)}};
  if (const auto* list = value.as<ax::ValueList>()) {
    base::Json out = base::Json::array();
    for (const auto& item : *list) out.push_back(valueToWire(item));
    return out;
  }
  return axValueToJson(value);
}

std::optional<ax::Value> valueFromWire(const base::Json& json, ProcessId pid) {
  if (json.is_object() && json.size() == 1 && json.contains("element")) {
    if (auto element = elementFromWire(json["element"], pid)) return ax::Value(std::move(*element));
    return std::nullopt;
  }
  if (json.is_array()) {
    ax::ValueList list;
    for (const auto& item : json) {
      auto v = valueFromWire(item, pid);
      if (!v) return std::nullopt;
      list.push_back(std::move(*v));
    }
    return ax::Value(std::move(list));
  }
  std::string error;
  return axValueFromJson(json, error);
}

std::optional<ax::Error> errorFromWire(const base::Json& json) {
  const auto code = base::jsonInteger<std::int32_t>(json);
  if (!code) return std::nullopt;
  for (const auto known : {ax::Error::success, ax::Error::failure, ax::Error::illegalArgument, ax::Error::invalidElement,
                           ax::Error::cannotComplete, ax::Error::attributeUnsupported, ax::Error::actionUnsupported,
                           ax::Error::notImplemented, ax::Error::apiDisabled, ax::Error::noValue}) {
    if (static_cast<std::int32_t>(known) == *code) return known;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> namesFromWire(const base::Json& json) {
  if (!json.is_array()) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& name : json) {
    if (!name.is_string()) return std::nullopt;
    names.push_back(name.get<std::string>());
  }
  return names;
}

std::string text(const base::Json& request, const char* key) {
  return request.contains(key) && request[key].is_string() ? request[key].get<std::string>() : std::string();
}

PeerAnswer answered(ax::Error result, base::Json fields = base::Json::object()) {
  fields["result"] = static_cast<std::int32_t>(result);
  return {std::move(fields), {}};
}

}  // namespace

std::pair<ax::Error, base::Json> PeerAccessibility::call(std::string_view name, const ax::Element& element,
                                                         base::Json fields) const {
  fields["op"] = "ax";
  fields["call"] = name;
  fields["element"] = elementToWire(element);
  auto answer = askPeer(folder_, socket_, pid_, fields, timeout_);
  const auto result = answer ? errorFromWire(answer->header.value("result", base::Json())) : std::nullopt;
  if (!result) return {ax::Error::cannotComplete, base::Json::object()};
  return {*result, std::move(answer->header)};
}

ax::Error PeerAccessibility::read(const ax::Element& element, std::string_view attribute, ax::Value& value) {
  auto [result, answer] = call("read", element, {{"attribute", attribute}});
  if (result != ax::Error::success) return result;
  auto read = valueFromWire(answer.value("value", base::Json()), pid_);
  if (!read) return ax::Error::cannotComplete;
  value = std::move(*read);
  return result;
}

ax::Error PeerAccessibility::write(const ax::Element& element, std::string_view attribute, const ax::Value& value) {
  return call("write", element, {{"attribute", attribute}, {"value", valueToWire(value)}}).first;
}

ax::Error PeerAccessibility::settable(const ax::Element& element, std::string_view attribute, bool& settable) {
  auto [result, answer] = call("settable", element, {{"attribute", attribute}});
  if (result == ax::Error::success) settable = answer.value("settable", false);
  return result;
}

ax::Error PeerAccessibility::attributeNames(const ax::Element& element, std::vector<std::string>& names) {
  return callForNames("attributeNames", element, names);
}

ax::Error PeerAccessibility::actionNames(const ax::Element& element, std::vector<std::string>& names) {
  return callForNames("actionNames", element, names);
}

ax::Error PeerAccessibility::callForNames(std::string_view name, const ax::Element& element,
                                          std::vector<std::string>& names) const {
  auto [result, answer] = call(name, element, base::Json::object());
  if (result != ax::Error::success) return result;
  auto read = namesFromWire(answer.value("names", base::Json()));
  if (!read) return ax::Error::cannotComplete;
  names = std::move(*read);
  return result;
}

ax::Error PeerAccessibility::perform(const ax::Element& element, std::string_view action) {
  return call("perform", element, {{"action", action}}).first;
}

ax::Error PeerAccessibility::elementAt(const ax::Element& application, double x, double y, ax::Element& element) {
  auto [result, answer] = call("elementAt", application, {{"x", x}, {"y", y}});
  if (result != ax::Error::success) return result;
  auto found = elementFromWire(answer.value("element", base::Json()), pid_);
  if (!found) return ax::Error::cannotComplete;
  element = std::move(*found);
  return result;
}

std::optional<PeerAccessibility> peerAccessibility(Desktop& desktop, ProcessId pid, double timeoutSeconds) {
  if (desktop.facet<AccessibilityFacet>().models(pid)) return std::nullopt;
  const auto& peers = desktop.facet<PeersFacet>();
  const Peer* peer = peers.peer(pid);
  if (!peer || peer->socket.empty()) return std::nullopt;
  return PeerAccessibility(peers.folder(), peer->socket, pid, timeoutSeconds);
}

PeerAnswer answerAccessibility(const base::Json& request) {
  const ProcessId self = currentProcessId();
  const auto element = elementFromWire(request.value("element", base::Json()), self);
  if (!element) return answered(ax::Error::illegalArgument);
  auto& desktop = Desktop::instance();
  const auto lock = desktop.lock();
  PlayedAccessibility* own = ownAccessibility(desktop, self);
  if (!own) return answered(ax::Error::invalidElement);
  const std::string call = text(request, "call");
  const std::string attribute = text(request, "attribute");
  if (call == "read") {
    ax::Value value;
    const auto result = own->read(*element, attribute, value);
    return result == ax::Error::success ? answered(result, {{"value", valueToWire(value)}}) : answered(result);
  }
  if (call == "write") {
    const auto value = valueFromWire(request.value("value", base::Json()), self);
    return answered(value ? own->write(*element, attribute, *value) : ax::Error::illegalArgument);
  }
  if (call == "settable") {
    bool settable = false;
    const auto result = own->settable(*element, attribute, settable);
    return answered(result, {{"settable", settable}});
  }
  if (call == "attributeNames" || call == "actionNames") {
    std::vector<std::string> names;
    const auto result =
        call == "attributeNames" ? own->attributeNames(*element, names) : own->actionNames(*element, names);
    return answered(result, {{"names", names}});
  }
  if (call == "perform") return answered(own->perform(*element, text(request, "action")));
  if (call == "elementAt") {
    const auto x = request.value("x", base::Json());
    const auto y = request.value("y", base::Json());
    if (!x.is_number() || !y.is_number()) return answered(ax::Error::illegalArgument);
    ax::Element found;
    const auto result = own->elementAt(*element, x.get<double>(), y.get<double>(), found);
    return result == ax::Error::success ? answered(result, {{"element", elementToWire(found)}}) : answered(result);
  }
  return answered(ax::Error::illegalArgument);
}

}  // namespace platform::sim
