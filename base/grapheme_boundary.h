#pragma once
// Where user-perceived characters (base/text.h) begin, found from anywhere in a text: for a
// caller that cuts a long text without reading it from its start.

#include <cstddef>
#include <string_view>

namespace base {

// The first cluster boundary at or after byte `offset` (the text's size when none is before
// its end).
std::size_t graphemeBoundaryFrom(std::string_view text, std::size_t offset);

}  // namespace base
