#pragma once
// Ops "secure", "focused" and "exposePage": whether a field is a password field, what has the
// keyboard focus, and the switch that makes an application expose its page. Only
// "exposePage" changes anything, and what it sets stays set after the process ends.

#include "apps/desktop/native/deskhand/handoff_ax.h"

namespace deskhand::handoff {

// Text roles that take typing; a secure field counts as editable whatever its role.
bool isEditable(const platform::ax::Element& element);

Reply secureTarget(const Request& request);
Reply focusedField(const Request& request);
Reply exposePage(const Request& request);

}  // namespace deskhand::handoff
