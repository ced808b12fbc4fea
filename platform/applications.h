#pragma once
// Running applications: the list, the frontmost one, and this process.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using ProcessId = std::int32_t;

// How an application takes part in the user interface: a regular application has a Dock icon
// and menus; an accessory one (an agent) only windows of its own; a prohibited one
// (background-only) none.
enum class ActivationPolicy : std::int32_t { regular = 0, accessory = 1, prohibited = 2 };

struct RunningApplication {
  ProcessId pid = 0;
  std::string name{};
  std::string bundleId{};  // empty when the application has none
  std::string executablePath{};  // the main executable's path; empty when unknown
  ActivationPolicy activationPolicy = ActivationPolicy::regular;
};

std::vector<RunningApplication> runningApplications();
// The running application with this process id; none when no application has it.
std::optional<RunningApplication> runningApplication(ProcessId pid);
// The running applications with this bundle identifier, in the order of the list.
std::vector<RunningApplication> runningApplicationsWithBundleId(std::string_view bundleId);
// The application that receives keyboard input; none when no application is frontmost.
std::optional<RunningApplication> frontmostApplication();
ProcessId currentProcessId();

struct ActivationOptions {
  bool ignoringOtherApps = false;  // come forward even when the user is working elsewhere
};
// Asks the application to come to the front. The answer says whether the request was sent, not
// whether the application came: applications may take their time or decline, so callers that
// care watch the frontmost application.
bool activateApplication(ProcessId pid, ActivationOptions options = {});

}  // namespace platform
