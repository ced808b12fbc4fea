// caller_probe <resourceName> <allowAdhoc: 0|1>
// Authenticates its caller as deskhand and keyward do. Unauthenticated: exit 77, nothing
// written. Authenticated: writes "authenticated <parent id>", then answers each input line
// "code" with "present" or "absent" (the record's re-check) until its input ends.

#include <iostream>
#include <string>

#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::initProcess(argc, argv);
  if (argc != 3) return 2;
  const std::string resourceName = argv[1];
  const bool allowAdhoc = std::string(argv[2]) == "1";
  const auto caller = native_caller::DesktopInputCaller::authenticate(resourceName, "/development/build", allowAdhoc);
  if (!caller) return 77;
  std::cout << "authenticated " << caller->parent() << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "code") std::cout << (caller->code() ? "present" : "absent") << std::endl;
  }
  return 0;
}
