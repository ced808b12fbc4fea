#pragma once
// Real child processes for the platform's command runner: the programs the simulated desktop
// does not play itself are started for real.

#include <string>
#include <variant>
#include <vector>

#include "platform/command_runner.h"

namespace platform::sim {

std::variant<CommandOutput, CommandLaunchError> spawnCommand(const std::string& path,
                                                             const std::vector<std::string>& arguments);

}  // namespace platform::sim
