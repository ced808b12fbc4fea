// Grapheme cluster boundaries come from ICU, whose rules follow the current Unicode version;
// the text is read as UTF-8 in place rather than copied to UTF-16.
//
// ICU still converts the stretch of text it is at into UTF-16, in buffers of the UText and of
// the break iterator's own clone of it. A text counted here may be a password as it is typed,
// so both are wiped before ICU lets them go.
#include <algorithm>
#include <memory>

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include "base/grapheme_boundary.h"
#include "base/secret_bytes.h"
#include "base/text.h"

namespace base {
namespace {

struct TextCloser {
  void operator()(UText* t) const {
    if (t->pExtra != nullptr) wipe(t->pExtra, static_cast<std::size_t>(t->extraSize));
    utext_close(t);
  }
};
struct BreakCloser {
  void operator()(UBreakIterator* b) const {
    // The iterator's clone is set up again for an empty text in the storage it has, which
    // clears that storage: an empty UTF-16 text needs none of its own.
    static constexpr UChar kNothing[] = {0};
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(b, kNothing, 0, &status);
    ubrk_close(b);
  }
};

// Calls walk(iterator) with a character break iterator over `text`, read in place; with none
// when ICU cannot make one (no ICU data).
template <class F>
void withClusterBreaks(std::string_view text, F walk) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UText, TextCloser> utext(
      utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status));
  std::unique_ptr<UBreakIterator, BreakCloser> breaks(
      ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status));
  if (U_SUCCESS(status)) ubrk_setUText(breaks.get(), utext.get(), &status);
  walk(U_SUCCESS(status) ? breaks.get() : nullptr);
}

// Calls onBoundary(end) for the end byte offset of each cluster until it returns false.
// Without ICU data every boundary is unknown, so the text counts as a single cluster.
template <class F>
void forEachClusterEnd(std::string_view text, F onBoundary) {
  if (text.empty()) return;
  withClusterBreaks(text, [&](UBreakIterator* breaks) {
    if (!breaks) {
      onBoundary(text.size());
      return;
    }
    ubrk_first(breaks);
    for (std::int32_t end = ubrk_next(breaks); end != UBRK_DONE; end = ubrk_next(breaks)) {
      // With a UTF-8 UText, ICU's indexes are byte offsets.
      if (!onBoundary(static_cast<std::size_t>(end))) return;
    }
  });
}

}  // namespace

std::size_t graphemeCount(std::string_view text) {
  std::size_t count = 0;
  forEachClusterEnd(text, [&](std::size_t) {
    ++count;
    return true;
  });
  return count;
}

std::string_view graphemePrefix(std::string_view text, std::size_t count) {
  if (count == 0) return text.substr(0, 0);
  // Every cluster takes at least one byte, so a text no longer in bytes than `count` has no
  // more clusters than that: most texts are cut nowhere and need no break iterator.
  if (text.size() <= count) return text;
  std::size_t prefixEnd = 0;
  std::size_t taken = 0;
  forEachClusterEnd(text, [&](std::size_t end) {
    prefixEnd = end;
    return ++taken < count;
  });
  return text.substr(0, prefixEnd);
}

std::size_t graphemeBoundaryFrom(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size()) return std::min(offset, text.size());
  std::size_t boundary = text.size();
  withClusterBreaks(text, [&](UBreakIterator* breaks) {
    if (!breaks) return;
    const std::int32_t found = ubrk_following(breaks, static_cast<std::int32_t>(offset - 1));
    if (found != UBRK_DONE) boundary = static_cast<std::size_t>(found);
  });
  return boundary;
}

std::vector<std::string_view> graphemeClusters(std::string_view text, std::size_t limit) {
  std::vector<std::string_view> clusters;
  if (limit == 0) return clusters;
  std::size_t start = 0;
  forEachClusterEnd(text, [&](std::size_t end) {
    clusters.push_back(text.substr(start, end - start));
    start = end;
    return clusters.size() < limit;
  });
  return clusters;
}

}  // namespace base
