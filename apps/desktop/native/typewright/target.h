#pragma once
// The application a paste is meant for, and bringing it to the front: the platform's
// activation first, then "System Events" through osascript when that did not take in time.

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/typewright/helper_error.h"
#include "apps/desktop/native/typewright/options.h"
#include "platform/applications.h"

namespace typewright {

using platform::RunningApplication;

// By process id, else bundle identifier, else (without a name) the frontmost application,
// else the first application with exactly that name. None when nothing matches.
std::optional<RunningApplication> resolveTargetApplication(const Options& options);
bool isSameRunningApplication(const std::optional<RunningApplication>& a, const RunningApplication& b);

struct FocusResult {
  std::optional<std::string> name;      // of the application in front at the end
  std::optional<std::string> bundleId;
  bool restored = false;                // this call had to bring the target forward
  bool operator==(const FocusResult&) const = default;
};
Result<FocusResult> focusTargetApplication(const RunningApplication& target);

// The focusing script's output: the front name, a line feed, the bundle identifier.
FocusResult parseFocusScriptOutput(const std::string& output);

// Runs the program to its end: its standard output, or its standard error (its standard output
// when that is empty) as the error when it does not end with status 0.
Result<std::string> runCommand(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace typewright
