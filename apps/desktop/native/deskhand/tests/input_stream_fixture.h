#pragma once
// A deskhand input stream started by its signed host on a virtual clock that moves by itself
// through the stream's key pauses, so a test takes no real seconds; the idle watchdog moves
// only when the test advances the clock. Posted events are read back from the world's log as
// short descriptions.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "testkit/host_bundle.h"
#include "testkit/program.h"

namespace deskhand_test {

inline std::string hex(std::uint64_t v) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
  return text;
}

inline std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

inline std::int64_t field(const base::Json& posted, int number) {
  const auto& fields = posted.at("fields");
  const auto key = std::to_string(number);
  return fields.contains(key) ? fields.at(key).get<std::int64_t>() : 0;
}

// "keyDown 8 0x100100", "keyDown 0 0x100 'é'", "leftMouseDown 10,20 click=2 0x0",
// "mouseMoved 5,6 0x0", "scrollWheel v=-3 h=0".
inline std::string describe(const base::Json& posted) {
  const std::string type = posted.at("type").get<std::string>();
  if (type == "keyDown" || type == "keyUp") {
    std::string text = type + " " + std::to_string(field(posted, 9)) + " " + hex(posted.at("flags").get<std::uint64_t>());
    if (posted.contains("unicode")) text += " '" + posted.at("unicode").get<std::string>() + "'";
    return text;
  }
  if (type == "scrollWheel") {
    return type + " v=" + std::to_string(field(posted, 96)) + " h=" + std::to_string(field(posted, 97));
  }
  const auto& at = posted.at("location");
  std::string text = type + " " + number(at[0].get<double>()) + "," + number(at[1].get<double>());
  if (type.find("Down") != std::string::npos || type.find("Up") != std::string::npos) {
    text += " click=" + std::to_string(field(posted, 1));
  }
  return text + " " + hex(posted.at("flags").get<std::uint64_t>());
}

// A control request that may end the program on the way (and take the control channel with
// it before the reply).
inline void requestThroughTheEnd(testkit::Program& p, base::Json request) {
  try {
    p.control().request(std::move(request));
  } catch (const std::runtime_error&) {
  }
}
inline void advanceThroughTheEnd(testkit::Program& p, double seconds) {
  requestThroughTheEnd(p, {{"cmd", "advance"}, {"seconds", seconds}});
}

class InputStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::HostBundleLayout layout;
    layout.program = testkit::binaryPath("deskhand");
    bundle_.emplace(testkit::HostBundle::create(layout));
  }

  static base::Json virtualClock() {
    return base::Json{{"clock", {{"virtual", true}, {"autoAdvance", true}}}};
  }

  // Starts the stream and reads its "ready".
  testkit::Program start(std::vector<std::string> args = {}, base::Json scenario = virtualClock()) {
    testkit::Program p = testkit::Program::start(bundle_->launch(std::move(args), {}, std::move(scenario)));
    EXPECT_EQ(p.readLine(), "ready");
    return p;
  }

  // Sends one line and expects its "ok"; returns the events it posted.
  std::vector<std::string> send(testkit::Program& p, const std::string& line,
                                testkit::Timeout timeout = testkit::kDefaultTimeout) {
    const std::size_t before = postedSoFar(p).size();
    p.writeLine(line);
    EXPECT_EQ(p.readLine(timeout), "ok") << line;
    auto all = postedSoFar(p);
    return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
  }

  // Every event posted so far, in order (also after the program has ended).
  static std::vector<std::string> postedSoFar(testkit::Program& p) {
    std::vector<std::string> out;
    for (const auto& entry : p.control().logOf("event-posted")) out.push_back(describe(entry));
    return out;
  }
  static std::vector<base::Json> postedJson(testkit::Program& p) { return p.control().logOf("event-posted"); }

 public:
  std::string hostExecutable() const { return bundle_->hostExecutable(); }

 protected:

  std::optional<testkit::HostBundle> bundle_;
};

}  // namespace deskhand_test
