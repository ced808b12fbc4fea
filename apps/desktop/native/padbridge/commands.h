#pragma once
// The host's command lines.

#include <optional>
#include <string_view>

namespace padbridge {

enum class Command { stop, probe, switch2UsbOn, switch2UsbOff };

// The command a line names once white space and line breaks are trimmed from both ends; the
// comparison is exact. None for anything else, an empty line included.
std::optional<Command> parseCommand(std::string_view line);

}  // namespace padbridge
