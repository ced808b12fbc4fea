#pragma once
// How the driver's modes end the process: at once, with no exit handlers or static destructors
// run; only the handlers kept for a quick exit, so the system takes back what the process
// showed the session. Every line is written whole when its write returns, so nothing waits in
// a buffer.

#include <cstdlib>

namespace deskhand {

[[noreturn]] inline void endProcess(int status) { std::quick_exit(status); }

}  // namespace deskhand
