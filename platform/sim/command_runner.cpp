// The platform's command runner: programs the simulated desktop plays are answered in
// process, every other one is started for real. Each run is logged as "command-run".

#include "platform/command_runner.h"

#include "platform/clock.h"
#include "platform/sim/command_spawn.h"
#include "platform/sim/command_standins.h"
#include "platform/sim/desktop.h"

namespace platform {

std::variant<CommandOutput, CommandLaunchError> runCommand(const std::string& path,
                                                           const std::vector<std::string>& arguments) {
  auto result = path == sim::kOsascriptPath ? std::variant<CommandOutput, CommandLaunchError>(sim::runOsascript(arguments))
                                            : sim::spawnCommand(path, arguments);
  base::Json entry{{"path", path}, {"arguments", arguments}, {"time", toSeconds(monotonicNow().time_since_epoch())}};
  if (const auto* output = std::get_if<CommandOutput>(&result)) {
    entry[output->endedBySignal ? "signal" : "status"] = output->terminationStatus;
  } else {
    entry["launchError"] = std::get<CommandLaunchError>(result).description;
  }
  sim::Desktop::instance().log("command-run", std::move(entry));
  return result;
}

}  // namespace platform
