// The accessibility facet: reading and writing the simulated element trees.

#include "platform/sim/accessibility_facet.h"

#include <algorithm>

#include "base/text.h"
#include "platform/sim/applications_facet.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/windows_facet.h"

namespace platform::sim {
namespace {

double nowSeconds() { return toSeconds(monotonicNow().time_since_epoch()); }

bool contains(const Rect& r, double x, double y) { return x >= r.minX() && x < r.maxX() && y >= r.minY() && y < r.maxY(); }

base::Json optionalText(const std::optional<std::string>& text) { return text ? base::Json(*text) : base::Json(nullptr); }

std::optional<std::string> optionalTextFromJson(const base::Json& json, const char* key) {
  if (!json.contains(key) || !json[key].is_string()) return std::nullopt;
  return json[key].get<std::string>();
}

}  // namespace

// Notes in front with its note open and a few controls around it; Safari behind it showing a
// page. Terminal has no tree, as an application that exposes nothing.
base::Json AccessibilityFacet::defaultScenario() const {
  return base::Json::parse(R"({"applications": [
    {"pid": 502, "focused": "body", "windows": [
      {"window": 1201, "title": "Notes", "children": [
        {"role": "AXToolbar", "frame": [220, 168, 900, 44], "children": [
          {"role": "AXButton", "title": "New Note", "frame": [240, 176, 80, 28]},
          {"role": "AXButton", "title": "Delete", "description": "Delete note", "frame": [330, 176, 70, 28]},
          {"role": "AXPopUpButton", "title": "Folder", "value": "iCloud", "frame": [410, 176, 120, 28],
           "children": [{"role": "AXMenu", "children": [
             {"role": "AXMenuItem", "title": "iCloud"},
             {"role": "AXMenuItem", "title": "On My Mac"},
             {"role": "AXMenuItem", "title": "Recently Deleted"}]}]},
          {"role": "AXSearchField", "placeholder": "Search", "frame": [900, 176, 200, 28]}]},
        {"role": "AXScrollArea", "frame": [220, 212, 250, 548], "children": [
          {"role": "AXStaticText", "value": "Shopping list", "frame": [230, 222, 230, 20]},
          {"role": "AXStaticText", "value": "Ideas", "frame": [230, 248, 230, 20]}]},
        {"id": "body", "role": "AXTextArea", "description": "Note body", "value": "Buy milk",
         "frame": [480, 212, 640, 510]},
        {"role": "AXCheckBox", "title": "Pin note", "value": 0, "frame": [480, 730, 100, 20]}]}]},
    {"pid": 503, "windows": [
      {"window": 1202, "title": "Start Page", "children": [
        {"role": "AXTextField", "description": "Address", "placeholder": "Search or enter website name",
         "frame": [300, 90, 700, 28]},
        {"role": "AXWebArea", "title": "Start Page", "AXURL": {"url": "https://example.com/"},
         "frame": [120, 130, 1100, 710], "children": [
           {"role": "AXHeading", "value": "Example Domain", "frame": [200, 160, 400, 40]},
           {"role": "AXLink", "title": "More information", "AXURL": {"url": "https://example.com/more"},
            "frame": [200, 220, 160, 20]}]}]}]}
  ]})");
}

std::optional<std::string> AccessibilityFacet::load(const base::Json& section) {
  std::string error;
  auto scenario = axScenarioFromJson(section, error);
  if (!scenario) return error;
  scenario_ = std::move(*scenario);
  states_.clear();
  addPostedEventListener(desktop(), [this](const PostedEvent& posted) { onPosted(posted); });
  return std::nullopt;
}

void AccessibilityFacet::restore(const base::Json& saved) {
  if (!saved.is_object() || !saved.contains("applications") || !saved["applications"].is_object()) return;
  for (const auto& [pidText, json] : saved["applications"].items()) {
    ProcessId pid = 0;
    try {
      pid = static_cast<ProcessId>(std::stol(pidText));
    } catch (const std::exception&) {
      continue;
    }
    if (!model(pid) || !json.is_object()) continue;
    AppState& s = state(pid);
    if (json.contains("values") && json["values"].is_object()) {
      for (const auto& [identity, v] : json["values"].items()) {
        std::string error;
        if (auto value = axValueFromJson(v, error)) s.values[identity] = std::move(*value);
      }
    }
    s.focused = optionalTextFromJson(json, "focused");
    s.focusedWindow = optionalTextFromJson(json, "focusedWindow");
    s.mainWindow = optionalTextFromJson(json, "mainWindow");
    if (json.contains("switches") && json["switches"].is_object()) {
      for (const auto& [name, on] : json["switches"].items()) {
        if (on.is_boolean()) s.switches[name] = on.get<bool>();
      }
    }
    s.enhancedWindows.clear();
    if (json.contains("enhancedWindows") && json["enhancedWindows"].is_array()) {
      for (const auto& identity : json["enhancedWindows"]) {
        if (identity.is_string()) s.enhancedWindows.insert(identity.get<std::string>());
      }
    }
    if (json.contains("selections") && json["selections"].is_object()) {
      for (const auto& [identity, range] : json["selections"].items()) {
        std::string error;
        const auto value = axValueFromJson(range, error);
        if (const auto* r = value ? value->as<ax::Range>() : nullptr) s.selections[identity] = *r;
      }
    }
  }
}

base::Json AccessibilityFacet::save() const {
  base::Json apps = base::Json::object();
  for (const auto& [pid, s] : states_) {
    base::Json values = base::Json::object();
    for (const auto& [identity, v] : s.values) values[identity] = axValueToJson(v);
    base::Json selections = base::Json::object();
    for (const auto& [identity, r] : s.selections) selections[identity] = axValueToJson(r);
    apps[std::to_string(pid)] = base::Json{{"values", std::move(values)},
                                           {"focused", optionalText(s.focused)},
                                           {"focusedWindow", optionalText(s.focusedWindow)},
                                           {"mainWindow", optionalText(s.mainWindow)},
                                           {"switches", s.switches},
                                           {"enhancedWindows", s.enhancedWindows},
                                           {"selections", std::move(selections)}};
  }
  return base::Json{{"applications", std::move(apps)}};
}

base::Json AccessibilityFacet::dump() const {
  base::Json out = base::Json::array();
  for (const auto& app : scenario_.applications) {
    base::Json entry{{"pid", app.pid}, {"elements", app.nodes.size()}};
    if (auto it = states_.find(app.pid); it != states_.end()) {
      const AppState& s = it->second;
      base::Json values = base::Json::object();
      for (const auto& [identity, v] : s.values) values[identity] = axValueToJson(v);
      entry["values"] = std::move(values);
      entry["focused"] = optionalText(s.focused);
      entry["focusedWindow"] = optionalText(s.focusedWindow);
      entry["mainWindow"] = optionalText(s.mainWindow);
      entry["switches"] = s.switches;
      entry["enhancedWindows"] = s.enhancedWindows;
    }
    out.push_back(std::move(entry));
  }
  return base::Json{{"applications", std::move(out)}};
}

// {"cmd":"set","facet":"accessibility", ...section} replaces the trees and forgets every change.
base::Json AccessibilityFacet::set(const base::Json& request) {
  std::string error;
  auto scenario = axScenarioFromJson(request, error);
  if (!scenario) return base::Json{{"error", error}};
  scenario_ = std::move(*scenario);
  states_.clear();
  return base::Json{{"ok", true}};
}

AxApplication* AccessibilityFacet::model(ProcessId pid) {
  for (auto& app : scenario_.applications) {
    if (app.pid == pid) return &app;
  }
  return nullptr;
}

AccessibilityFacet::AppState& AccessibilityFacet::state(ProcessId pid) {
  auto it = states_.find(pid);
  if (it != states_.end()) return it->second;
  AppState s;
  if (const AxApplication* app = model(pid)) {
    s.focused = app->focused;
    s.focusedWindow = app->focusedWindow;
    s.mainWindow = app->mainWindow;
    for (int index : app->windows) {
      const AxNode& window = app->nodes[static_cast<std::size_t>(index)];
      auto on = window.attributes.find("AXEnhancedUserInterface");
      if (on != window.attributes.end() && on->second == ax::Value(true)) s.enhancedWindows.insert(window.identity);
    }
  }
  return states_.emplace(pid, std::move(s)).first->second;
}

bool AccessibilityFacet::isRunning(ProcessId pid) const {
  return desktop().facet<ApplicationsFacet>().isRunning(pid);
}

const AxNode* AccessibilityFacet::nodeOf(const ax::Element& element) {
  AxApplication* app = model(element.pid());
  return app ? app->node(element.identity()) : nullptr;
}

ax::Element AccessibilityFacet::elementOf(ProcessId pid, const AxNode& node) const {
  return ax::Element::make(ax::Element::Kind::node, pid, node.identity);
}

AccessibilityFacet::Delivery AccessibilityFacet::delivery(const ax::Element& element, double timeout) const {
  if (element.kind() == ax::Element::Kind::systemWide) return {};
  for (const auto& app : scenario_.applications) {
    if (app.pid != element.pid()) continue;
    if (app.hung || app.latency > timeout) return {timeout, true};
    return {app.latency, false};
  }
  return {};
}

void AccessibilityFacet::changed() { changed_ = true; }

bool AccessibilityFacet::asTransaction(const std::function<void()>& call) {
  return transact([&] {
    changed_ = false;
    call();
    return changed_;
  });
}

// ---- reading -----------------------------------------------------------------------------

ax::Error AccessibilityFacet::read(const ax::Element& element, std::string_view attribute, ax::Value& value) {
  // Read live, as the system's accessibility is: another process may have changed what an
  // application holds meanwhile (typed or pasted into a field, moved its focus or selection).
  refresh();
  switch (element.kind()) {
    case ax::Element::Kind::systemWide:
      return readSystemWide(attribute, value);
    case ax::Element::Kind::application:
      return readApplication(element.pid(), attribute, value);
    case ax::Element::Kind::node:
      break;
  }
  if (!isRunning(element.pid())) return ax::Error::invalidElement;
  const AxNode* node = nodeOf(element);
  if (!node) return ax::Error::invalidElement;
  return readNode(element.pid(), *node, attribute, value);
}

ax::Error AccessibilityFacet::readSystemWide(std::string_view attribute, ax::Value& value) {
  if (attribute == "AXRole") {
    value = std::string("AXSystemWide");
    return ax::Error::success;
  }
  if (attribute == "AXFocusedApplication" || attribute == "AXFocusedUIElement") {
    if (!scenario_.focusedApplicationReadable) return ax::Error::cannotComplete;
    const auto front = desktop().facet<ApplicationsFacet>().frontmostPid();
    if (!front) return ax::Error::noValue;
    if (attribute == "AXFocusedApplication") {
      value = ax::application(*front);
      return ax::Error::success;
    }
    return readApplication(*front, attribute, value);
  }
  return ax::Error::attributeUnsupported;
}

ax::Error AccessibilityFacet::readApplication(ProcessId pid, std::string_view attribute, ax::Value& value) {
  const auto running = desktop().facet<ApplicationsFacet>().find(pid);
  if (!running) return ax::Error::invalidElement;
  AxApplication* app = model(pid);
  if (attribute == "AXRole") {
    value = std::string("AXApplication");
  } else if (attribute == "AXTitle") {
    value = running->name;
  } else if (attribute == "AXFrontmost") {
    value = desktop().facet<ApplicationsFacet>().frontmostPid() == pid;
  } else if (attribute == "AXWindows") {
    ax::ValueList list;
    if (app) {
      for (int index : app->windows) {
        const AxNode& w = app->nodes[static_cast<std::size_t>(index)];
        if (w.listed) list.push_back(elementOf(pid, w));
      }
    }
    value = std::move(list);
  } else if (attribute == "AXFocusedWindow" || attribute == "AXMainWindow" || attribute == "AXFocusedUIElement") {
    if (!app) return ax::Error::noValue;
    const AppState& s = state(pid);
    const auto& identity = attribute == "AXFocusedWindow" ? s.focusedWindow
                           : attribute == "AXMainWindow"  ? s.mainWindow
                                                          : s.focused;
    const AxNode* node = identity ? app->node(*identity) : nullptr;
    if (!node) return ax::Error::noValue;
    value = elementOf(pid, *node);
  } else if (attribute == "AXManualAccessibility" || attribute == "AXEnhancedUserInterface") {
    refresh();  // another process may have set the switch meanwhile
    const AppState& s = state(pid);
    auto it = s.switches.find(std::string(attribute));
    value = it != s.switches.end() && it->second;
  } else {
    return ax::Error::attributeUnsupported;
  }
  return ax::Error::success;
}

std::optional<Rect> AccessibilityFacet::frameOf(const AxNode& node) const {
  if (node.windowNumber) {
    if (const SimWindow* w = desktop().facet<WindowsFacet>().find(*node.windowNumber)) return w->shown().bounds;
  }
  return node.frame;
}

std::optional<bool> AccessibilityFacet::minimized(ProcessId pid, const AxNode& window) {
  if (!window.windowNumber) return std::nullopt;
  auto& windows = desktop().facet<WindowsFacet>();
  AppState& s = state(pid);
  if (auto it = s.restoring.find(window.identity); it != s.restoring.end() && monotonicNow() >= it->second) {
    s.restoring.erase(it);
    windows.setMinimized(*window.windowNumber, false);
  }
  const SimWindow* w = windows.find(*window.windowNumber);
  if (!w) return std::nullopt;
  return w->minimized;
}

std::string AccessibilityFacet::currentValue(ProcessId pid, const AxNode& node) {
  const AppState& s = state(pid);
  if (auto it = s.values.find(node.identity); it != s.values.end()) {
    if (const auto* text = it->second.as<std::string>()) return *text;
  }
  auto it = node.attributes.find("AXValue");
  if (it != node.attributes.end()) {
    if (const auto* text = it->second.as<std::string>()) return *text;
  }
  return {};
}

ax::Error AccessibilityFacet::readNode(ProcessId pid, const AxNode& node, std::string_view attribute, ax::Value& value) {
  if (!revealed(pid, node)) return readConcealed(pid, node, attribute, value);
  AxApplication& app = *model(pid);
  const bool window = node.parent < 0;
  if (attribute == "AXChildren") {
    ax::ValueList list;
    for (int child : node.children) list.push_back(elementOf(pid, app.nodes[static_cast<std::size_t>(child)]));
    value = std::move(list);
    return ax::Error::success;
  }
  if (attribute == "AXParent") {
    value = window ? ax::application(pid) : elementOf(pid, app.nodes[static_cast<std::size_t>(node.parent)]);
    return ax::Error::success;
  }
  if (attribute == "AXWindow" || attribute == "AXTopLevelUIElement") {
    value = elementOf(pid, app.nodes[static_cast<std::size_t>(node.window)]);
    return ax::Error::success;
  }
  if ((attribute == "AXPosition" || attribute == "AXSize") && !node.attributes.contains(attribute)) {
    const auto frame = frameOf(node);
    if (!frame) return ax::Error::noValue;
    value = attribute == "AXPosition" ? ax::Value(ax::Point{frame->x, frame->y})
                                      : ax::Value(ax::Size{frame->width, frame->height});
    return ax::Error::success;
  }
  const AppState& s = state(pid);
  if (attribute == "AXFocused") {
    value = window ? s.focusedWindow == node.identity : s.focused == node.identity;
    return ax::Error::success;
  }
  if (window && attribute == "AXMain") {
    value = s.mainWindow == node.identity;
    return ax::Error::success;
  }
  if (window && attribute == "AXMinimized") {
    if (auto m = minimized(pid, node)) {
      value = *m;
      return ax::Error::success;
    }
  }
  if (window && attribute == "AXEnhancedUserInterface") {
    refresh();  // another process may have set the switch meanwhile
    value = state(pid).enhancedWindows.contains(node.identity);
    return ax::Error::success;
  }
  if (auto answered = readSelection(pid, node, attribute, value)) return *answered;
  if (attribute == "AXValue" && node.isSecure()) return ax::Error::noValue;
  if (attribute == "AXValue" && node.isTextRole()) {
    value = currentValue(pid, node);
    return ax::Error::success;
  }
  if (attribute == "AXValue") {
    if (auto it = s.values.find(node.identity); it != s.values.end()) {
      value = it->second;
      return ax::Error::success;
    }
  }
  if (attribute == "AXNumberOfCharacters" && node.isTextRole() && !node.hidesCount) {
    // Counted as the system's strings count: UTF-16 units, an emoji outside the basic plane 2.
    value = static_cast<double>(base::utf16Length(currentValue(pid, node)).value_or(0));
    return ax::Error::success;
  }
  if (auto it = node.elementAttributes.find(attribute); it != node.elementAttributes.end()) {
    value = elementOf(pid, *app.node(it->second));
    return ax::Error::success;
  }
  if (auto it = node.elementListAttributes.find(attribute); it != node.elementListAttributes.end()) {
    ax::ValueList list;
    for (const auto& identity : it->second) list.push_back(elementOf(pid, *app.node(identity)));
    value = std::move(list);
    return ax::Error::success;
  }
  if (auto it = node.attributes.find(attribute); it != node.attributes.end()) {
    value = it->second;
    return ax::Error::success;
  }
  if (node.noValue.contains(attribute)) return ax::Error::noValue;
  return ax::Error::attributeUnsupported;
}

ax::Error AccessibilityFacet::attributeNames(const ax::Element& element, std::vector<std::string>& names) {
  names.clear();
  if (element.kind() != ax::Element::Kind::node) {
    names = {"AXRole", "AXTitle", "AXWindows", "AXFocusedWindow", "AXMainWindow", "AXFocusedUIElement", "AXFrontmost"};
    return ax::Error::success;
  }
  const AxNode* node = nodeOf(element);
  if (!node || !isRunning(element.pid())) return ax::Error::invalidElement;
  for (const auto& [name, v] : node->attributes) names.push_back(name);
  for (const auto& [name, v] : node->elementAttributes) names.push_back(name);
  for (const char* name : {"AXChildren", "AXParent", "AXWindow", "AXFocused", "AXPosition", "AXSize"}) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  }
  return ax::Error::success;
}

ax::Error AccessibilityFacet::actionNames(const ax::Element& element, std::vector<std::string>& names) {
  names.clear();
  if (element.kind() != ax::Element::Kind::node) return ax::Error::success;
  const AxNode* node = nodeOf(element);
  if (!node || !isRunning(element.pid())) return ax::Error::invalidElement;
  names.assign(node->actions.begin(), node->actions.end());
  return ax::Error::success;
}

ax::Error AccessibilityFacet::settable(const ax::Element& element, std::string_view attribute, bool& settable) {
  settable = false;
  switch (element.kind()) {
    case ax::Element::Kind::systemWide:
      return ax::Error::success;
    case ax::Element::Kind::application:
      if (!isRunning(element.pid())) return ax::Error::invalidElement;
      settable = attribute == "AXFrontmost" || attribute == "AXManualAccessibility" ||
                 attribute == "AXEnhancedUserInterface";
      return ax::Error::success;
    case ax::Element::Kind::node:
      break;
  }
  const AxNode* node = nodeOf(element);
  if (!node || !isRunning(element.pid())) return ax::Error::invalidElement;
  settable = node->settable.contains(attribute);
  return ax::Error::success;
}

// ---- writing and actions ------------------------------------------------------------------

ax::Error AccessibilityFacet::logged(std::string_view kind, const ax::Element& element, std::string_view key,
                                     std::string_view what, const std::function<ax::Error()>& call) {
  ax::Error result = ax::Error::success;
  asTransaction([&] { result = call(); });
  desktop().log(kind, base::Json{{"pid", element.pid()},
                                 {"element", element.identity()},
                                 {key, what},
                                 {"result", ax::errorName(result)},
                                 {"time", nowSeconds()}});
  return result;
}

ax::Error AccessibilityFacet::write(const ax::Element& element, std::string_view attribute, const ax::Value& value) {
  return logged("ax-set", element, "attribute", attribute, [&] { return writeNow(element, attribute, value); });
}

ax::Error AccessibilityFacet::writeNow(const ax::Element& element, std::string_view attribute, const ax::Value& value) {
  ax::Error result = ax::Error::success;
  const ProcessId pid = element.pid();
  if (element.kind() == ax::Element::Kind::systemWide) {
    result = ax::Error::attributeUnsupported;
  } else if (!isRunning(pid)) {
    result = ax::Error::invalidElement;
  } else if (element.kind() == ax::Element::Kind::application) {
    const bool* on = value.as<bool>();
    if (!on) {
      result = ax::Error::illegalArgument;
    } else if (attribute == "AXFrontmost") {
      if (*on) desktop().facet<ApplicationsFacet>().requestActivation(pid, "AXFrontmost");
    } else if (attribute == "AXManualAccessibility" || attribute == "AXEnhancedUserInterface") {
      state(pid).switches[std::string(attribute)] = *on;
      changed();
    } else {
      result = ax::Error::attributeUnsupported;
    }
  } else if (const AxNode* node = nodeOf(element)) {
    result = writeNode(pid, *node, attribute, value);
  } else {
    result = ax::Error::invalidElement;
  }
  return result;
}

ax::Error AccessibilityFacet::writeNode(ProcessId pid, const AxNode& node, std::string_view attribute, const ax::Value& value) {
  if (!node.settable.contains(attribute)) return ax::Error::attributeUnsupported;
  const bool window = node.parent < 0;
  if (attribute == "AXValue") {
    const auto* text = value.as<std::string>();
    if (!text) return ax::Error::illegalArgument;
    if (node.valueRule == ValueRule::refuse) return ax::Error::failure;
    if (node.valueRule != ValueRule::ignore) storeValue(pid, node, *text, "set");
    return ax::Error::success;
  }
  const bool* on = value.as<bool>();
  if (!on) return ax::Error::illegalArgument;
  if (attribute == "AXFocused") {
    if (!*on) return ax::Error::success;
    if (window) {
      state(pid).focusedWindow = node.identity;
      changed();
    } else if (node.focusable && !node.refusesFocus) {
      focus(pid, node, "request");
    }
    return ax::Error::success;
  }
  if (window && attribute == "AXEnhancedUserInterface") {
    auto& enhanced = state(pid).enhancedWindows;
    if (*on) {
      enhanced.insert(node.identity);
    } else {
      enhanced.erase(node.identity);
    }
    changed();
    return ax::Error::success;
  }
  if (window && attribute == "AXMain") {
    if (*on) makeMain(pid, node);
    return ax::Error::success;
  }
  if (window && attribute == "AXMinimized") {
    if (!node.windowNumber) return ax::Error::success;
    auto& windows = desktop().facet<WindowsFacet>();
    if (*on) {
      windows.setMinimized(*node.windowNumber, true);
    } else if (minimized(pid, node).value_or(false) && node.restoreDelay) {
      if (*node.restoreDelay <= 0) {
        windows.setMinimized(*node.windowNumber, false);
      } else {
        state(pid).restoring[node.identity] = monotonicNow() + seconds(*node.restoreDelay);
      }
    }
    return ax::Error::success;
  }
  return ax::Error::success;
}

ax::Error AccessibilityFacet::perform(const ax::Element& element, std::string_view action) {
  return logged("ax-action", element, "action", action, [&] { return performNow(element, action); });
}

ax::Error AccessibilityFacet::performNow(const ax::Element& element, std::string_view action) {
  ax::Error result = ax::Error::actionUnsupported;
  const ProcessId pid = element.pid();
  const AxNode* node = element.kind() == ax::Element::Kind::node ? nodeOf(element) : nullptr;
  if (element.kind() != ax::Element::Kind::systemWide && !isRunning(pid)) {
    result = ax::Error::invalidElement;
  } else if (element.kind() == ax::Element::Kind::node && !node) {
    result = ax::Error::invalidElement;
  } else if (node && node->actions.contains(action)) {
    if (action == "AXPress") {
      result = node->pressFails ? ax::Error::cannotComplete : ax::Error::success;
      if (result == ax::Error::success) {
        desktop().log("press", base::Json{{"pid", pid}, {"element", node->identity}, {"via", "action"},
                                          {"time", nowSeconds()}});
      }
    } else if (action == "AXRaise") {
      if (node->windowNumber) {
        const bool front = desktop().facet<ApplicationsFacet>().frontmostPid() == pid;
        desktop().facet<WindowsFacet>().raise(*node->windowNumber, front);
      }
      makeMain(pid, *node);
      result = ax::Error::success;
    } else {
      result = ax::Error::success;
    }
  }
  return result;
}

void AccessibilityFacet::makeMain(ProcessId pid, const AxNode& window) {
  AppState& s = state(pid);
  s.mainWindow = window.identity;
  s.focusedWindow = window.identity;
  changed();
}

void AccessibilityFacet::focus(ProcessId pid, const AxNode& node, std::string_view how) {
  AxApplication& app = *model(pid);
  AppState& s = state(pid);
  s.focused = node.identity;
  s.focusedWindow = app.nodes[static_cast<std::size_t>(node.window)].identity;
  s.allSelected = false;
  s.typedSinceFocus = 0;
  desktop().log("focus-changed", base::Json{{"pid", pid}, {"element", node.identity}, {"how", how}, {"time", nowSeconds()}});
  changed();
}

void AccessibilityFacet::storeValue(ProcessId pid, const AxNode& node, std::string text, std::string_view how) {
  if (node.valueRule == ValueRule::uppercase) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
  }
  if (node.maxLength) text = std::string(base::graphemePrefix(text, *node.maxLength));
  base::Json entry{{"pid", pid}, {"element", node.identity}, {"via", how}, {"time", nowSeconds()}};
  // A secure field's text stays out of the log; its length, in the units of its
  // AXNumberOfCharacters, is enough to check it.
  if (node.isSecure()) {
    entry["length"] = base::utf16Length(text).value_or(0);
  } else if (how == "typing") {
    // Typing logs what the keystroke changed, not the whole text again: a long text typed a
    // character at a time would otherwise fill the log with its every prefix.
    const std::string before = currentValue(pid, node);
    std::size_t common = std::mismatch(before.begin(), before.end(), text.begin(), text.end()).first - before.begin();
    while (common > 0 && (static_cast<unsigned char>(before[common]) & 0xC0) == 0x80) --common;
    entry["removed"] = before.substr(common);
    entry["inserted"] = text.substr(common);
  } else {
    entry["value"] = text;
  }
  state(pid).values[node.identity] = ax::Value(std::move(text));
  desktop().log("value-changed", std::move(entry));
  changed();
}

// ---- hit testing -------------------------------------------------------------------------

std::vector<const AxNode*> AccessibilityFacet::windowsInFrontOrder(const AxApplication& app) const {
  std::vector<const AxNode*> out;
  const auto onScreen = desktop().facet<WindowsFacet>().list(WindowListOptions{true, false});
  for (const auto& info : onScreen) {
    for (int index : app.windows) {
      const AxNode& w = app.nodes[static_cast<std::size_t>(index)];
      if (w.windowNumber == info.number) out.push_back(&w);
    }
  }
  for (int index : app.windows) {
    const AxNode& w = app.nodes[static_cast<std::size_t>(index)];
    if (!w.windowNumber) out.push_back(&w);
  }
  return out;
}

const AxNode* AccessibilityFacet::deepestAt(const AxApplication& app, const AxNode& from, double x, double y) const {
  for (int index : from.children) {
    const AxNode& child = app.nodes[static_cast<std::size_t>(index)];
    const auto frame = frameOf(child);
    if (frame && !contains(*frame, x, y)) continue;
    if (const AxNode* below = deepestAt(app, child, x, y)) return below;
    if (frame) return &child;
  }
  return nullptr;
}

ax::Error AccessibilityFacet::elementAt(const ax::Element& application, double x, double y, ax::Element& element) {
  ProcessId pid = application.pid();
  if (application.kind() == ax::Element::Kind::systemWide) {
    std::optional<ProcessId> owner;
    for (const auto& info : desktop().facet<WindowsFacet>().list(WindowListOptions{true, false})) {
      if (info.alpha > 0.01 && contains(info.bounds, x, y)) {
        owner = info.ownerPid;
        break;
      }
    }
    if (!owner) return ax::Error::noValue;
    pid = *owner;
  } else if (application.kind() != ax::Element::Kind::application) {
    return ax::Error::illegalArgument;
  }
  if (!isRunning(pid)) return ax::Error::invalidElement;
  const AxApplication* app = model(pid);
  if (!app) return ax::Error::noValue;
  for (const AxNode* window : windowsInFrontOrder(*app)) {
    const auto frame = frameOf(*window);
    if (!frame || !contains(*frame, x, y)) continue;
    const AxNode* hit = deepestAt(*app, *window, x, y);
    element = elementOf(pid, hit ? *hit : *window);
    return ax::Error::success;
  }
  return ax::Error::noValue;
}

SIMDESK_FACET(AccessibilityFacet);

}  // namespace platform::sim
