// winprobe: window, element, screen, key and frontmost-application queries for the host
// application, one JSON request per line.

#include "apps/desktop/native/winprobe/request_loop.h"
#include "platform/host_stream.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  return winprobe::run();
}
