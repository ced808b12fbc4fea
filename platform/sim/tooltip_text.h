#pragma once
// What of a help text a tooltip shows: as much as the tallest screen can hold, cut before it is
// shaped. A tooltip is set at 11 points, about 13.4 points a line, and its lines wrap at 300
// points, where the narrowest characters set about 120 to a line. So it keeps at most
// kTooltipLines lines (taller than any screen: about 3,400 points) and kTooltipBytes bytes
// (that many lines even of the narrowest characters), cut at the end of a line or between two
// user-perceived characters. A text within both bounds is shown as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::sim {

inline constexpr std::size_t kTooltipLines = 256;
inline constexpr std::size_t kTooltipBytes = 32 * 1024;

// The start of `text` a tooltip shows. Costs time in proportion to what it keeps, however long
// the text.
std::string tooltipTextThatCanShow(std::string_view text);

}  // namespace platform::sim
