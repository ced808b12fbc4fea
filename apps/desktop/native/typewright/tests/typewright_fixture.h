#pragma once
// typewright started as its host starts it, one command per process, and what it did to the
// simulated desktop as the world's log tells it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace typewright_test {

// The sections given, on a virtual clock that moves by itself through the program's waits.
inline base::Json world(base::Json sections = base::Json::object()) {
  if (!sections.contains("clock")) sections["clock"] = {{"virtual", true}, {"autoAdvance", true}};
  return sections;
}

inline testkit::LaunchOptions launch(std::vector<std::string> args, const base::Json& scenario) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("typewright");
  options.args = std::move(args);
  options.scenario = scenario;
  return options;
}

// The one final line as JSON, when the output is exactly one line of JSON.
inline std::optional<base::Json> onlyLine(const std::string& output) {
  if (output.empty() || output.back() != '\n' || output.find('\n') != output.size() - 1) return std::nullopt;
  return base::parseJsonObject(std::string_view(output).substr(0, output.size() - 1));
}

// What a run to the end wrote, with its one final line when it wrote exactly one JSON line.
struct ProgramRun : testkit::RunResult {
  std::optional<base::Json> result;
};

// Runs to the end with `input` on standard input (then closed).
inline ProgramRun runTypewright(std::vector<std::string> args, const base::Json& scenario = world(),
                                const std::string& input = {}) {
  ProgramRun run{testkit::runToEnd(launch(std::move(args), scenario), input), std::nullopt};
  run.result = onlyLine(run.output);
  return run;
}

// A run with a durable state file, and what the desktop kept in it afterwards.
struct StatefulRun : ProgramRun {
  base::Json state;
};

inline StatefulRun runWithState(std::vector<std::string> args, const base::Json& scenario,
                                const std::string& input = {}) {
  const testkit::TempDir dir("typewright");
  testkit::LaunchOptions options = launch(std::move(args), scenario);
  options.stateFile = dir.file("state.json");
  StatefulRun run{{testkit::runToEnd(options, input), std::nullopt}, nullptr};
  run.result = onlyLine(run.output);
  if (const auto text = base::readFile(*options.stateFile)) run.state = base::Json::parse(*text, nullptr, false);
  return run;
}

inline base::Json errorLine(const std::string& description) {
  return base::Json{{"ok", false}, {"status", "error"}, {"outcome", "verified_failure"}, {"error", description}};
}

}  // namespace typewright_test
