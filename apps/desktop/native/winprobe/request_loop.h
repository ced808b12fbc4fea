#pragma once
// winprobe's request loop: one JSON object per line in, one reply line carrying the request's
// "id" out, strictly in turn on the main thread, until standard input ends.

#include <optional>
#include <string_view>

#include "apps/desktop/native/winprobe/context.h"
#include "base/json.h"

namespace winprobe {

ProbeContext startUp();

// The reply to one request line; none when the line is not a JSON object.
std::optional<base::Json> answer(const ProbeContext& context, std::string_view line);

// Serves standard input to its end; returns the exit status.
int run();

}  // namespace winprobe
