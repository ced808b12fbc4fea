// consentcoach: the permission guide that attaches to System Settings.

#include "apps/desktop/native/consentcoach/app.h"
#include "platform/host_stream.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  return consentcoach::runConsentcoach(argc, argv);
}
