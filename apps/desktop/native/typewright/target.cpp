#include "apps/desktop/native/typewright/target.h"

#include "apps/desktop/native/typewright/waits.h"
#include "base/text.h"
#include "platform/command_runner.h"

namespace typewright {
namespace {

constexpr double kActivationWait = 0.12;
constexpr const char* kScriptRunner = "/usr/bin/osascript";
constexpr const char* kMissingValue = "missing value";

// Arguments: process id, bundle identifier, name; the last two may be empty. They stay
// arguments: nothing the host sends becomes script text.
constexpr const char* kFocusScript = R"(on run argv
  set targetPid to item 1 of argv
  set targetBundle to item 2 of argv
  set targetName to item 3 of argv
  tell application "System Events"
    if targetPid is not "" then
      try
        set frontmost of (first application process whose unix id is (targetPid as integer)) to true
      end try
    end if
    if targetBundle is not "" then
      try
        set frontmost of (first application process whose bundle identifier is targetBundle) to true
      end try
    end if
    if targetName is not "" then
      try
        set frontmost of (first application process whose name is targetName) to true
      end try
    end if
    set frontName to ""
    repeat 7 times
      set frontProcess to first application process whose frontmost is true
      set frontName to name of frontProcess
      try
        set frontBundle to bundle identifier of frontProcess
      on error
        set frontBundle to ""
      end try
      try
        set frontPid to (unix id of frontProcess) as text
      on error
        set frontPid to ""
      end try
      if targetPid is not "" then
        if frontPid is targetPid then return frontName & linefeed & frontBundle
      else if targetBundle is not "" then
        if frontBundle is targetBundle then return frontName & linefeed & frontBundle
      else if targetName is not "" then
        if frontName is targetName then return frontName & linefeed & frontBundle
      end if
      delay 0.03
    end repeat
  end tell
  error "Could not restore focus to " & targetName & ". Current front app is " & frontName
end run)";

std::optional<std::string> nonEmpty(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

FocusResult describeFront(const RunningApplication& front, bool restored) {
  return FocusResult{front.name, nonEmpty(front.bundleId), restored};
}

}  // namespace

std::optional<RunningApplication> resolveTargetApplication(const Options& options) {
  if (options.targetPid) {
    if (auto app = platform::runningApplication(*options.targetPid)) return app;
  }
  if (!options.targetBundleId.empty()) {
    auto apps = platform::runningApplicationsWithBundleId(options.targetBundleId);
    if (!apps.empty()) return apps.front();
  }
  if (options.targetName.empty()) return platform::frontmostApplication();
  for (auto& app : platform::runningApplications()) {
    if (app.name == options.targetName) return app;
  }
  return std::nullopt;
}

bool isSameRunningApplication(const std::optional<RunningApplication>& a, const RunningApplication& b) {
  if (!a) return false;
  if (a->pid == b.pid) return true;
  if (!a->bundleId.empty() && a->bundleId == b.bundleId) return true;
  return !a->name.empty() && a->name == b.name;
}

Result<FocusResult> focusTargetApplication(const RunningApplication& target) {
  const auto front = platform::frontmostApplication();
  if (isSameRunningApplication(front, target)) return describeFront(*front, false);

  // The system versions this runs on take no options for activation.
  platform::activateApplication(target.pid, platform::ActivationOptions{});
  const bool came = waitUntil(platform::monotonicNow() + platform::seconds(kActivationWait),
                              [&] { return isSameRunningApplication(platform::frontmostApplication(), target); });
  if (came) {
    if (const auto now = platform::frontmostApplication()) return describeFront(*now, true);
  }

  const auto output =
      runCommand(kScriptRunner, {"-e", kFocusScript, std::to_string(target.pid), target.bundleId, target.name});
  if (const auto* error = errorOf(output)) return *error;
  return parseFocusScriptOutput(std::get<std::string>(output));
}

FocusResult parseFocusScriptOutput(const std::string& output) {
  const std::string_view trimmed = base::trimWhiteSpace(output);
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = trimmed.find('\n', start);
    pieces.push_back(trimmed.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  FocusResult result{std::string(pieces[0]), std::nullopt, true};
  if (pieces.size() >= 2 && pieces[1] != kMissingValue) result.bundleId = std::string(pieces[1]);
  return result;
}

Result<std::string> runCommand(const std::string& path, const std::vector<std::string>& arguments) {
  auto ran = platform::runCommand(path, arguments);
  if (const auto* launch = std::get_if<platform::CommandLaunchError>(&ran)) {
    return HelperError::commandFailed(launch->description);
  }
  auto& output = std::get<platform::CommandOutput>(ran);
  auto text = [](std::string& bytes) { return base::isValidUtf8(bytes) ? std::move(bytes) : std::string(); };
  std::string out = text(output.standardOutput);
  std::string err = text(output.standardError);
  if (!output.endedBySignal && output.terminationStatus == 0) return out;
  return HelperError::commandFailed(err.empty() ? out : err);
}

}  // namespace typewright
