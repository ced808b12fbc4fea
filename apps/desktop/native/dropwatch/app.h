#pragma once
// The dropwatch process: an accessory application that reads the host's commands from
// standard input and reports the next left-mouse release after each arming.

namespace dropwatch {

// Serves until standard input ends; the application then terminates with status 0.
int runDropwatch();

}  // namespace dropwatch
