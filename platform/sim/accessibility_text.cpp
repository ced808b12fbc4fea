// Elements that show themselves only to enhanced accessibility, selections that a paste moved,
// and the text-marker attributes of text views that offer no value.

#include <algorithm>

#include "base/text.h"
#include "platform/sim/accessibility_facet.h"

namespace platform::sim {
namespace {

std::u16string utf16Of(const std::string& text) { return base::utf8ToUtf16(text).value_or(std::u16string()); }

// The part of `text` that the range covers, clamped to it; a cut through a surrogate pair
// gives a replacement character, as the system's strings do.
std::string cut(const std::u16string& text, ax::Range range) {
  const auto total = static_cast<std::int64_t>(text.size());
  const std::int64_t location = std::clamp<std::int64_t>(range.location, 0, total);
  const std::int64_t length = std::clamp<std::int64_t>(range.length, 0, total - location);
  return base::utf16ToUtf8Lossy(std::u16string_view(text).substr(static_cast<std::size_t>(location),
                                                                 static_cast<std::size_t>(length)));
}

constexpr std::string_view kEnhanced = "AXEnhancedUserInterface";

}  // namespace

bool AccessibilityFacet::revealed(ProcessId pid, const AxNode& node) {
  if (!node.needsEnhancedAccessibility) return true;
  refresh();  // another process may have switched it meanwhile
  const AppState& s = state(pid);
  if (auto it = s.switches.find(std::string(kEnhanced)); it != s.switches.end() && it->second) return true;
  const AxApplication& app = *model(pid);
  return s.enhancedWindows.contains(app.nodes[static_cast<std::size_t>(node.window)].identity);
}

ax::Error AccessibilityFacet::readConcealed(ProcessId pid, const AxNode& node, std::string_view attribute,
                                            ax::Value& value) {
  const AxApplication& app = *model(pid);
  if (attribute == "AXChildren") {
    value = ax::ValueList{};
    return ax::Error::success;
  }
  if (attribute == "AXParent") {
    value = node.parent < 0 ? ax::application(pid) : elementOf(pid, app.nodes[static_cast<std::size_t>(node.parent)]);
    return ax::Error::success;
  }
  if (attribute == "AXWindow" || attribute == "AXTopLevelUIElement") {
    value = elementOf(pid, app.nodes[static_cast<std::size_t>(node.window)]);
    return ax::Error::success;
  }
  return ax::Error::attributeUnsupported;
}

std::optional<ax::Range> AccessibilityFacet::selectionOf(ProcessId pid, const AxNode& node) {
  const AppState& s = state(pid);
  if (auto it = s.selections.find(node.identity); it != s.selections.end()) return it->second;
  if (auto it = node.attributes.find("AXSelectedTextRange"); it != node.attributes.end()) {
    if (const auto* range = it->second.as<ax::Range>()) return *range;
  }
  return std::nullopt;
}

std::optional<ax::Error> AccessibilityFacet::readSelection(ProcessId pid, const AxNode& node,
                                                           std::string_view attribute, ax::Value& value) {
  if (attribute == "AXSelectedTextMarkerRange" && node.markerText) {
    if (!node.markerSelection) return ax::Error::noValue;
    value = ax::TextMarkerRange{pid, node.identity, node.markerSelection->location, node.markerSelection->length};
    return ax::Error::success;
  }
  const AppState& s = state(pid);
  const auto stored = s.selections.find(node.identity);
  if (stored == s.selections.end()) return std::nullopt;
  if (attribute == "AXSelectedTextRange") {
    value = stored->second;
    return ax::Error::success;
  }
  if (attribute == "AXSelectedText") {
    if (node.isSecure()) return ax::Error::noValue;
    value = cut(utf16Of(currentValue(pid, node)), stored->second);
    return ax::Error::success;
  }
  return std::nullopt;
}

ax::Error AccessibilityFacet::readParameterized(const ax::Element& element, std::string_view attribute,
                                                const ax::Value& parameter, ax::Value& value) {
  if (element.kind() != ax::Element::Kind::node) return ax::Error::attributeUnsupported;
  refresh();  // read live, as read() is
  if (!isRunning(element.pid())) return ax::Error::invalidElement;
  const AxNode* node = nodeOf(element);
  if (!node) return ax::Error::invalidElement;
  if (!revealed(element.pid(), *node)) return ax::Error::attributeUnsupported;
  const AxApplication& app = *model(element.pid());

  if (attribute == "AXTextMarkerRangeForUIElement") {
    const auto* of = parameter.as<ax::Element>();
    if (!of) return ax::Error::illegalArgument;
    const AxNode* target = of->pid() == element.pid() ? app.node(of->identity()) : nullptr;
    if (!target || !target->markerText || !revealed(element.pid(), *target)) return ax::Error::noValue;
    const auto length = static_cast<std::int64_t>(utf16Of(*target->markerText).size());
    value = ax::TextMarkerRange{element.pid(), target->identity, 0, length};
    return ax::Error::success;
  }
  if (attribute == "AXStringForTextMarkerRange") {
    const auto* range = parameter.as<ax::TextMarkerRange>();
    if (!range) return ax::Error::illegalArgument;
    const AxNode* owner = range->pid == element.pid() ? app.node(range->element) : nullptr;
    if (!owner || !owner->markerText) return ax::Error::noValue;
    value = cut(utf16Of(*owner->markerText), ax::Range{range->location, range->length});
    return ax::Error::success;
  }
  return ax::Error::attributeUnsupported;
}

}  // namespace platform::sim
