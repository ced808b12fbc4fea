#include "ui/accessibility.h"

#include <string>
#include <utility>

#include "ui/internal/node.h"

namespace ui {
namespace {

using platform::app::AccessibleElement;
using platform::app::AccessibleElements;

// What an element can be made to do: the tap it presses, and its named actions.
struct Doings {
  const RenderNode* tap = nullptr;
  std::vector<Command> named;
};

// An element as it is worked out: what is offered, and what its actions run.
struct Built {
  AccessibleElement element;
  Doings doings;
  std::vector<Built> children;
};

// What lies inside an element that stands for its contents.
struct Contents {
  std::vector<std::string> labels;
  Doings doings;
  bool texts = false;
  bool images = false;
  bool entry = false;
  std::optional<std::string> help;
};

bool isImage(const RenderNode& n) {
  const std::string_view kind = n.node->kind();
  return kind == "image" || kind == "symbol";
}

void noteInput(const RenderNode& n, Doings& doings, bool& entry) {
  const InputHandlers* input = n.node->input();
  if (!input) return;
  if (input->tap && !doings.tap) doings.tap = &n;
  if (input->typed) entry = true;
  doings.named.insert(doings.named.end(), input->accessibilityActions.begin(), input->accessibilityActions.end());
}

// The contents of an element: once a label is found, what lies inside it says no more.
void gather(const RenderNode& n, Contents& c, bool labelled) {
  if (n.node->hidesAccessibility()) return;
  if (const AccessibilityProperties* p = n.node->accessibilityProperties(); p && p->label && !labelled) {
    c.labels.push_back(*p->label);
    labelled = true;
  }
  noteInput(n, c.doings, c.entry);
  if (const std::string* help = n.node->helpText(); help && !c.help) c.help = *help;
  if (auto text = n.node->accessibilityText()) {
    c.texts = true;
    if (!labelled && !text->empty()) c.labels.push_back(std::move(*text));
  }
  if (isImage(n)) c.images = true;
  for (const auto& child : n.children) gather(child, c, labelled);
}

std::string joined(const std::vector<std::string>& labels) {
  std::string out;
  for (const auto& l : labels) {
    if (!out.empty()) out += ", ";
    out += l;
  }
  return out;
}

void finish(Built& b, AccessibilityTraits traits, AccessibilityTraits removed, const std::optional<std::string>& value,
            bool group, const Contents& c, std::optional<AccessibilityRole> role = std::nullopt, bool focused = false) {
  AccessibleElement& e = b.element;
  if (b.doings.tap) traits |= traitBits(AccessibilityTrait::button);
  traits = static_cast<AccessibilityTraits>(traits & ~removed);
  const auto has = [&](AccessibilityTrait t) { return (traits & traitBits(t)) != 0; };
  if (!group && !has(AccessibilityTrait::button) && !c.entry && !has(AccessibilityTrait::header)) {
    if (c.images && !c.texts) traits |= traitBits(AccessibilityTrait::image);
    if (c.texts && !c.images) traits |= traitBits(AccessibilityTrait::staticText);
  }
  traits = static_cast<AccessibilityTraits>(traits & ~removed);
  if (role == AccessibilityRole::radioGroup) {
    e.role = "AXRadioGroup";
  } else if (role == AccessibilityRole::radioButton) {
    e.role = "AXRadioButton";
  } else if (role == AccessibilityRole::secureTextField) {
    e.role = "AXTextField";
    e.subrole = "AXSecureTextField";
  } else if (role == AccessibilityRole::toggleSwitch) {
    e.role = "AXCheckBox";
    e.subrole = "AXSwitch";
  } else if (has(AccessibilityTrait::header)) {
    e.role = "AXHeading";
  } else if (has(AccessibilityTrait::button)) {
    e.role = "AXButton";
  } else if (c.entry) {
    e.role = "AXTextField";
  } else if (has(AccessibilityTrait::image)) {
    e.role = "AXImage";
  } else if (has(AccessibilityTrait::staticText)) {
    e.role = "AXStaticText";
  } else {
    e.role = "AXGroup";
  }
  for (const auto& [trait, name] : {std::pair{AccessibilityTrait::button, "button"}, {AccessibilityTrait::header, "header"},
                                    {AccessibilityTrait::selected, "selected"}, {AccessibilityTrait::image, "image"},
                                    {AccessibilityTrait::staticText, "staticText"}}) {
    if (has(trait)) e.traits.emplace_back(name);
  }
  e.focused = focused;
  // A text's words are its value, as the texts of a window are read. A secure text field has
  // none, whatever it was given, as the system offers none for one.
  e.value = value;
  if (!e.value && (e.role == "AXStaticText" || e.role == "AXHeading") && !e.label.empty()) e.value = e.label;
  if (role == AccessibilityRole::secureTextField) e.value.reset();
  if (b.doings.tap) e.actions.emplace_back("AXPress");
  for (const auto& command : b.doings.named) e.actions.push_back(command.title);
}

// `help` is the help text of the views around `n` that no element has taken yet.
void collect(const RenderNode& n, std::vector<Built>& out, const std::string* help);

// The help an element reads as its hint when it has none of its own: the nearest given to it.
std::optional<std::string> helpOf(const std::string* own, const std::string* around, const Contents& c) {
  if (own) return *own;
  if (around) return *around;
  return c.help;
}

// Elements of views whose frames a view above moves (a scroll view's content), moved alike.
void shiftElement(AccessibleElement& e, Point by) {
  e.frame = e.frame.offsetBy(by.x, by.y);
  for (auto& c : e.children) shiftElement(c, by);
}
void shiftBuilt(std::vector<Built>& built, std::size_t from, Point by) {
  if (by == Point{}) return;
  for (std::size_t i = from; i < built.size(); ++i) {
    shiftElement(built[i].element, by);
    shiftBuilt(built[i].children, 0, by);
  }
}

// An element made by a view with accessibility properties: those of the modifiers stacked
// along the single child below it count as its own.
Built propertiesElement(const RenderNode& n, const std::string* help) {
  AccessibilityProperties p = *n.node->accessibilityProperties();
  Built b;
  bool entry = false;
  const RenderNode* bottom = &n;
  const std::string* ownHelp = nullptr;
  noteInput(n, b.doings, entry);
  Point shift = n.node->childrenShift(n);
  while (bottom->children.size() == 1 && !bottom->children.front().node->hidesAccessibility()) {
    const RenderNode& next = bottom->children.front();
    const Point d = next.node->childrenShift(next);
    shift = {shift.x + d.x, shift.y + d.y};
    if (const std::string* h = next.node->helpText(); h && !ownHelp) ownHelp = h;
    if (const AccessibilityProperties* inner = next.node->accessibilityProperties()) {
      if (inner->label) p.label = inner->label;
      if (inner->value) p.value = inner->value;
      if (inner->hint) p.hint = inner->hint;
      if (inner->children) p.children = inner->children;
      if (inner->role) p.role = inner->role;
      p.focused = p.focused || inner->focused;
      p.addTraits |= inner->addTraits;
      p.removeTraits |= inner->removeTraits;
    }
    bottom = &next;
    noteInput(next, b.doings, entry);
  }
  b.element.frame = n.frame;
  Contents c;
  c.entry = entry;
  const AccessibilityChildren mode = p.children.value_or(AccessibilityChildren::combine);
  if (mode == AccessibilityChildren::contain) {
    for (const auto& child : bottom->children) collect(child, b.children, nullptr);
    shiftBuilt(b.children, 0, shift);
  } else {
    gather(*bottom, c, p.label.has_value());
    if (!b.doings.tap) b.doings.tap = c.doings.tap;
    b.doings.named.insert(b.doings.named.end(), c.doings.named.begin(), c.doings.named.end());
  }
  if (p.label) {
    b.element.label = *p.label;
  } else if (mode == AccessibilityChildren::combine) {
    b.element.label = joined(c.labels);
  }
  b.element.hint = p.hint ? p.hint : helpOf(ownHelp, help, c);
  finish(b, p.addTraits, p.removeTraits, p.value, mode == AccessibilityChildren::contain, c, p.role, p.focused);
  for (auto& child : b.children) b.element.children.push_back(child.element);
  return b;
}

// A view that takes taps, or offers actions: one element that reads as what is inside it, a
// button when it takes taps.
Built tapElement(const RenderNode& n, const std::string* help) {
  Built b;
  Contents c;
  gather(n, c, false);
  b.doings = c.doings;
  b.element.frame = n.frame;
  b.element.label = joined(c.labels);
  b.element.hint = helpOf(nullptr, help, c);
  finish(b, 0, 0, std::nullopt, false, c);
  return b;
}

void collect(const RenderNode& n, std::vector<Built>& out, const std::string* help) {
  if (n.node->hidesAccessibility()) return;
  if (const std::string* own = n.node->helpText()) help = own;
  if (n.node->accessibilityProperties()) {
    out.push_back(propertiesElement(n, help));
    return;
  }
  if (const InputHandlers* input = n.node->input(); input && (input->tap || !input->accessibilityActions.empty())) {
    out.push_back(tapElement(n, help));
    return;
  }
  if (auto text = n.node->accessibilityText()) {
    Built b;
    b.element.frame = n.frame;
    b.element.label = std::move(*text);
    if (help) b.element.hint = *help;
    Contents c;
    c.texts = true;
    finish(b, 0, 0, std::nullopt, false, c);
    out.push_back(std::move(b));
  } else if (isImage(n)) {
    Built b;
    b.element.frame = n.frame;
    if (help) b.element.hint = *help;
    Contents c;
    c.images = true;
    finish(b, 0, 0, std::nullopt, false, c);
    out.push_back(std::move(b));
  }
  const std::size_t from = out.size();
  for (const auto& child : n.children) collect(child, out, help);
  shiftBuilt(out, from, n.node->childrenShift(n));
}

std::vector<Built> built(const RenderNode& root) {
  std::vector<Built> out;
  collect(root, out, nullptr);
  return out;
}

}  // namespace

AccessibleElements accessibilityElements(const RenderNode& root) {
  AccessibleElements out;
  for (auto& b : built(root)) out.push_back(std::move(b.element));
  return out;
}

bool performAccessibilityAction(const RenderNode& root, const std::vector<std::size_t>& path, std::string_view action) {
  std::vector<Built> level = built(root);
  if (path.empty()) return false;
  Built found;
  for (const std::size_t i : path) {
    if (i >= level.size()) return false;
    found = std::move(level[i]);
    level = std::move(found.children);
  }
  if (action == "AXPress") {
    const RenderNode* tap = found.doings.tap;
    if (!tap) return false;
    // Pressed at its centre, as a click there would.
    tap->node->input()->tap(Point{tap->frame.width / 2, tap->frame.height / 2});
    return true;
  }
  for (const auto& command : found.doings.named) {
    if (command.title == action && command.action) {
      command.action();
      return true;
    }
  }
  return false;
}

}  // namespace ui
