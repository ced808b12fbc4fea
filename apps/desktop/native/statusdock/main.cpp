// statusdock: the menu-bar status item and panel that the host drives over stdin and stdout.
#include <csignal>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/app.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::initProcess(argc, argv);
  // A host that has stopped reading must not end the program through a write.
  std::signal(SIGPIPE, SIG_IGN);
  return statusdock::runStatusdock(std::vector<std::string>(argv, argv + argc));
}
