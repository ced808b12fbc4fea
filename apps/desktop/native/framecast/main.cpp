#include <string>
#include <vector>

#include "apps/desktop/native/framecast/entry.h"
#include "platform/host_stream.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return framecast::run(args);
}
