#pragma once
// Running another program to its end: its standard output and standard error are collected
// while it runs (so a chatty child never blocks on a full pipe), standard input is inherited.
// Some system programs are played by the operating-system side of this process; the caller
// cannot tell the difference.

#include <string>
#include <variant>
#include <vector>

namespace platform {

struct CommandOutput {
  // The exit code, or the number of the signal that ended the program.
  int terminationStatus = 0;
  bool endedBySignal = false;
  std::string standardOutput;  // bytes as written
  std::string standardError;
};

// Why the program could not be started at all.
struct CommandLaunchError {
  std::string description;
};

// Starts the executable at `path` (no search of PATH) with `arguments` (after the program
// name), waits for it to end and returns what it wrote.
std::variant<CommandOutput, CommandLaunchError> runCommand(const std::string& path,
                                                           const std::vector<std::string>& arguments);

}  // namespace platform
