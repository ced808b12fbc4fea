// keyward: the credential host.

#include <string>
#include <vector>

#include "packages/remote-credentials-native/Sources/CredentialHost/credential_host_main.h"
#include "platform/host_stream.h"
#include "platform/process.h"
#include "platform/process_protection.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  // Passwords pass through this process: no core dump of it, no debugger attached to it.
  platform::protectProcessMemory();
  return credentials::runCredentialHost(std::vector<std::string>(argv, argv + argc));
}
