// notchbar: the agent island the host application starts as a child process.

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/event_writer.h"
#include "apps/desktop/native/agent-island/runtime/island_app.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "platform/environment.h"
#include "platform/host_stream.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  const bool debugLogs = platform::environmentVariableIs(notchbar::kDebugLogsVariable, "1");
  notchbar::EventWriter writer;
  notchbar::IslandApp app(writer, {.debugLoggingEnabled = debugLogs, .inputFd = 0, .programPath = argc > 0 ? argv[0] : ""});
  return app.run(std::vector<std::string>(argv + 1, argv + argc));
}
