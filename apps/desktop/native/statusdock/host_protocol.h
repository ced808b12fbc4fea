#pragma once
// What one stdin line asks of the program. Decoding happens here, on the reader's thread; the
// effect is then carried out on the main thread in line order, except that a line that fails
// to decode is answered with an "error" event at once.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/statusdock/records.h"

namespace statusdock {

struct LineEffect {
  enum class Kind { none, error, update, open, shutdown };

  Kind kind = Kind::none;
  std::optional<MBView> view;  // update
  std::string errorMessage;    // error: the whole "message" of the event
};

inline constexpr std::string_view kDecodeErrorPrefix = "Could not decode menu bar update: ";

LineEffect interpretLine(std::string_view line);
// The effect of a line that was too long to be read.
LineEffect overlongLine(std::size_t maxLineBytes);

// The file path that follows the first "--preview" among the arguments (the program path
// included); none when there is no "--preview" or it is the last argument, and the program
// then runs in the normal, host-driven mode.
std::optional<std::string> previewPath(const std::vector<std::string>& args);

}  // namespace statusdock
