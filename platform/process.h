#pragma once
// Process start-up. Every program's main() calls initProcess first, before it looks at its
// arguments: it brings up the operating-system side of the process (on this machine, the
// simulated desktop and its control channel).

#include <string>
#include <vector>

namespace platform {

void initProcess(int argc, char** argv);

// The command-line arguments the process was started with, the program path as invoked first;
// empty when initProcess was not called.
std::vector<std::string> processArguments();

}  // namespace platform
