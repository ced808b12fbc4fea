// dropwatch: reports the next left-mouse release after the host arms it with a token.

#include "apps/desktop/native/dropwatch/app.h"
#include "platform/host_stream.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  // Arguments are not used.
  return dropwatch::runDropwatch();
}
