#pragma once
// Running applications: the list, the frontmost one, and this process.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using ProcessId = std::int32_t;

struct RunningApplication {
  ProcessId pid = 0;
  std::string name{};
  std::string bundleId{};  // empty when the application has none
};

std::vector<RunningApplication> runningApplications();
// The application that receives keyboard input; none when no application is frontmost.
std::optional<RunningApplication> frontmostApplication();
ProcessId currentProcessId();

}  // namespace platform
