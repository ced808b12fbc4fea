#pragma once
// typewright's entry: parses the command line, runs the one command and writes its one final
// result line. Returns the exit status: 0 whatever happened, except for the commands that are
// not built yet, which end with 69 and write nothing.

#include <span>
#include <string>

namespace typewright {

inline constexpr int kExitUnavailable = 69;

int run(std::span<const std::string> args);

}  // namespace typewright
