#pragma once
// The system programs that the simulated desktop plays itself, because they drive parts of
// macOS that this machine does not have. The command runner hands them their arguments in
// place of starting a process; they answer with what the real program would write and its
// exit status.

#include <string>
#include <string_view>
#include <vector>

#include "platform/command_runner.h"

namespace platform::sim {

inline constexpr std::string_view kOsascriptPath = "/usr/bin/osascript";

// osascript with "-e" statements and the run handler's arguments, for the scripts that talk
// to "System Events" about the front application process.
CommandOutput runOsascript(const std::vector<std::string>& arguments);

}  // namespace platform::sim
