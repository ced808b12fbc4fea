// simhost: starts a program the way the host application does. Not a program of the product:
// it plays the host, so it brings up no simulated desktop of its own and leaves the control
// channel to the program it starts.

#include <iostream>
#include <string>
#include <vector>

#include "platform/host_stream.h"
#include "testkit/simhost_options.h"
#include "testkit/simhost_run.h"

int main(int argc, char** argv) {
  // Before anything opens a descriptor: one that took the place of a closed standard input
  // would be relayed to the program as its input.
  platform::prepareStandardStreams();
  const std::vector<std::string> args(argv, argv + argc);
  if (argc == 2 && (args[1] == "--help" || args[1] == "-h")) {
    std::cout << testkit::simhost::kUsage;
    return 0;
  }
  std::string error;
  const auto options = testkit::simhost::parseOptions(args, error);
  if (!options) {
    std::cerr << "simhost: " << error << "\n" << testkit::simhost::kUsage;
    return testkit::simhost::kHostFailure;
  }
  return options->hostBundle ? testkit::simhost::runInHostBundle(*options) : testkit::simhost::runAsHost(*options);
}
