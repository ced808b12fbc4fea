#pragma once
// The pieces a session card's texts are made of: what joins their parts, and how a part given
// by the host is cleaned before it is shown.

#include <string>
#include <string_view>

#include "base/text.h"

namespace notchbar {

// A middle dot between spaces.
inline constexpr const char* kCardSeparator = " \u00B7 ";

inline std::string trimmed(std::string_view text) { return std::string(base::trimWhiteSpace(text)); }

}  // namespace notchbar
