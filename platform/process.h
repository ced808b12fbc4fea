#pragma once
// Process start-up. Every program's main() calls initProcess first, before it looks at its
// arguments: it brings up the operating-system side of the process (on this machine, the
// simulated desktop and its control channel).

namespace platform {

void initProcess(int argc, char** argv);

}  // namespace platform
