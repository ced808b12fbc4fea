// notchbar: the agent island the host application starts as a child process.

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/constants.h"
#include "apps/desktop/native/agent-island/runtime/event_writer.h"
#include "apps/desktop/native/agent-island/runtime/island_app.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace {

// A standard stream the host left closed would be taken by the next file the program opens,
// so the island would read its input from that file or write its events into it. /dev/null
// fills the gap instead: a closed input then reads as its end, and the program ends with it.
void fillClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0 || opened == fd) continue;
    ::dup2(opened, fd);
    ::close(opened);
  }
}

}  // namespace

int main(int argc, char** argv) {
  fillClosedStandardStreams();
  platform::initProcess(argc, argv);
  const bool debugLogs = platform::environmentVariableIs(notchbar::kDebugLogsVariable, "1");
  notchbar::EventWriter writer;
  notchbar::IslandApp app(writer, {.debugLoggingEnabled = debugLogs, .inputFd = 0});
  return app.run(std::vector<std::string>(argv + 1, argv + argc));
}
