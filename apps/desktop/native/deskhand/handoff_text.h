#pragma once
// Text as the handoff reports it: trimmed of white space at both ends and cut to a number of
// user-perceived characters.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text.h"

namespace deskhand::handoff {

using base::trimWhiteSpace;

// The first `limit` grapheme clusters of `text` (all of it when it is shorter), as a view of it.
std::string_view firstCharacters(std::string_view text, std::size_t limit);

}  // namespace deskhand::handoff
