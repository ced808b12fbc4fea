#pragma once
// framecast's entry: checks the command line, the permission and the display, starts the
// capture, the request reader and the watchdog, and serves frames until the capture lifetime
// ends the process. Returns an exit code only when it ends before serving.

#include <span>
#include <string>

namespace framecast {

int run(std::span<const std::string> args);

}  // namespace framecast
