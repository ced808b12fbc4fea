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


// The fields of one node, each key given once: appended without a search for the key.
class NodeFields {
 public:
  NodeFields() : node_(Reply::object()), fields_(node_.get_ref<Reply::object_t&>()) {
    fields_.reserve(12);  // the keys of all but the richest nodes
  }
  void put(const char* key, Reply value) { fields_.emplace_back(key, std::move(value)); }
  void putString(const char* key, std::optional<std::string>&& text) {
    if (text) put(key, std::move(*text));
  }
  void putTrue(const char* key, bool on) {
    if (on) put(key, true);
  }
  Reply take() { return std::move(node_); }

 private:
  Reply node_;
  Reply::object_t& fields_;
};

struct Walk {
  std::vector<Reply> nodes;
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
  walk.nodes.reserve(kMaxEmitted);
  std::vector<Entry> stack;
  const auto pushChildren = [&](const ax::Element& parent, const std::string& prefix, int depth, bool inAlert) {
    auto children = childrenOf(parent);
    for (std::size_t i = children.size(); i-- > 0;) {
      std::string ref;
      ref.reserve(prefix.size() + 4);
      ref.append(prefix);
      if (!prefix.empty()) ref.push_back('.');
      ref.append(std::to_string(i));
      stack.push_back(Entry{std::move(children[i]), std::move(ref), depth, inAlert});
    }
  };
  pushChildren(window, "", 1, false);
  while (!stack.empty()) {
    Entry entry = std::move(stack.back());
    stack.pop_back();
    ++walk.walked;
    if (walk.walked > kMaxWalked || static_cast<int>(walk.nodes.size()) >= kMaxEmitted) break;
    auto node = nodeOf(entry.element, entry.ref, entry.depth, entry.inAlert);
    const bool leaf = node && kLeafRoles.contains((*node)["role"].get_ref<const std::string&>());
    const bool alert = node && node->contains("alert");
    if (node) walk.nodes.push_back(std::move(*node));
    if (leaf) continue;
    if (entry.depth >= kMaxDepth) continue;
    pushChildren(entry.element, entry.ref, entry.depth + 1, entry.inAlert || alert);
  }
  return walk;
}

}  // namespace

std::optional<Reply> nodeOf(const ax::Element& element, const std::string& ref, int depth, bool inAlert) {
  const auto role = stringAttr(element, "AXRole");
  if (!role) return std::nullopt;
  const auto subrole = stringAttr(element, "AXSubrole");
  const bool isAlert = isAlertSubrole(subrole);
  if (std::ranges::find(kInterestingRoles, *role) == kInterestingRoles.end() && !isAlert) return std::nullopt;

  // The fingerprint is made of texts the node lists anyway: each is read once.
  FingerprintTexts texts{*role,
                         subrole,
                         stringAttr(element, "AXTitle"),
                         stringAttr(element, "AXDescription"),
                         stringAttr(element, "AXPlaceholderValue"),
                         titleElementText(element)};
  const bool secure = subrole == "AXSecureTextField";
  NodeFields node;
  node.put("ref", ref);
  node.put("role", *role);
  node.put("depth", depth);
  node.put("fp", fingerprint(texts));
  node.putString("subrole", std::move(texts.subrole));
  node.putString("title", std::move(texts.title));
  node.putString("desc", std::move(texts.description));
  node.putString("placeholder", std::move(texts.placeholder));
  node.putString("help", stringAttr(element, "AXHelp"));
  node.putString("domId", stringAttr(element, "AXDOMIdentifier", kDomIdLimit));
  node.putString("titleElement", std::move(texts.titleElement));
  node.put("enabled", boolAttr(element, "AXEnabled").value_or(true));
  node.putTrue("focused", boolAttr(element, "AXFocused") == true);
  node.putTrue("required", boolAttr(element, "AXRequired") == true);
  if (const auto frame = frameOf(element)) node.put("frame", frameJson(*frame));
  node.putTrue("alert", inAlert || isAlert);

  if (kTextRoles.contains(*role)) {
    if (secure) {
      node.put("secure", true);
    } else if (const auto value = attr(element, "AXValue"); value && value->is<std::string>()) {
      node.put("hasValue", !value->as<std::string>()->empty());
    }
  } else if (*role == "AXCheckBox" || *role == "AXRadioButton") {
    if (const auto value = attr(element, "AXValue"); value && value->is<double>()) {
      // Read as an integer: a fraction below one counts as zero.
      node.put("checked", std::trunc(*value->as<double>()) != 0);
    }
  } else if (*role == "AXPopUpButton" || *role == "AXStaticText" || *role == "AXHeading") {
    node.putString("value", stringAttr(element, "AXValue"));
  } else if (*role == "AXWebArea" || *role == "AXLink") {
    node.putString("url", stringAttr(element, "AXURL", kUrlLimit));
  }
  if (*role == "AXPopUpButton" || *role == "AXComboBox") {
    auto items = menuItems(element, kMenuItemLimit);
    if (!items.empty()) node.put("options", std::move(items));
  }
  node.putTrue("expanded", boolAttr(element, "AXExpanded") == true);
  return node.take();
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
        {"frame", frame ? frameJson(*frame) : Reply::array()},
        {"modal", boolAttr(resolved->window, "AXModal").value_or(false)}}},
      {"nodes", std::move(walk.nodes)},
      {"truncated", truncated}};
  if (const auto focused = asElement(attr(application, "AXFocusedUIElement"))) {
    if (isSecure(*focused)) reply["secureFocused"] = true;
  }
  return reply;
}

}  // namespace deskhand::handoff
