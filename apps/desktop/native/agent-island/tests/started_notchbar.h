#pragma once

// What notchbar's end-to-end tests share: the two-display desktop, and notchbar started as its
// host starts it and read up to its "ready" line.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "testkit/program.h"

namespace notchbar::testing {

// The built-in notebook (1512 × 982, a 200-point notch, the main screen) and an external
// display to its right whose top lines up with the notebook's.
inline base::Json twoDisplays(bool dark = false) {
  return base::Json::parse(R"({
    "clock": {"virtual": true},
    "screens": {"main": 0, "screens": [
      {"displayNumber": 1, "builtIn": true, "frame": {"x":0,"y":0,"width":1512,"height":982},
       "visibleFrame": {"x":0,"y":0,"width":1512,"height":944}, "safeAreaTop": 32,
       "auxiliaryTopLeftArea": {"x":0,"y":950,"width":656,"height":32},
       "auxiliaryTopRightArea": {"x":856,"y":950,"width":656,"height":32}},
      {"displayNumber": 2, "frame": {"x":1512,"y":-98,"width":1920,"height":1080},
       "visibleFrame": {"x":1512,"y":-98,"width":1920,"height":1055}}]},
    "appShell": {"appearance": ")" + std::string(dark ? "dark" : "light") + R"("}
  })");
}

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
