// Reading the "accessibility" scenario section into trees of nodes.

#include "platform/sim/accessibility_model.h"

#include <array>
#include <unistd.h>

namespace platform::sim {
namespace {

const std::set<std::string, std::less<>> kTextRoles{"AXTextField", "AXTextArea", "AXComboBox", "AXSearchField",
                                                    "AXSecureTextField"};
const std::set<std::string, std::less<>> kPressRoles{"AXButton",      "AXMenuItem",   "AXCheckBox",
                                                     "AXRadioButton", "AXPopUpButton", "AXLink",
                                                     "AXMenuButton",  "AXDisclosureTriangle"};

// Short scenario keys for the attributes every tree uses.
const std::map<std::string, std::string, std::less<>> kShorthands{
    {"role", "AXRole"},         {"subrole", "AXSubrole"}, {"title", "AXTitle"},
    {"description", "AXDescription"}, {"value", "AXValue"}, {"enabled", "AXEnabled"},
    {"placeholder", "AXPlaceholderValue"}, {"help", "AXHelp"}};

std::optional<std::array<double, 2>> pairFromJson(const base::Json& json) {
  if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) return std::nullopt;
  return std::array<double, 2>{json[0].get<double>(), json[1].get<double>()};
}

// A list of {"element": identity} objects.
std::optional<std::vector<std::string>> elementListFromJson(const base::Json& json) {
  if (!json.is_array() || json.empty()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& item : json) {
    if (!item.is_object() || item.size() != 1 || !item.contains("element") || !item["element"].is_string()) {
      return std::nullopt;
    }
    out.push_back(item["element"].get<std::string>());
  }
  return out;
}

// {"read": seconds | "never", "insertDelay": seconds, "insert": "all" | "nothing" | "replaceAll" |
// {"first": n} | {"text": t}}
std::optional<PasteBehaviour> pasteFromJson(const base::Json& json, std::string& error) {
  if (!json.is_object()) return (error = "expected an object", std::nullopt);
  PasteBehaviour paste;
  for (const auto& [key, value] : json.items()) {
    if (key == "read") {
      if (value == "never") {
        paste.readDelay.reset();
      } else if (auto n = base::jsonNumber(value); n && *n >= 0) {
        paste.readDelay = *n;
      } else {
        return (error = "read: expected seconds or \"never\"", std::nullopt);
      }
    } else if (key == "insertDelay") {
      auto n = base::jsonNumber(value);
      if (!n || *n < 0) return (error = "insertDelay: expected seconds", std::nullopt);
      paste.insertDelay = *n;
    } else if (key == "insert") {
      static const std::map<std::string, PasteBehaviour::Insert, std::less<>> kinds{
          {"all", PasteBehaviour::Insert::all},
          {"nothing", PasteBehaviour::Insert::nothing},
          {"replaceAll", PasteBehaviour::Insert::replaceAll}};
      if (auto it = value.is_string() ? kinds.find(value.get<std::string>()) : kinds.end(); it != kinds.end()) {
        paste.insert = it->second;
      } else if (auto first = value.is_object() && value.size() == 1 && value.contains("first")
                                  ? base::jsonInteger<std::size_t>(value["first"])
                                  : std::nullopt) {
        paste.insert = PasteBehaviour::Insert::first;
        paste.count = *first;
      } else if (value.is_object() && value.size() == 1 && value.contains("text") && value["text"].is_string()) {
        paste.insert = PasteBehaviour::Insert::other;
        paste.text = value["text"].get<std::string>();
      } else {
        return (error = "insert: expected all, nothing, replaceAll, {\"first\": n} or {\"text\": t}", std::nullopt);
      }
    } else {
      return (error = key + ": unknown key", std::nullopt);
    }
  }
  return paste;
}

std::optional<std::set<std::string, std::less<>>> namesFromJson(const base::Json& json) {
  if (!json.is_array()) return std::nullopt;
  std::set<std::string, std::less<>> out;
  for (const auto& item : json) {
    if (!item.is_string()) return std::nullopt;
    out.insert(item.get<std::string>());
  }
  return out;
}

// The elements of a tree as the scenario writes it, the root included.
std::size_t nodeCount(const base::Json& json) {
  std::size_t count = 1;
  if (!json.is_object()) return count;
  if (auto it = json.find("children"); it != json.end() && it->is_array()) {
    for (const auto& child : *it) count += nodeCount(child);
  }
  return count;
}

class TreeReader {
 public:
  explicit TreeReader(AxApplication& app) : app_(app) {}

  bool readWindow(const base::Json& json, std::size_t position, std::string& error) {
    const int index = readNode(json, -1, -1, "w" + std::to_string(position), error);
    if (index < 0) return false;
    app_.windows.push_back(index);
    return true;
  }

  // Element attributes name identities; they must exist once the whole tree is read.
  bool checkElementAttributes(std::string& error) const {
    for (const auto& node : app_.nodes) {
      for (const auto& [name, identity] : node.elementAttributes) {
        if (!app_.byIdentity.contains(identity)) {
          error = node.identity + ": " + name + ": no element \"" + identity + "\"";
          return false;
        }
      }
      for (const auto& [name, identities] : node.elementListAttributes) {
        for (const auto& identity : identities) {
          if (!app_.byIdentity.contains(identity)) {
            error = node.identity + ": " + name + ": no element \"" + identity + "\"";
            return false;
          }
        }
      }
    }
    return true;
  }

 private:
  int readNode(const base::Json& json, int parent, int window, const std::string& path, std::string& error) {
    if (!json.is_object()) {
      error = path + ": expected an object";
      return -1;
    }
    AxNode node;
    node.parent = parent;
    node.identity = path;
    if (auto it = json.find("id"); it != json.end()) {
      if (!it->is_string() || it->get<std::string>().empty()) return fail(error, path, "id: expected a text");
      node.identity = it->get<std::string>();
    }
    if (app_.byIdentity.contains(node.identity)) return fail(error, path, "identity \"" + node.identity + "\" used twice");
    if (parent < 0) node.attributes["AXRole"] = std::string("AXWindow");

    const base::Json* children = nullptr;
    for (const auto& [key, value] : json.items()) {
      if (key == "id") continue;
      if (key == "children") {
        if (!value.is_array()) return fail(error, path, "children: expected an array");
        children = &value;
      } else if (!readKey(node, key, value, error)) {
        error = path + ": " + key + ": " + error;
        return -1;
      }
    }
    applyRoleDefaults(node, json);

    const int index = static_cast<int>(app_.nodes.size());
    node.window = window < 0 ? index : window;
    app_.byIdentity.emplace(node.identity, index);
    app_.nodes.push_back(std::move(node));
    if (children) {
      for (std::size_t i = 0; i < children->size(); ++i) {
        const int child = readNode((*children)[i], index, app_.nodes[index].window, path + "." + std::to_string(i), error);
        if (child < 0) return -1;
        app_.nodes[index].children.push_back(child);
      }
    }
    return index;
  }

  static int fail(std::string& error, const std::string& path, const std::string& why) {
    error = path + ": " + why;
    return -1;
  }

  static bool readKey(AxNode& node, const std::string& key, const base::Json& value, std::string& error) {
    std::string name = key;
    if (auto it = kShorthands.find(key); it != kShorthands.end()) name = it->second;
    if (name.starts_with("AX")) {
      if (value.is_object() && value.contains("element")) {
        if (!value["element"].is_string()) return (error = "element: expected an identity", false);
        node.elementAttributes[name] = value["element"].get<std::string>();
        return true;
      }
      if (auto identities = elementListFromJson(value)) {
        node.elementListAttributes[name] = std::move(*identities);
        return true;
      }
      auto typed = axValueFromJson(value, error);
      if (!typed) return false;
      node.attributes[name] = std::move(*typed);
      return true;
    }
    if (key == "frame") {
      if (!value.is_array() || value.size() != 4) return (error = "expected [x, y, width, height]", false);
      for (const auto& n : value) {
        if (!n.is_number()) return (error = "expected [x, y, width, height]", false);
      }
      node.frame = Rect{value[0].get<double>(), value[1].get<double>(), value[2].get<double>(), value[3].get<double>()};
      return true;
    }
    if (key == "window") {
      auto number = base::jsonInteger<std::uint32_t>(value);
      if (!number) return (error = "expected a window number", false);
      node.windowNumber = *number;
      return true;
    }
    if (key == "actions" || key == "settable" || key == "noValue") {
      auto names = namesFromJson(value);
      if (!names) return (error = "expected an array of names", false);
      (key == "actions" ? node.actions : key == "settable" ? node.settable : node.noValue) = std::move(*names);
      return true;
    }
    if (key == "setValue") {
      static const std::map<std::string, ValueRule, std::less<>> rules{
          {"accept", ValueRule::accept}, {"refuse", ValueRule::refuse},
          {"ignore", ValueRule::ignore}, {"uppercase", ValueRule::uppercase}};
      auto it = value.is_string() ? rules.find(value.get<std::string>()) : rules.end();
      if (it == rules.end()) return (error = "expected accept, refuse, ignore or uppercase", false);
      node.valueRule = it->second;
      return true;
    }
    if (key == "maxLength" || key == "dropsFocusAfter") {
      auto n = base::jsonInteger<std::size_t>(value);
      if (!n) return (error = "expected a count", false);
      (key == "maxLength" ? node.maxLength : node.dropsFocusAfter) = *n;
      return true;
    }
    if (key == "textMarkers") {
      if (!value.is_object() || !value.contains("text") || !value["text"].is_string()) {
        return (error = "expected {\"text\", \"selected\"?}", false);
      }
      node.markerText = value["text"].get<std::string>();
      if (value.contains("selected")) {
        const auto pair = pairFromJson(value["selected"]);
        if (!pair) return (error = "selected: expected [location, length]", false);
        node.markerSelection = ax::Range{static_cast<std::int64_t>((*pair)[0]), static_cast<std::int64_t>((*pair)[1])};
      }
      return true;
    }
    if (key == "restoreDelay") {
      if (value == "never") {
        node.restoreDelay.reset();
        return true;
      }
      auto n = base::jsonNumber(value);
      if (!n || *n < 0) return (error = "expected seconds or \"never\"", false);
      node.restoreDelay = *n;
      return true;
    }
    static const std::map<std::string, bool AxNode::*, std::less<>> flags{
        {"focusable", &AxNode::focusable}, {"refusesFocus", &AxNode::refusesFocus},
        {"pressFails", &AxNode::pressFails}, {"hidesCount", &AxNode::hidesCount}, {"listed", &AxNode::listed},
        {"needsEnhancedAccessibility", &AxNode::needsEnhancedAccessibility}};
    if (auto it = flags.find(key); it != flags.end()) {
      if (!value.is_boolean()) return (error = "expected a boolean", false);
      node.*(it->second) = value.get<bool>();
      return true;
    }
    error = "unknown key";
    return false;
  }

  // Roles bring the actions, settable attributes and focus behaviour their controls have,
  // unless the scenario lists its own.
  static void applyRoleDefaults(AxNode& node, const base::Json& json) {
    const std::string role = node.role();
    const bool text = node.isTextRole();
    const bool press = kPressRoles.contains(role);
    const bool window = node.parent < 0;
    if (!json.contains("actions")) {
      if (press) node.actions = {"AXPress"};
      if (window) node.actions = {"AXRaise"};
    }
    if (!json.contains("focusable")) node.focusable = text || press;
    if (!json.contains("settable")) {
      if (text) node.settable = {"AXValue", "AXFocused"};
      else if (press) node.settable = {"AXFocused"};
      if (window) node.settable = {"AXMinimized", "AXMain", "AXFocused", "AXEnhancedUserInterface"};
    }
    if (text && !node.attributes.contains("AXValue")) node.attributes["AXValue"] = std::string();
  }

  AxApplication& app_;
};

}  // namespace

std::string AxNode::role() const {
  auto it = attributes.find("AXRole");
  if (it == attributes.end() || !it->second.is<std::string>()) return {};
  return *it->second.as<std::string>();
}

bool AxNode::isTextRole() const { return kTextRoles.contains(role()); }

bool AxNode::isSecure() const {
  if (role() == "AXSecureTextField") return true;
  auto it = attributes.find("AXSubrole");
  return it != attributes.end() && it->second == ax::Value("AXSecureTextField");
}

const AxNode* AxApplication::node(std::string_view identity) const {
  const int index = indexOf(identity);
  return index < 0 ? nullptr : &nodes[static_cast<std::size_t>(index)];
}

int AxApplication::indexOf(std::string_view identity) const {
  auto it = byIdentity.find(identity);
  return it == byIdentity.end() ? -1 : it->second;
}

std::optional<ax::Value> axValueFromJson(const base::Json& json, std::string& error) {
  if (json.is_string()) return ax::Value(json.get<std::string>());
  if (json.is_boolean()) return ax::Value(json.get<bool>());
  if (json.is_number()) return ax::Value(json.get<double>());
  if (json.is_array()) {
    ax::ValueList list;
    for (const auto& item : json) {
      auto v = axValueFromJson(item, error);
      if (!v) return std::nullopt;
      list.push_back(std::move(*v));
    }
    return ax::Value(std::move(list));
  }
  if (json.is_object() && json.size() == 1) {
    // items() is a temporary proxy: take the key and value from a plain iterator instead.
    const auto entry = json.begin();
    const std::string& type = entry.key();
    const base::Json& payload = entry.value();
    if (type == "url" && payload.is_string()) return ax::Value(ax::Url{payload.get<std::string>()});
    if (type == "attributed" && payload.is_string()) return ax::Value(ax::AttributedString{payload.get<std::string>()});
    if (auto pair = pairFromJson(payload)) {
      if (type == "point") return ax::Value(ax::Point{(*pair)[0], (*pair)[1]});
      if (type == "size") return ax::Value(ax::Size{(*pair)[0], (*pair)[1]});
      if (type == "range") {
        return ax::Value(ax::Range{static_cast<std::int64_t>((*pair)[0]), static_cast<std::int64_t>((*pair)[1])});
      }
    }
  }
  error = "not a value: " + json.dump();
  return std::nullopt;
}

base::Json axValueToJson(const ax::Value& value) {
  struct Visitor {
    base::Json operator()(const std::string& s) const { return s; }
    base::Json operator()(const ax::AttributedString& s) const { return {{"attributed", s.text}}; }
    base::Json operator()(double n) const { return n; }
    base::Json operator()(bool b) const { return b; }
    base::Json operator()(const ax::Element& e) const { return {{"element", e.identity()}, {"pid", e.pid()}}; }
    base::Json operator()(const ax::ValueList& list) const {
      base::Json out = base::Json::array();
      for (const auto& v : list) out.push_back(axValueToJson(v));
      return out;
    }
    base::Json operator()(const ax::Point& p) const { return {{"point", {p.x, p.y}}}; }
    base::Json operator()(const ax::Size& s) const { return {{"size", {s.width, s.height}}}; }
    base::Json operator()(const ax::Range& r) const { return {{"range", {r.location, r.length}}}; }
    base::Json operator()(const ax::Url& u) const { return {{"url", u.absolute}}; }
    base::Json operator()(const ax::TextMarkerRange& r) const {
      return {{"textMarkerRange", {r.location, r.length}}, {"element", r.element}};
    }
  };
  return std::visit(Visitor{}, value.data);
}

std::optional<AxScenario> axScenarioFromJson(const base::Json& section, std::string& error) {
  if (!section.is_object()) {
    error = "expected an object";
    return std::nullopt;
  }
  AxScenario scenario;
  if (auto it = section.find("focusedApplicationReadable"); it != section.end()) {
    if (!it->is_boolean()) return (error = "focusedApplicationReadable: expected a boolean", std::nullopt);
    scenario.focusedApplicationReadable = it->get<bool>();
  }
  auto list = section.find("applications");
  if (list == section.end()) return scenario;
  if (!list->is_array()) return (error = "applications: expected an array", std::nullopt);
  for (std::size_t i = 0; i < list->size(); ++i) {
    const base::Json& json = (*list)[i];
    const std::string where = "applications[" + std::to_string(i) + "]: ";
    base::FieldReader reader(json);
    AxApplication app;
    if (reader.ok() && json.contains("pid") && json["pid"] == "self") {
      app.pid = static_cast<ProcessId>(::getpid());
    } else {
      app.pid = reader.required<ProcessId>("pid");
    }
    app.latency = reader.optionalOr<double>("latency", 0.0);
    app.hung = reader.optionalOr<bool>("hung", false);
    // Read in place: a window may hold thousands of elements.
    const base::Json* windows = nullptr;
    if (auto it = json.find("windows"); it != json.end() && it->is_array()) {
      windows = &*it;
    } else {
      reader.optionalOr<std::vector<base::Json>>("windows", {});  // fails the record when malformed
    }
    auto optionalText = [&](const char* key) -> std::optional<std::string> {
      if (!reader.has(key)) return std::nullopt;
      return reader.required<std::string>(key);
    };
    app.focusedWindow = optionalText("focusedWindow");
    app.mainWindow = optionalText("mainWindow");
    app.focused = optionalText("focused");
    if (!reader.ok()) return (error = where + reader.error(), std::nullopt);
    if (auto it = json.find("paste"); it != json.end()) {
      auto paste = pasteFromJson(*it, error);
      if (!paste) return (error = where + "paste: " + error, std::nullopt);
      app.paste = std::move(*paste);
    }
    TreeReader tree(app);
    if (windows) {
      // The nodes go into one vector, sized once so that none is moved as it grows.
      std::size_t count = 0;
      for (const auto& window : *windows) count += nodeCount(window);
      app.nodes.reserve(count);
      for (std::size_t w = 0; w < windows->size(); ++w) {
        if (!tree.readWindow((*windows)[w], w, error)) return (error = where + error, std::nullopt);
      }
    }
    if (!tree.checkElementAttributes(error)) return (error = where + error, std::nullopt);
    for (const auto* ref : {&app.focusedWindow, &app.mainWindow, &app.focused}) {
      if (*ref && !app.byIdentity.contains(**ref)) return (error = where + "no element \"" + **ref + "\"", std::nullopt);
    }
    // Without a word from the scenario the first listed window is focused and main.
    for (int index : app.windows) {
      if (!app.nodes[static_cast<std::size_t>(index)].listed) continue;
      if (!json.contains("focusedWindow")) app.focusedWindow = app.nodes[static_cast<std::size_t>(index)].identity;
      if (!json.contains("mainWindow")) app.mainWindow = app.nodes[static_cast<std::size_t>(index)].identity;
      break;
    }
    scenario.applications.push_back(std::move(app));
  }
  return scenario;
}

}  // namespace platform::sim
