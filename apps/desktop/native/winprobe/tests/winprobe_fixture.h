#pragma once
// winprobe started as its host starts it, asked one request line at a time, with what it did to
// the simulated desktop as the world's log tells it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "testkit/program.h"

namespace winprobe_test {

// The sections given, on a virtual clock that moves by itself through the program's waits.
inline base::Json world(base::Json sections = base::Json::object()) {
  if (!sections.contains("clock")) sections["clock"] = {{"virtual", true}, {"autoAdvance", true}};
  return sections;
}

inline testkit::LaunchOptions launch(const base::Json& scenario) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("winprobe");
  options.scenario = scenario;
  return options;
}

// A rectangle of the scenario's window list.
inline base::Json bounds(double x, double y, double width, double height) {
  return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
}

class Probe {
 public:
  explicit Probe(const base::Json& scenario = world()) : program_(testkit::Program::start(launch(scenario))) {}

  // Sends one line and reads the one reply line.
  base::Json askLine(std::string_view line) {
    program_.writeLine(line);
    auto reply = program_.readJsonLine();
    if (!reply) throw std::runtime_error("no reply to " + std::string(line));
    return *reply;
  }
  base::Json ask(const base::Json& request) { return askLine(request.dump()); }

  testkit::Program& program() { return program_; }
  testkit::ControlChannel& control() { return program_.control(); }

 private:
  testkit::Program program_;
};

}  // namespace winprobe_test
