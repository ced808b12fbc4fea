#pragma once
// Op "snapshot": one window of another application as a list of its interesting elements, each
// with a reference (child indices from the window) and a fingerprint that a later "act" sends
// back. Text fields are described by role, labels and state, never by their contents.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/deskhand/handoff_ax.h"

namespace deskhand::handoff {

// A walk stops after this many elements visited or listed, and does not descend below this
// depth, so that a huge or cyclic tree still answers in time.
inline constexpr int kMaxWalked = 6000;
inline constexpr int kMaxEmitted = 1500;
inline constexpr int kMaxDepth = 64;

// The roles whose elements a snapshot lists.
inline constexpr std::array<std::string_view, 19> kInterestingRoles{
    "AXButton",     "AXLink",        "AXTextField",   "AXTextArea",   "AXComboBox",
    "AXPopUpButton", "AXCheckBox",   "AXRadioButton", "AXRadioGroup", "AXMenuButton",
    "AXStaticText", "AXHeading",     "AXWebArea",     "AXDateTimeArea", "AXDisclosureTriangle",
    "AXTabGroup",   "AXSearchField", "AXMenuItem",    "AXSheet"};

// Written as it is read: a window of a thousand elements would otherwise be built as a value
// of a thousand objects first, and most of the snapshot's own time went to making and freeing it.
WrittenReply snapshot(const Request& request);

// The texts of a pop-up button's or combo box's items, at most `limit` of them.
std::vector<std::string> menuItems(const platform::ax::Element& element, std::size_t limit);

}  // namespace deskhand::handoff
