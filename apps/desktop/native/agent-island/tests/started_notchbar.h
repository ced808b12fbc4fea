#pragma once

// notchbar started as its host starts it, under a scenario, and read up to its "ready" line.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "testkit/program.h"

namespace notchbar::testing {

// Leaves `program` running past its first screen metrics and its "ready" line; a test that
// calls it from a helper checks HasFatalFailure() or wraps the call in ASSERT_NO_FATAL_FAILURE.
inline void startNotchbar(std::optional<testkit::Program>& program, base::Json scenario,
                          std::vector<std::pair<std::string, std::string>> environment = {}) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("notchbar");
  options.scenario = std::move(scenario);
  options.environment = std::move(environment);
  program.emplace(testkit::Program::start(std::move(options)));
  ASSERT_TRUE(program->readJsonLine());  // screen metrics
  ASSERT_EQ(program->readLine(), R"({"type":"ready"})");
}

}  // namespace notchbar::testing
