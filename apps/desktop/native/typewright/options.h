#pragma once
// typewright's command line: one record, one field per option.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "apps/desktop/native/typewright/helper_error.h"

namespace typewright {

struct Options {
  std::string command = "capture-target";
  std::string text;  // empty: not given
  std::string key;
  std::int64_t scrollDeltaY = 0;
  std::optional<std::int32_t> targetPid;
  std::string targetBundleId;
  std::string targetName;
  bool withFocusedFrame = false;

  bool operator==(const Options&) const = default;
};

// Walks the arguments (the program path left out). A paste without text takes standard input,
// read to its end by `readStandardInput`; nothing else reads it.
Result<Options> parseOptions(std::span<const std::string> args, const std::function<std::string()>& readStandardInput);

// Standard input to its end as UTF-8 text; empty when the bytes are not UTF-8.
std::string readStandardInputText(int fd);

}  // namespace typewright
