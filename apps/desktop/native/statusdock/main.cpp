// statusdock: the menu-bar status item and panel that the host drives over stdin and stdout.
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/app.h"
#include "platform/host_stream.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  return statusdock::runStatusdock(std::vector<std::string>(argv, argv + argc));
}
