// deskhand: the host application's desktop input driver.

#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/entry.h"
#include "platform/host_stream.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  return deskhand::runEntry(std::vector<std::string>(argv, argv + argc));
}
