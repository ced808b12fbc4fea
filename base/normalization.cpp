// Normalization comes from ICU, whose data follows the current Unicode version.
#include <cstdint>

#include <unicode/unorm2.h>

#include "base/text.h"

namespace base {

std::optional<std::string> canonicalComposition(std::string_view text) {
  const auto utf16 = utf8ToUtf16(text);
  if (!utf16) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status) || utf16->size() > static_cast<std::size_t>(INT32_MAX) / 4) return std::nullopt;
  const auto length = static_cast<int32_t>(utf16->size());
  // Composition never lengthens text by more than a small factor; ask ICU when it would.
  std::u16string out(static_cast<std::size_t>(length) * 3 + 16, u'\0');
  int32_t written = unorm2_normalize(nfc, utf16->data(), length, out.data(), static_cast<int32_t>(out.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    out.assign(static_cast<std::size_t>(written), u'\0');
    written = unorm2_normalize(nfc, utf16->data(), length, out.data(), written, &status);
  }
  if (U_FAILURE(status)) return std::nullopt;
  out.resize(static_cast<std::size_t>(written));
  return utf16ToUtf8(out);
}

}  // namespace base
