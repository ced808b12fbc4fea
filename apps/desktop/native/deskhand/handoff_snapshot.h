#pragma once
// Op "snapshot": one window of another application as a list of its interesting elements, each
// with a reference (child indices from the window) and a fingerprint that a later "act" sends
// back. Text fields are described by role, labels and state, never by their contents.

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/handoff_ax.h"
#include "apps/desktop/native/deskhand/run_state.h"

namespace deskhand {

HandoffReply handoffSnapshot(const RunState& state, const HandoffRequest& request);

// The node of one element, or none when the element is not listed.
std::optional<base::Json> handoffNode(const RunState& state, const platform::ax::Element& element,
                                      const std::string& ref, int depth, bool inAlert);

// The texts of a pop-up button's or combo box's items, at most `limit` of them.
std::vector<std::string> handoffMenuItems(const platform::ax::Element& element, std::size_t limit);

}  // namespace deskhand
