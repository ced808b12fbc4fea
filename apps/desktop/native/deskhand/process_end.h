#pragma once
// How the driver's modes end the process: at once, with no exit handlers or static destructors
// run. Every line is written whole when its write returns, so nothing waits in a buffer.

#include <cstdlib>

namespace deskhand {

[[noreturn]] inline void endProcess(int status) { std::_Exit(status); }

}  // namespace deskhand
