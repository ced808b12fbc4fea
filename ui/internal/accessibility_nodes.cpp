// The accessibility modifiers: what a view says of itself to assistive technology, and hiding.

#include <memory>
#include <utility>

#include "ui/internal/node.h"

namespace ui {
namespace {

class AccessibilityNode final : public CopyableWrapper<AccessibilityNode> {
 public:
  AccessibilityNode(View child, AccessibilityProperties properties)
      : CopyableWrapper(std::move(child)), properties_(std::move(properties)) {}
  const char* kind() const override { return "accessibility"; }
  bool sameAs(const Node& other) const override {
    return properties_ == static_cast<const AccessibilityNode&>(other).properties_;
  }
  void describe(const RenderNode&, base::OrderedJson& out) const override {
    if (properties_.label) out["label"] = *properties_.label;
    if (properties_.value) out["value"] = *properties_.value;
    if (properties_.hint) out["hint"] = *properties_.hint;
  }
  const std::string* accessibilityLabel() const override {
    return properties_.label ? &*properties_.label : nullptr;
  }
  const AccessibilityProperties* accessibilityProperties() const override { return &properties_; }

 private:
  AccessibilityProperties properties_;
};

// Keeps the view, and everything inside it, from assistive technology: decoration that says
// nothing a neighbouring label does not.
class AccessibilityHiddenNode final : public CopyableWrapper<AccessibilityHiddenNode> {
 public:
  explicit AccessibilityHiddenNode(View child) : CopyableWrapper(std::move(child)) {}
  const char* kind() const override { return "accessibilityHidden"; }
  bool sameAs(const Node&) const override { return true; }
  bool hidesAccessibility() const override { return true; }
};

// Modifiers stacked right on one another make one node: the view says all of it at once, and
// the one nearest the content keeps its texts.
View withProperties(const View& view, const AccessibilityProperties& added) {
  if (const auto* held = dynamic_cast<const AccessibilityNode*>(&view.node())) {
    AccessibilityProperties merged = *held->accessibilityProperties();
    if (!merged.label) merged.label = added.label;
    if (!merged.value) merged.value = added.value;
    if (!merged.hint) merged.hint = added.hint;
    if (!merged.children) merged.children = added.children;
    if (!merged.role) merged.role = added.role;
    merged.focused = merged.focused || added.focused;
    merged.addTraits |= added.addTraits;
    merged.removeTraits |= added.removeTraits;
    return View(std::make_shared<AccessibilityNode>(held->child(), std::move(merged)));
  }
  return View(std::make_shared<AccessibilityNode>(view, added));
}

}  // namespace

View View::accessibilityLabel(std::string label) const {
  return withProperties(*this, {.label = std::move(label)});
}
View View::accessibilityValue(std::string value) const {
  return withProperties(*this, {.value = std::move(value)});
}
View View::accessibilityHint(std::string hint) const { return withProperties(*this, {.hint = std::move(hint)}); }
View View::accessibilityAddTraits(AccessibilityTraits traits) const {
  return withProperties(*this, {.addTraits = traits});
}
View View::accessibilityAddTraits(AccessibilityTrait trait) const { return accessibilityAddTraits(traitBits(trait)); }
View View::accessibilityRemoveTraits(AccessibilityTraits traits) const {
  return withProperties(*this, {.removeTraits = traits});
}
View View::accessibilityRole(AccessibilityRole role) const { return withProperties(*this, {.role = role}); }
View View::accessibilityFocused(bool focused) const {
  if (!focused) return *this;
  return withProperties(*this, {.focused = true});
}
View View::accessibilityElement(AccessibilityChildren children) const {
  return withProperties(*this, {.children = children});
}
View View::accessibilityHidden(bool hidden) const {
  if (!hidden) return *this;
  return View(std::make_shared<AccessibilityHiddenNode>(*this));
}

}  // namespace ui
