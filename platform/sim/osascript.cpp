// osascript on the simulated desktop. It does not run AppleScript: it recognises the one kind
// of script that programs here send, a run handler that asks "System Events" to bring an
// application process to the front and then polls the front process, and plays it on the
// applications facet:
//
//   argv: process id, bundle identifier, name (each may be empty)
//   1. set frontmost of the first process with that unix id, then bundle identifier, then
//      name, to true; each failure is ignored
//   2. up to 7 times, 0.03 s apart: read the front process; success when it matches the first
//      non-empty of the three arguments (compared as text); then print its name, a line feed
//      and its bundle identifier ("missing value" when it has none)
//   3. otherwise fail with "Could not restore focus to <name>. Current front app is <front>"
//
// Requests to come forward go through each application's own activation behaviour, so an
// application that refuses activation refuses this too. Failures are written to standard
// error the way osascript reports a script's error, with exit status 1.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/sim/applications_facet.h"
#include "platform/sim/command_standins.h"
#include "platform/sim/desktop.h"

namespace platform::sim {
namespace {

constexpr int kPolls = 7;
constexpr double kPollInterval = 0.03;
constexpr const char* kUserError = "-2700";

struct Invocation {
  std::string script;
  std::vector<std::string> argv;
};

std::optional<Invocation> parseInvocation(const std::vector<std::string>& arguments) {
  Invocation invocation;
  std::size_t i = 0;
  bool anyStatement = false;
  while (i < arguments.size() && arguments[i] == "-e") {
    if (i + 1 >= arguments.size()) return std::nullopt;
    if (anyStatement) invocation.script += "\n";
    invocation.script += arguments[i + 1];
    anyStatement = true;
    i += 2;
  }
  if (!anyStatement) return std::nullopt;
  invocation.argv.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
  return invocation;
}

bool isFrontProcessScript(const std::string& script) {
  return script.find("on run argv") != std::string::npos &&
         script.find("application \"System Events\"") != std::string::npos &&
         script.find("set frontmost of") != std::string::npos;
}

CommandOutput failure(const std::string& message, const char* number) {
  return CommandOutput{1, false, "", "execution error: " + message + " (" + number + ")\n"};
}

std::optional<RunningApplication> firstWhere(const std::function<bool(const RunningApplication&)>& match) {
  for (auto& app : runningApplications()) {
    if (match(app)) return app;
  }
  return std::nullopt;
}

void askToComeForward(const std::optional<RunningApplication>& app) {
  if (!app) return;
  withFacet<ApplicationsFacet>([&](ApplicationsFacet& facet) { facet.requestActivation(app->pid, "system-events"); });
}

CommandOutput bringProcessForward(const std::vector<std::string>& argv) {
  const std::string pidText = argv.size() > 0 ? argv[0] : "";
  const std::string bundleId = argv.size() > 1 ? argv[1] : "";
  const std::string name = argv.size() > 2 ? argv[2] : "";

  if (!pidText.empty()) {
    if (const auto pid = base::parseDecimal<ProcessId>(pidText)) askToComeForward(runningApplication(*pid));
  }
  if (!bundleId.empty()) askToComeForward(firstWhere([&](const auto& app) { return app.bundleId == bundleId; }));
  if (!name.empty()) askToComeForward(firstWhere([&](const auto& app) { return app.name == name; }));

  std::string frontName;
  for (int poll = 0; poll < kPolls; ++poll) {
    const auto front = frontmostApplication();
    frontName = front ? front->name : "";
    if (front) {
      const bool matches = !pidText.empty()    ? pidText == std::to_string(front->pid)
                           : !bundleId.empty() ? bundleId == front->bundleId
                                               : !name.empty() && name == front->name;
      if (matches) {
        const std::string frontBundle = front->bundleId.empty() ? "missing value" : front->bundleId;
        return CommandOutput{0, false, front->name + "\n" + frontBundle + "\n", ""};
      }
    }
    if (poll + 1 < kPolls) sleepFor(seconds(kPollInterval));
  }
  return failure("Could not restore focus to " + name + ". Current front app is " + frontName, kUserError);
}

}  // namespace

CommandOutput runOsascript(const std::vector<std::string>& arguments) {
  const auto invocation = parseInvocation(arguments);
  if (!invocation) return CommandOutput{1, false, "", "usage: osascript [-e statement | programfile] [argument ...]\n"};
  if (!isFrontProcessScript(invocation->script)) {
    return failure("this script is not one the simulated desktop plays", "-1708");
  }
  return bringProcessForward(invocation->argv);
}

}  // namespace platform::sim
