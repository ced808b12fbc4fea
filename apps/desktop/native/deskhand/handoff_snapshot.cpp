#include "apps/desktop/native/deskhand/handoff_snapshot.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "platform/applications.h"

namespace deskhand::handoff {

namespace ax = platform::ax;

namespace {

const std::set<std::string, std::less<>> kLeafRoles{"AXButton",      "AXTextField", "AXTextArea",  "AXPopUpButton",
                                                    "AXComboBox",    "AXStaticText", "AXCheckBox", "AXRadioButton",
                                                    "AXSearchField", "AXMenuItem"};
const std::set<std::string, std::less<>> kTextRoles{"AXTextField", "AXTextArea", "AXComboBox", "AXSearchField",
                                                    "AXDateTimeArea"};

constexpr std::size_t kDomIdLimit = 64;
constexpr std::size_t kUrlLimit = 2048;
constexpr std::size_t kMenuItemLimit = 200;
constexpr int kMenuItemDepth = 3;

bool isAlertSubrole(const std::optional<std::string>& subrole) {
  return subrole == "AXApplicationAlert" || subrole == "AXApplicationAlertDialog";
}

base::Json frameJson(const Frame& frame) {
  base::Json out = base::Json::array();
  for (double v : frame) out.push_back(v);
  return out;
}

void putString(base::Json& node, const char* key, const std::optional<std::string>& text) {
  if (text) node[key] = *text;
}

void putTrue(base::Json& node, const char* key, bool on) {
  if (on) node[key] = true;
}

struct Walk {
  std::vector<base::Json> nodes;
  int walked = 0;
};

struct Entry {
  ax::Element element;
  std::string ref;
  int depth = 0;
  bool inAlert = false;
};

Walk walkWindow(const ax::Element& window) {
  Walk walk;
  std::vector<Entry> stack;
  const auto pushChildren = [&](const ax::Element& parent, const std::string& prefix, int depth, bool inAlert) {
    const auto children = childrenOf(parent);
    for (std::size_t i = children.size(); i-- > 0;) {
      stack.push_back(Entry{children[i], prefix.empty() ? std::to_string(i) : prefix + "." + std::to_string(i), depth, inAlert});
    }
  };
  pushChildren(window, "", 1, false);
  while (!stack.empty()) {
    Entry entry = std::move(stack.back());
    stack.pop_back();
    ++walk.walked;
    if (walk.walked > kMaxWalked || static_cast<int>(walk.nodes.size()) >= kMaxEmitted) break;
    auto node = nodeOf(entry.element, entry.ref, entry.depth, entry.inAlert);
    const std::string role = node ? (*node)["role"].get<std::string>() : std::string();
    const bool alert = node && node->contains("alert");
    if (node) walk.nodes.push_back(std::move(*node));
    if (kLeafRoles.contains(role)) continue;
    if (entry.depth >= kMaxDepth) continue;
    pushChildren(entry.element, entry.ref, entry.depth + 1, entry.inAlert || alert);
  }
  return walk;
}

}  // namespace

std::optional<base::Json> nodeOf(const ax::Element& element, const std::string& ref, int depth, bool inAlert) {
  const auto role = stringAttr(element, "AXRole");
  if (!role) return std::nullopt;
  const auto subrole = stringAttr(element, "AXSubrole");
  const bool isAlert = isAlertSubrole(subrole);
  if (std::ranges::find(kInterestingRoles, *role) == kInterestingRoles.end() && !isAlert) return std::nullopt;

  base::Json node{{"ref", ref}, {"role", *role}, {"depth", depth}, {"fp", fingerprint(element)}};
  putString(node, "subrole", subrole);
  putString(node, "title", stringAttr(element, "AXTitle"));
  putString(node, "desc", stringAttr(element, "AXDescription"));
  putString(node, "placeholder", stringAttr(element, "AXPlaceholderValue"));
  putString(node, "help", stringAttr(element, "AXHelp"));
  putString(node, "domId", stringAttr(element, "AXDOMIdentifier", kDomIdLimit));
  if (const auto titleElement = asElement(attr(element, "AXTitleUIElement"))) {
    auto text = stringAttr(*titleElement, "AXValue");
    if (!text) text = stringAttr(*titleElement, "AXTitle");
    putString(node, "titleElement", text);
  }
  node["enabled"] = boolAttr(element, "AXEnabled").value_or(true);
  putTrue(node, "focused", boolAttr(element, "AXFocused") == true);
  putTrue(node, "required", boolAttr(element, "AXRequired") == true);
  if (const auto frame = frameOf(element)) node["frame"] = frameJson(*frame);
  putTrue(node, "alert", inAlert || isAlert);

  if (kTextRoles.contains(*role)) {
    if (isSecure(element)) {
      node["secure"] = true;
    } else if (const auto value = attr(element, "AXValue"); value && value->is<std::string>()) {
      node["hasValue"] = !value->as<std::string>()->empty();
    }
  } else if (*role == "AXCheckBox" || *role == "AXRadioButton") {
    if (const auto value = attr(element, "AXValue"); value && value->is<double>()) {
      // Read as an integer: a fraction below one counts as zero.
      node["checked"] = std::trunc(*value->as<double>()) != 0;
    }
  } else if (*role == "AXPopUpButton" || *role == "AXStaticText" || *role == "AXHeading") {
    putString(node, "value", stringAttr(element, "AXValue"));
  } else if (*role == "AXWebArea" || *role == "AXLink") {
    putString(node, "url", stringAttr(element, "AXURL", kUrlLimit));
  }
  if (*role == "AXPopUpButton" || *role == "AXComboBox") {
    const auto items = menuItems(element, kMenuItemLimit);
    if (!items.empty()) node["options"] = items;
  }
  putTrue(node, "expanded", boolAttr(element, "AXExpanded") == true);
  return node;
}

std::vector<std::string> menuItems(const ax::Element& element, std::size_t limit) {
  std::vector<std::string> items;
  std::vector<std::pair<ax::Element, int>> stack;
  for (const auto& child : childrenOf(element)) stack.emplace_back(child, 0);
  while (items.size() < limit && !stack.empty()) {
    auto [current, depth] = std::move(stack.back());
    stack.pop_back();
    const auto role = stringAttr(current, "AXRole");
    const bool isItem = role == "AXMenuItem" || role == "AXListItem" || (role == "AXStaticText" && depth > 0);
    if (isItem) {
      auto text = stringAttr(current, "AXTitle");
      if (!text) text = stringAttr(current, "AXValue");
      if (!text) text = stringAttr(current, "AXDescription");
      if (text) {
        items.push_back(std::move(*text));
        continue;
      }
    }
    if (depth < kMenuItemDepth) {
      const auto children = childrenOf(current);
      for (std::size_t i = children.size(); i-- > 0;) stack.emplace_back(children[i], depth + 1);
    }
  }
  return items;
}

Reply snapshot(const Request& request) {
  const auto pid = requestPid(request);
  const auto running = pid ? platform::runningApplication(*pid) : std::nullopt;
  if (!running) return Reply{{"error", "target_gone"}};
  ax::Element application = ax::application(*pid);
  prepare(application);
  const auto resolved = resolveWindow(application, request);
  if (!resolved) return Reply{{"error", "target_gone"}};

  Walk walk = walkWindow(resolved->window);
  const bool truncated =
      walk.walked > kMaxWalked || static_cast<int>(walk.nodes.size()) >= kMaxEmitted;
  const auto frame = frameOf(resolved->window);
  const auto front = platform::frontmostApplication();

  Reply reply{
      {"pid", *pid},
      {"app", running->name},
      {"bundleId", running->bundleId},
      {"frontmost", front && front->pid == *pid},
      {"window",
       {{"index", resolved->index},
        {"title", stringAttr(resolved->window, "AXTitle").value_or("")},
        {"frame", frame ? frameJson(*frame) : base::Json::array()},
        {"modal", boolAttr(resolved->window, "AXModal").value_or(false)}}},
      {"nodes", std::move(walk.nodes)},
      {"truncated", truncated}};
  if (const auto focused = asElement(attr(application, "AXFocusedUIElement"))) {
    if (isSecure(*focused)) reply["secureFocused"] = true;
  }
  return reply;
}

}  // namespace deskhand::handoff
