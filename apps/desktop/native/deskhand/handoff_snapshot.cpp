#include "apps/desktop/native/deskhand/handoff_snapshot.h"

#include <cmath>
#include <set>
#include <utility>

#include "platform/applications.h"

namespace deskhand {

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

base::Json frameJson(const HandoffFrame& frame) {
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

Walk walkWindow(const RunState& state, const ax::Element& window) {
  Walk walk;
  std::vector<Entry> stack;
  const auto pushChildren = [&](const ax::Element& parent, const std::string& prefix, int depth, bool inAlert) {
    const auto children = handoffChildren(parent);
    for (std::size_t i = children.size(); i-- > 0;) {
      stack.push_back(Entry{children[i], prefix.empty() ? std::to_string(i) : prefix + "." + std::to_string(i), depth, inAlert});
    }
  };
  pushChildren(window, "", 1, false);
  while (!stack.empty()) {
    Entry entry = std::move(stack.back());
    stack.pop_back();
    ++walk.walked;
    if (walk.walked > state.handoffMaxWalked || static_cast<int>(walk.nodes.size()) >= state.handoffMaxEmitted) break;
    auto node = handoffNode(state, entry.element, entry.ref, entry.depth, entry.inAlert);
    const std::string role = node ? (*node)["role"].get<std::string>() : std::string();
    const bool alert = node && node->contains("alert");
    if (node) walk.nodes.push_back(std::move(*node));
    if (kLeafRoles.contains(role)) continue;
    if (entry.depth >= state.handoffMaxDepth) continue;
    pushChildren(entry.element, entry.ref, entry.depth + 1, entry.inAlert || alert);
  }
  return walk;
}

}  // namespace

std::optional<base::Json> handoffNode(const RunState& state, const ax::Element& element, const std::string& ref,
                                      int depth, bool inAlert) {
  const auto role = handoffString(element, "AXRole");
  if (!role) return std::nullopt;
  const auto subrole = handoffString(element, "AXSubrole");
  const bool isAlert = isAlertSubrole(subrole);
  if (!state.handoffInteresting.contains(*role) && !isAlert) return std::nullopt;

  base::Json node{{"ref", ref}, {"role", *role}, {"depth", depth}, {"fp", handoffFingerprint(element)}};
  putString(node, "subrole", subrole);
  putString(node, "title", handoffString(element, "AXTitle"));
  putString(node, "desc", handoffString(element, "AXDescription"));
  putString(node, "placeholder", handoffString(element, "AXPlaceholderValue"));
  putString(node, "help", handoffString(element, "AXHelp"));
  putString(node, "domId", handoffString(element, "AXDOMIdentifier", kDomIdLimit));
  if (const auto titleElement = handoffElement(handoffAttr(element, "AXTitleUIElement"))) {
    auto text = handoffString(*titleElement, "AXValue");
    if (!text) text = handoffString(*titleElement, "AXTitle");
    putString(node, "titleElement", text);
  }
  node["enabled"] = handoffBool(element, "AXEnabled").value_or(true);
  putTrue(node, "focused", handoffBool(element, "AXFocused") == true);
  putTrue(node, "required", handoffBool(element, "AXRequired") == true);
  if (const auto frame = handoffFrame(element)) node["frame"] = frameJson(*frame);
  putTrue(node, "alert", inAlert || isAlert);

  if (kTextRoles.contains(*role)) {
    if (handoffIsSecure(element)) {
      node["secure"] = true;
    } else if (const auto value = handoffAttr(element, "AXValue"); value && value->is<std::string>()) {
      node["hasValue"] = !value->as<std::string>()->empty();
    }
  } else if (*role == "AXCheckBox" || *role == "AXRadioButton") {
    if (const auto value = handoffAttr(element, "AXValue"); value && value->is<double>()) {
      // Read as an integer: a fraction below one counts as zero.
      node["checked"] = std::trunc(*value->as<double>()) != 0;
    }
  } else if (*role == "AXPopUpButton" || *role == "AXStaticText" || *role == "AXHeading") {
    putString(node, "value", handoffString(element, "AXValue"));
  } else if (*role == "AXWebArea" || *role == "AXLink") {
    putString(node, "url", handoffString(element, "AXURL", kUrlLimit));
  }
  if (*role == "AXPopUpButton" || *role == "AXComboBox") {
    const auto items = handoffMenuItems(element, kMenuItemLimit);
    if (!items.empty()) node["options"] = items;
  }
  putTrue(node, "expanded", handoffBool(element, "AXExpanded") == true);
  return node;
}

std::vector<std::string> handoffMenuItems(const ax::Element& element, std::size_t limit) {
  std::vector<std::string> items;
  std::vector<std::pair<ax::Element, int>> stack;
  for (const auto& child : handoffChildren(element)) stack.emplace_back(child, 0);
  while (items.size() < limit && !stack.empty()) {
    auto [current, depth] = std::move(stack.back());
    stack.pop_back();
    const auto role = handoffString(current, "AXRole");
    const bool isItem = role == "AXMenuItem" || role == "AXListItem" || (role == "AXStaticText" && depth > 0);
    if (isItem) {
      auto text = handoffString(current, "AXTitle");
      if (!text) text = handoffString(current, "AXValue");
      if (!text) text = handoffString(current, "AXDescription");
      if (text) {
        items.push_back(std::move(*text));
        continue;
      }
    }
    if (depth < kMenuItemDepth) {
      const auto children = handoffChildren(current);
      for (std::size_t i = children.size(); i-- > 0;) stack.emplace_back(children[i], depth + 1);
    }
  }
  return items;
}

HandoffReply handoffSnapshot(const RunState& state, const HandoffRequest& request) {
  const auto pid = handoffPid(request);
  const auto running = pid ? platform::runningApplication(*pid) : std::nullopt;
  if (!running) return HandoffReply{{"error", "target_gone"}};
  ax::Element application = ax::application(*pid);
  handoffPrepare(application);
  const auto resolved = handoffResolveWindow(application, request);
  if (!resolved) return HandoffReply{{"error", "target_gone"}};

  Walk walk = walkWindow(state, resolved->window);
  const bool truncated =
      walk.walked > state.handoffMaxWalked || static_cast<int>(walk.nodes.size()) >= state.handoffMaxEmitted;
  const auto frame = handoffFrame(resolved->window);
  const auto front = platform::frontmostApplication();

  HandoffReply reply{
      {"pid", *pid},
      {"app", running->name},
      {"bundleId", running->bundleId},
      {"frontmost", front && front->pid == *pid},
      {"window",
       {{"index", resolved->index},
        {"title", handoffString(resolved->window, "AXTitle").value_or("")},
        {"frame", frame ? frameJson(*frame) : base::Json::array()},
        {"modal", handoffBool(resolved->window, "AXModal").value_or(false)}}},
      {"nodes", std::move(walk.nodes)},
      {"truncated", truncated}};
  if (const auto focused = handoffElement(handoffAttr(application, "AXFocusedUIElement"))) {
    if (handoffIsSecure(*focused)) reply["secureFocused"] = true;
  }
  return reply;
}

}  // namespace deskhand
