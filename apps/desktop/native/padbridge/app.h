#pragma once
// The padbridge process: the reporter, the host's command lines and the main run loop.

namespace padbridge {

// Serves until "stop" or the end of standard input; the process then ends with status 0.
int runPadbridge();

}  // namespace padbridge
