#pragma once
// The library's pieces that no command reaches yet, driven through typewright_probe: one
// process per test under a scenario, one JSON request and reply per line.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/desktop/native/typewright/tests/typewright_fixture.h"

namespace typewright_test {

class ProbeTest : public ::testing::Test {
 protected:
  void start(const base::Json& scenario) {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("typewright_probe");
    options.scenario = scenario;
    probe_.emplace(testkit::Program::start(options));
  }

  base::Json ask(const base::Json& request) {
    probe_->writeLine(request.dump());
    auto reply = probe_->readJsonLine();
    EXPECT_TRUE(reply.has_value()) << request.dump();
    return reply.value_or(base::Json());
  }

  testkit::ControlChannel& control() { return probe_->control(); }
  pid_t pid() const { return probe_->pid(); }

  std::optional<testkit::Program> probe_;
};

}  // namespace typewright_test
