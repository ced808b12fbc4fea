#pragma once
// What assistive technology is offered of a placed tree. Views describe themselves with the
// accessibility modifiers of View (a label, a value, a hint, traits, how their children are
// read, named actions, and hiding); the kit turns the placed tree into elements in reading
// order:
// - a view hidden from accessibility offers nothing, nor does anything inside it;
// - a view with accessibility properties is one element that stands for everything inside it
//   (its label, when it has none of its own, is the labels of its contents joined by ", "),
//   unless its children are contained, when it is a group of the elements inside it;
// - a view that takes taps, outside such an element, is a button read the same way, and one
//   that offers named actions is one element;
// - otherwise texts are static texts and images are images.
// A role given to an element (radio group, radio button, secure text field, switch) names it
// whatever its traits.
// An element that takes taps can be pressed ("AXPress"), which runs the tap at its centre.
// An element without a hint of its own reads the help text (View::help) given to it, or around
// it, or else the first one inside it, as its hint.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content_accessibility.h"

namespace ui {

struct RenderNode;

// What a view is, besides what it shows; several may be added at once.
enum class AccessibilityTrait : std::uint8_t {
  button = 1 << 0,
  header = 1 << 1,
  selected = 1 << 2,
  image = 1 << 3,
  staticText = 1 << 4,
};
using AccessibilityTraits = std::uint8_t;
constexpr AccessibilityTraits operator|(AccessibilityTrait a, AccessibilityTrait b) {
  return static_cast<AccessibilityTraits>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr AccessibilityTraits traitBits(AccessibilityTrait t) { return static_cast<AccessibilityTraits>(t); }

// What an element is when its traits do not say it: a control of its own kind.
enum class AccessibilityRole {
  radioGroup,       // a single choice among the radio buttons inside it
  radioButton,      // one choice of a radio group; its value is "1" when chosen, else "0"
  secureTextField,  // a text field whose text is never offered: it has no value
  toggleSwitch,     // an on/off switch, a kind of check box; its value is "1" when on, else "0"
};

// How the views inside an element are read.
enum class AccessibilityChildren {
  ignore,   // not at all: the element says only what it is given
  combine,  // as one: their labels make the element's label when it has none
  contain,  // each on its own, inside the element as a group
};

// What accessibility modifiers give a view. Modifiers stacked on one view merge; the one
// nearest the content wins where two give the same text.
struct AccessibilityProperties {
  std::optional<std::string> label{};
  std::optional<std::string> value{};
  std::optional<std::string> hint{};
  AccessibilityTraits addTraits = 0;
  AccessibilityTraits removeTraits = 0;
  std::optional<AccessibilityChildren> children{};
  std::optional<AccessibilityRole> role{};
  bool focused = false;  // has the keyboard focus of its window
  bool operator==(const AccessibilityProperties&) const = default;
};

// The elements of a placed tree, in reading order; frames in the root's space.
platform::app::AccessibleElements accessibilityElements(const RenderNode& root);
// Performs `action` of the element at `path` of accessibilityElements(root); false when there
// is no such element or it offers no such action.
bool performAccessibilityAction(const RenderNode& root, const std::vector<std::size_t>& path, std::string_view action);

}  // namespace ui
