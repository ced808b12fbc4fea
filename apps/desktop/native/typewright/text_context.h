#pragma once
// What the user is editing in the front application: the text around the selection of the
// focused field, found through its value, through text markers, or by a bounded walk of its
// window. Offsets and lengths are UTF-16 code units, as the accessibility ranges count them.
// Secure fields are never read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/typewright/result_lines.h"
#include "platform/accessibility.h"
#include "platform/applications.h"

namespace typewright {

inline constexpr std::int64_t CAPTURE_CONTEXT_MAX_SIDE_CHARS = 800;
inline constexpr std::int64_t CAPTURE_CONTEXT_MAX_FULL_FIELD_CHARS = 12000;
inline constexpr std::int64_t CAPTURE_CONTEXT_MAX_TREE_NODES = 700;
inline constexpr std::string_view AX_SELECTED_TEXT_MARKER_RANGE = "AXSelectedTextMarkerRange";
inline constexpr std::string_view AX_TEXT_MARKER_RANGE_FOR_UI_ELEMENT = "AXTextMarkerRangeForUIElement";
inline constexpr std::string_view AX_STRING_FOR_TEXT_MARKER_RANGE = "AXStringForTextMarkerRange";

// The context record of the focused field, or none when no way finds text.
std::optional<Record> captureFocusedElementContext(const platform::RunningApplication& app);
std::optional<platform::ax::Element> focusedElement(const platform::RunningApplication& app);

// The ten keys of a context record for `value`. Without a range the caret counts as being at
// the end, unless `assumeCursorAtEndWhenRangeMissing` is false: then no selection is known.
Record buildTextContext(const std::string& value, std::optional<platform::ax::Range> selectedRange,
                        const std::optional<std::string>& focusedRole,
                        const std::optional<std::string>& selectedTextFallback, std::string_view contextSource,
                        bool assumeCursorAtEndWhenRangeMissing = true);

std::optional<Record> captureTextMarkerContext(const platform::ax::Element& element,
                                               const std::optional<std::string>& role);
std::optional<platform::ax::Value> copyParameterizedAttribute(const platform::ax::Element& element,
                                                              std::string_view attribute,
                                                              const platform::ax::Value& parameter);
std::optional<std::string> stringForTextMarkerRange(const platform::ax::Element& element,
                                                    const platform::ax::Value& range);

// The first text element of a depth-first walk of the focused window, within the node, depth
// and time budgets.
std::optional<Record> captureWindowTextContext(const platform::RunningApplication& app);
std::optional<platform::ax::Element> focusedWindowElement(const platform::RunningApplication& app);
std::vector<platform::ax::Element> elementChildren(const platform::ax::Element& element, std::string_view attribute);
// Visible children, then the others, each element once.
std::vector<platform::ax::Element> uniqueChildren(const platform::ax::Element& element);

}  // namespace typewright
