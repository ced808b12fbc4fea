#pragma once
// typewright's entry: parses the command line, runs the one command and writes its one final
// result line. Returns the exit status: 0 whatever happened.

#include <span>
#include <string>

namespace typewright {

int run(std::span<const std::string> args);

}  // namespace typewright
