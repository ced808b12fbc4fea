#pragma once
// `deskhand --handoff` started by its signed host, one request per process, on a virtual clock
// that moves by itself through the handoff's pauses. Processes of one test share a state file,
// so a snapshot in one and an act in the next see the same applications.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "testkit/host_bundle.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace deskhand_test {

struct HandoffRun {
  std::string output;                  // everything written to standard output
  std::optional<base::Json> reply;     // the output as one JSON line, when it is one
  std::optional<testkit::ExitStatus> status;
  std::vector<base::Json> log;         // the world's log of the process

  std::vector<base::Json> logOf(std::string_view kind) const {
    std::vector<base::Json> out;
    for (const auto& entry : log) {
      if (entry.value("log", "") == kind) out.push_back(entry);
    }
    return out;
  }
};

// The sections given, on a virtual clock that advances by itself.
inline base::Json world(base::Json sections = base::Json::object()) {
  if (!sections.contains("clock")) sections["clock"] = {{"virtual", true}, {"autoAdvance", true}};
  return sections;
}

class HandoffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::HostBundleLayout layout;
    layout.program = testkit::binaryPath("deskhand");
    bundle_.emplace(testkit::HostBundle::create(layout));
  }

  testkit::LaunchOptions launch(const base::Json& scenario) const {
    auto options = bundle_->launch({"--handoff"}, {}, scenario);
    options.stateFile = state_.file("state.json");
    return options;
  }

  // Forgets what earlier processes of the test left in the world.
  void forgetState() const { std::remove(state_.file("state.json").c_str()); }

  // Writes `input` (as is), reads everything the process writes and its world log.
  HandoffRun runRaw(const base::Json& scenario, const std::string& input, bool closeInput = true) const {
    testkit::Program p = testkit::Program::start(launch(scenario));
    p.write(input);
    if (closeInput) p.closeStdin();
    HandoffRun run;
    run.output = p.readAllOutput();
    run.status = p.wait();
    p.control().collect();
    run.log = p.control().log();
    if (!run.output.empty() && run.output.back() == '\n' &&
        run.output.find('\n') == run.output.size() - 1) {
      run.reply = base::parseJsonObject(std::string_view(run.output).substr(0, run.output.size() - 1));
    }
    return run;
  }

  HandoffRun run(const base::Json& scenario, const base::Json& request) const {
    return runRaw(scenario, request.dump() + "\n");
  }

  // The reply of a request that must be answered with exit status 0.
  base::Json reply(const base::Json& scenario, const base::Json& request) const {
    const HandoffRun r = run(scenario, request);
    EXPECT_EQ(r.status, testkit::ExitStatus::exited(0)) << request.dump();
    EXPECT_TRUE(r.reply.has_value()) << request.dump() << " wrote " << r.output;
    return r.reply.value_or(base::Json());
  }

  std::optional<testkit::HostBundle> bundle_;
  testkit::TempDir state_{"handoff-state"};
};

// The first node with this "ref", or null.
inline base::Json nodeAt(const base::Json& snapshot, const std::string& ref) {
  for (const auto& node : snapshot.at("nodes")) {
    if (node.at("ref") == ref) return node;
  }
  return nullptr;
}

}  // namespace deskhand_test
