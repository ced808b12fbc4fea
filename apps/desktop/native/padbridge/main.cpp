// padbridge: reports game controllers and their input to the host as JSON lines.
#include "apps/desktop/native/padbridge/app.h"
#include "platform/host_stream.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  // Arguments are not used.
  return padbridge::runPadbridge();
}
