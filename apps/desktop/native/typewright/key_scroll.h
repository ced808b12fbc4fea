#pragma once
// "post-key" and "post-scroll": one named key pressed and released, one vertical pixel scroll,
// both posted where the hardware's events enter, to whatever application is in front.

#include <cstdint>
#include <optional>
#include <string>

#include "apps/desktop/native/typewright/helper_error.h"
#include "apps/desktop/native/typewright/options.h"
#include "apps/desktop/native/typewright/result_lines.h"

namespace typewright {

std::optional<HelperError> requireAccessibilityTrusted();
Result<std::uint16_t> virtualKey(const std::string& name);
std::optional<HelperError> postHardwareKey(const std::string& name);
// Posts nothing for 0; a delta beyond 32 bits is posted as the nearest 32-bit value.
std::optional<HelperError> postScroll(std::int64_t deltaY);

Result<Record> keyEventPayload(const Options& options);
Result<Record> scrollEventPayload(const Options& options);

// The record of a command that succeeded, before its own fields.
Record successRecord(const std::string& method);

}  // namespace typewright
