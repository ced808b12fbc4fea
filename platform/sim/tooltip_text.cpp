#include "platform/sim/tooltip_text.h"

#include "base/grapheme_boundary.h"
#include "base/text.h"

namespace platform::sim {
namespace {

// The length of a line break at `i` (as Pango breaks lines: LF, CR, CR LF, and the line and
// paragraph separators), 0 where there is none.
std::size_t breakAt(std::string_view text, std::size_t i) {
  if (text[i] == '\r') return text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
  if (text[i] == '\n') return 1;
  if (text.compare(i, 3, "\u2028") == 0 || text.compare(i, 3, "\u2029") == 0) return 3;
  return 0;
}

// Where the `lines`-th line ends, before its break; the text's end when it has fewer. Reads no
// further than that end.
std::size_t endOfLines(std::string_view text, std::size_t lines) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = breakAt(text, i);
    if (length == 0) {
      ++i;
      continue;
    }
    if (--lines == 0) return i;
    i += length;
  }
  return text.size();
}

bool continuesCodePoint(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The last boundary between user-perceived characters at or before byte `limit`, which lies
// before the text's end. Whether `limit` is one depends on the text before it and the code
// point that starts there; the boundaries before it, on the text before it. A character that
// alone takes more than `limit` bytes (a letter under thousands of marks) is cut between code
// points.
std::size_t clusterEndAtOrBefore(std::string_view text, std::size_t limit) {
  while (limit > 0 && continuesCodePoint(text[limit])) --limit;
  if (base::graphemeBoundaryFrom(text.substr(0, limit + 4), limit) == limit) return limit;
  const auto clusters = base::graphemeClusters(text.substr(0, limit));
  const std::size_t start = clusters.empty() ? 0 : limit - clusters.back().size();
  return start > 0 ? start : limit;
}

}  // namespace

std::string tooltipTextThatCanShow(std::string_view text) {
  std::size_t end = endOfLines(text.substr(0, kTooltipBytes + 3), kTooltipLines);
  if (end > kTooltipBytes) end = clusterEndAtOrBefore(text, kTooltipBytes);
  return std::string(text.substr(0, end));
}

}  // namespace platform::sim
