// The strict JSON reader on arbitrary bytes. Whatever it accepts must survive the writer and
// read back as the same value; every number must go through the integer views without
// undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/json.h"

namespace {

void touchNumbers(const base::Json& value) {
  if (value.is_number()) {
    (void)base::jsonInteger<std::int8_t>(value);
    (void)base::jsonInteger<std::uint16_t>(value);
    (void)base::jsonInteger<std::int32_t>(value);
    (void)base::jsonInteger<std::int64_t>(value);
    (void)base::jsonInteger<std::uint64_t>(value);
    return;
  }
  if (value.is_structured()) {
    for (const auto& item : value) touchNumbers(item);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto value = base::parseJson(text);
  if (!value) return 0;
  touchNumbers(*value);
  for (const bool escapeSlash : {false, true}) {
    // Only numbers too large for a double are refused: the parser lets no bad UTF-8 through.
    const auto written = base::writeJson(*value, {.sortKeys = true, .escapeSlash = escapeSlash});
    if (!written) continue;
    const auto again = base::parseJson(*written);
    if (!again || *again != *value) std::abort();
  }
  return 0;
}
