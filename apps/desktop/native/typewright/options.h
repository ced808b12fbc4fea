#pragma once
// typewright's command line: one record, one field per option.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "apps/desktop/native/typewright/helper_error.h"

namespace typewright {

// The longest text a paste takes, in bytes of UTF-8 (16 MiB): far beyond anything dictated or
// typed, while the pasteboard still hands it over whole and the focused field's value, read
// whole at every snapshot, still answers within the paste's time budget. A longer text is
// refused before the pasteboard is touched.
inline constexpr std::size_t kMaxPasteTextBytes = std::size_t{16} << 20;

struct Options {
  std::string command = "capture-target";
  std::string text;  // empty: not given
  bool textTooLong = false;  // standard input held more than kMaxPasteTextBytes
  std::string key;
  std::int64_t scrollDeltaY = 0;
  std::optional<std::int32_t> targetPid;
  std::string targetBundleId;
  std::string targetName;
  bool withFocusedFrame = false;

  bool operator==(const Options&) const = default;
};

// Walks the arguments (the program path left out). A paste without text takes standard input,
// read to its end by `readStandardInput` (none: longer than kMaxPasteTextBytes); nothing else
// reads it.
Result<Options> parseOptions(std::span<const std::string> args,
                             const std::function<std::optional<std::string>()>& readStandardInput);

// Standard input to its end as UTF-8 text; empty when the bytes are not UTF-8. Reading stops
// at `maxBytes` and one more: none when the input is longer. The text never takes more than
// about twice its own size while it is read.
std::optional<std::string> readStandardInputText(int fd, std::size_t maxBytes = kMaxPasteTextBytes);

}  // namespace typewright
