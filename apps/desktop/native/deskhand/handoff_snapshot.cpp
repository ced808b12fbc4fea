#include "apps/desktop/native/deskhand/handoff_snapshot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "base/json_stream.h"
#include "platform/applications.h"

namespace deskhand::handoff {

namespace ax = platform::ax;

namespace {

// What a snapshot does with an element of each listed role, found with one search per element.
struct RoleTraits {
  std::string_view role;
  bool leaf = false;       // its children are not walked
  bool text = false;       // described by its state, never by its contents
  bool checkable = false;  // "checked"
  bool valued = false;     // "value"
  bool linked = false;     // "url"
  bool menu = false;       // "options"
};

constexpr bool among(std::initializer_list<std::string_view> roles, std::string_view role) {
  return std::ranges::find(roles, role) != roles.end();
}

constexpr auto kRoleTraits = [] {
  std::array<RoleTraits, kInterestingRoles.size()> all{};
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string_view role = kInterestingRoles[i];
    all[i] = RoleTraits{
        .role = role,
        .leaf = among({"AXButton", "AXTextField", "AXTextArea", "AXPopUpButton", "AXComboBox", "AXStaticText",
                       "AXCheckBox", "AXRadioButton", "AXSearchField", "AXMenuItem"},
                      role),
        .text = among({"AXTextField", "AXTextArea", "AXComboBox", "AXSearchField", "AXDateTimeArea"}, role),
        .checkable = among({"AXCheckBox", "AXRadioButton"}, role),
        .valued = among({"AXPopUpButton", "AXStaticText", "AXHeading"}, role),
        .linked = among({"AXWebArea", "AXLink"}, role),
        .menu = among({"AXPopUpButton", "AXComboBox"}, role),
    };
  }
  return all;
}();

// The role's traits, or none for a role the snapshot does not list. Texts of another length
// are passed over without looking at their bytes, so a plain scan beats a search.
const RoleTraits* traitsOf(std::string_view role) {
  // Most roles that are not listed have the length of one that is ("AXGroup", "AXSheet"): the
  // letter after "AX" tells most of them apart without comparing the rest.
  for (const auto& traits : kRoleTraits) {
    if (traits.role.size() == role.size() && traits.role[2] == role[2] && traits.role == role) return &traits;
  }
  return nullptr;
}

constexpr std::size_t kDomIdLimit = 64;
constexpr std::size_t kUrlLimit = 2048;
constexpr std::size_t kMenuItemLimit = 200;
constexpr int kMenuItemDepth = 3;

bool isAlertSubrole(std::optional<std::string_view> subrole) {
  return subrole == "AXApplicationAlert" || subrole == "AXApplicationAlertDialog";
}

// What one listed element says, read once. Everything is read before anything is written,
// because the node's keys go out sorted and the fingerprint needs the texts first. The texts
// are views of the values read, kept here until the node is written: so the facts of a node
// are made where they are used and never move.
struct NodeFacts {
  // One value per text read, each read into a value of its own as a reader alone would.
  enum Read : std::size_t { kRole, kSubrole, kTitle, kDescription, kPlaceholder, kTitleElement, kTitleText, kHelp,
                            kDomId, kValue, kReads };
  std::array<ax::Value, kReads> values;
  FingerprintTexts texts;  // the role always present
  const RoleTraits* traits = nullptr;  // none for an alert of a role not listed otherwise
  std::optional<std::string_view> help;
  std::optional<std::string_view> domId;
  std::optional<std::array<double, 4>> frame;
  std::optional<std::string_view> value;
  std::optional<std::string_view> url;
  std::vector<std::string> options;
  std::optional<bool> hasValue;
  std::optional<bool> checked;
  bool secure = false;
  bool enabled = true;
  bool focused = false;
  bool required = false;
  bool alert = false;
  bool expanded = false;

  NodeFacts() = default;
  NodeFacts(const NodeFacts&) = delete;
  NodeFacts& operator=(const NodeFacts&) = delete;

  std::string_view role() const { return *texts.role; }
};

// Fills `node`, fresh, with what the element says; false when the element is not listed.
bool readNode(const ax::Element& element, bool inAlert, NodeFacts& node) {
  auto& values = node.values;
  node.texts.role = textAttr(element, "AXRole", values[NodeFacts::kRole]);
  if (!node.texts.role) return false;
  node.texts.subrole = textAttr(element, "AXSubrole", values[NodeFacts::kSubrole]);
  const bool isAlert = isAlertSubrole(node.texts.subrole);
  const RoleTraits* traits = traitsOf(*node.texts.role);
  if (!traits && !isAlert) return false;

  node.traits = traits;
  // The fingerprint is made of texts the node lists anyway: each is read once.
  node.texts.title = textAttr(element, "AXTitle", values[NodeFacts::kTitle]);
  node.texts.description = textAttr(element, "AXDescription", values[NodeFacts::kDescription]);
  node.texts.placeholder = textAttr(element, "AXPlaceholderValue", values[NodeFacts::kPlaceholder]);
  node.texts.titleElement =
      titleElementTextAttr(element, values[NodeFacts::kTitleElement], values[NodeFacts::kTitleText]);
  node.help = textAttr(element, "AXHelp", values[NodeFacts::kHelp]);
  node.domId = textAttr(element, "AXDOMIdentifier", values[NodeFacts::kDomId], kDomIdLimit);
  node.enabled = boolAttr(element, "AXEnabled").value_or(true);
  node.focused = boolAttr(element, "AXFocused") == true;
  node.required = boolAttr(element, "AXRequired") == true;
  node.frame = frameValues(element);
  node.alert = inAlert || isAlert;

  const RoleTraits none{};
  const RoleTraits& is = traits ? *traits : none;
  ax::Value& value = values[NodeFacts::kValue];
  if (is.text) {
    if (node.texts.subrole == "AXSecureTextField") {
      node.secure = true;
    } else if (ax::copyAttributeValue(element, "AXValue", value) == ax::Error::success) {
      if (const auto* text = value.as<std::string>()) node.hasValue = !text->empty();
    }
  } else if (is.checkable) {
    if (ax::copyAttributeValue(element, "AXValue", value) == ax::Error::success) {
      // Read as an integer: a fraction below one counts as zero.
      if (const auto* number = value.as<double>()) node.checked = std::trunc(*number) != 0;
    }
  } else if (is.valued) {
    node.value = textAttr(element, "AXValue", value);
  } else if (is.linked) {
    node.url = textAttr(element, "AXURL", value, kUrlLimit);
  }
  if (is.menu) node.options = menuItems(element, kMenuItemLimit);
  node.expanded = boolAttr(element, "AXExpanded") == true;
  return true;
}

template <base::JsonName Key>
void writeString(base::JsonStreamWriter& out, std::optional<std::string_view> text) {
  if (text) out.key<Key>().string(*text);
}

template <base::JsonName Key>
void writeTrue(base::JsonStreamWriter& out, bool on) {
  if (on) out.key<Key>().boolean(true);
}

void writeFrame(base::JsonStreamWriter& out, const std::array<double, 4>& frame) {
  out.beginArray();
  for (const double v : frame) out.number(v);
  out.endArray();
}

// The keys in byte order, as the handoff writes every reply. `fingerprint` is room for the
// node's fingerprint, kept from node to node.
void writeNode(base::JsonStreamWriter& out, const NodeFacts& node, std::string_view ref, int depth,
               std::string& fingerprint) {
  out.beginObject();
  writeTrue<"alert">(out, node.alert);
  if (node.checked) out.key<"checked">().boolean(*node.checked);
  out.key<"depth">().integer(depth);
  writeString<"desc">(out, node.texts.description);
  writeString<"domId">(out, node.domId);
  out.key<"enabled">().boolean(node.enabled);
  writeTrue<"expanded">(out, node.expanded);
  writeTrue<"focused">(out, node.focused);
  fingerprint.clear();
  appendFingerprint(fingerprint, node.texts);
  out.key<"fp">().string(fingerprint);
  if (node.frame) writeFrame(out.key<"frame">(), *node.frame);
  if (node.hasValue) out.key<"hasValue">().boolean(*node.hasValue);
  writeString<"help">(out, node.help);
  if (!node.options.empty()) {
    out.key<"options">().beginArray();
    for (const auto& option : node.options) out.string(option);
    out.endArray();
  }
  writeString<"placeholder">(out, node.texts.placeholder);
  out.key<"ref">().string(ref);
  writeTrue<"required">(out, node.required);
  out.key<"role">().string(node.role());
  writeTrue<"secure">(out, node.secure);
  writeString<"subrole">(out, node.texts.subrole);
  writeString<"title">(out, node.texts.title);
  writeString<"titleElement">(out, node.texts.titleElement);
  writeString<"url">(out, node.url);
  writeString<"value">(out, node.value);
  out.endObject();
}

struct Walk {
  int listed = 0;
  int walked = 0;
};

// The children of one element on the walk's path, as read, and the next of them to visit.
struct Level {
  ax::ValueList children;  // every item an element
  std::size_t next = 0;
  std::size_t refLength = 0;  // the parent's reference, which the children's extend
  int depth = 0;
  bool inAlert = false;
};

// Writes the listed nodes, depth first, as the elements of an array. The path from the window
// is kept as one reference text, extended on the way down and cut back on the way up.
Walk walkWindow(const ax::Element& window, base::JsonStreamWriter& out) {
  Walk walk;
  std::vector<Level> path;
  std::string ref;
  std::string fingerprint;
  const auto descend = [&](const ax::Element& parent, int depth, bool inAlert) {
    path.push_back(Level{childValues(parent), 0, ref.size(), depth, inAlert});
  };
  out.beginArray();
  descend(window, 1, false);
  while (!path.empty()) {
    Level& level = path.back();
    if (level.next == level.children.size()) {
      path.pop_back();
      continue;
    }
    const std::size_t index = level.next++;
    ++walk.walked;
    if (walk.walked > kMaxWalked || walk.listed >= kMaxEmitted) break;
    ref.resize(level.refLength);
    if (!ref.empty()) ref.push_back('.');
    char digits[24];
    ref.append(digits, std::to_chars(digits, digits + sizeof digits, index).ptr);
    // A list's items stay where they are while the path grows: the list moves, not its items.
    const ax::Element& element = *std::get_if<ax::Element>(&level.children[index].data);
    const int depth = level.depth;
    bool inAlert = level.inAlert;
    {
      NodeFacts node;
      if (readNode(element, inAlert, node)) {
        writeNode(out, node, ref, depth, fingerprint);
        ++walk.listed;
        if (node.traits && node.traits->leaf) continue;
        inAlert = inAlert || node.alert;
      }
    }
    if (depth >= kMaxDepth) continue;
    descend(element, depth + 1, inAlert);
  }
  out.endArray();
  return walk;
}

}  // namespace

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

WrittenReply snapshot(const Request& request) {
  const auto pid = requestPid(request);
  const auto running = pid ? platform::runningApplication(*pid) : std::nullopt;
  if (!running) return written(errorReply("target_gone"));
  ax::Element application = ax::application(*pid);
  prepare(application);
  const auto resolved = resolveWindow(application, request);
  if (!resolved) return written(errorReply("target_gone"));

  // One text from the first byte to the last: the nodes, most of the reply, are written in
  // place. So whether the application is frontmost is asked before the walk rather than after.
  base::JsonStreamWriter out;
  out.beginObject();
  out.key<"app">().string(running->name);
  out.key<"bundleId">().string(running->bundleId);
  const auto front = platform::frontmostApplication();
  out.key<"frontmost">().boolean(front && front->pid == *pid);
  const Walk walk = walkWindow(resolved->window, out.key<"nodes">());
  const bool truncated = walk.walked > kMaxWalked || walk.listed >= kMaxEmitted;
  const auto frame = frameValues(resolved->window);
  const std::string title = stringAttr(resolved->window, "AXTitle").value_or("");
  const bool modal = boolAttr(resolved->window, "AXModal").value_or(false);
  const auto focused = asElement(attr(application, "AXFocusedUIElement"));
  const bool secureFocused = focused && isSecure(*focused);

  out.key<"pid">().integer(*pid);
  writeTrue<"secureFocused">(out, secureFocused);
  out.key<"truncated">().boolean(truncated);
  out.key<"window">().beginObject();
  out.key<"frame">();
  if (frame) {
    writeFrame(out, *frame);
  } else {
    out.beginArray().endArray();
  }
  out.key<"index">().integer(resolved->index);
  out.key<"modal">().boolean(modal);
  out.key<"title">().string(title);
  out.endObject();
  out.endObject();
  return WrittenReply{std::move(out).take()};
}

}  // namespace deskhand::handoff
