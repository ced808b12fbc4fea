// The real dropwatch against the simulated desktop: armed by the host over standard input, it
// reports the next left-mouse release that the control channel injects, in another
// application's window or in one of its own, and ends with its input.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testkit/case_name.h"
#include "testkit/program.h"

namespace {

using testkit::ExitStatus;
using testkit::PrintTo;

struct Point {
  int x;
  int y;
};
// Inside Notes' window and inside the window the scenario gives dropwatch itself.
constexpr Point kOtherWindow{500, 300};
constexpr Point kOwnWindow{150, 150};

base::Json scenario(bool refuseGlobal = false, bool refuseLocal = false) {
  return {{"windows",
           {{"windows",
             {{{"number", 1}, {"ownerPid", "self"}, {"bounds", {{"x", 100}, {"y", 100}, {"width", 200}, {"height", 100}}}},
              {{"number", 2},
               {"ownerPid", 502},
               {"ownerName", "Notes"},
               {"bounds", {{"x", 400}, {"y", 100}, {"width", 400}, {"height", 400}}}}}}}},
          {"appShell", {{"refuseGlobalMonitors", refuseGlobal}, {"refuseLocalMonitors", refuseLocal}}}};
}

std::string mouseUp(std::int64_t token) { return R"({"type":"mouse-up","token":)" + std::to_string(token) + "}"; }

class Dropwatch : public testing::Test {
 protected:
  void start(base::Json world) {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("dropwatch");
    options.scenario = std::move(world);
    program_.emplace(testkit::Program::start(std::move(options)));
    ASSERT_EQ(program_->readLine(), R"({"type":"ready"})");
  }
  // Writes the bytes and waits until the program has taken them in.
  void send(std::string_view bytes) {
    program_->write(bytes);
    program_->control().sync();
  }
  void arm(std::int64_t token) { send(R"({"type":"arm","token":)" + std::to_string(token) + "}\n"); }
  void release(Point at) {
    program_->control().requestOk({{"cmd", "inject"}, {"type", "leftMouseUp"}, {"x", at.x}, {"y", at.y}});
  }
  std::optional<std::string> next() { return program_->readLine(); }
  // Ends the input: the program ends with status 0, having written nothing more.
  void endsCleanly() {
    program_->closeStdin();
    EXPECT_TRUE(program_->outputEnds());
    EXPECT_EQ(program_->wait(), ExitStatus::exited(0));
  }

  std::optional<testkit::Program> program_;
};

// A release that must report nothing is followed by an arming with a new token and a release
// that reports it: the line after the first release is then the second's.
TEST_F(Dropwatch, ReportsOneReleaseInAnotherApplicationThenInItsOwnWindowOncePerArming) {
  start(scenario());
  arm(7);
  release(kOtherWindow);
  EXPECT_EQ(next(), mouseUp(7));
  release(kOtherWindow);
  release(kOwnWindow);
  arm(8);
  release(kOwnWindow);
  EXPECT_EQ(next(), mouseUp(8));
  // The release went on to the window: the watcher consumed nothing.
  EXPECT_TRUE(program_->control().logOf("event-consumed").empty());
  endsCleanly();
}

TEST_F(Dropwatch, ANewArmingReplacesTheTokenAndDisarmingReportsNothing) {
  start(scenario());
  // Two commands in one write, handled in order.
  send("{\"type\":\"arm\",\"token\":1}\n{\"type\":\"disarm\"}\n");
  release(kOtherWindow);
  arm(7);
  // A command split across two writes counts once its line ends.
  send(R"({"type":"arm",)");
  send("\"token\":8}\n");
  release(kOtherWindow);
  EXPECT_EQ(next(), mouseUp(8));
  endsCleanly();
}

TEST_F(Dropwatch, LinesThatAreNoArmingAreIgnoredWithoutReply) {
  start(scenario());
  send("\n{\"type\":\"arm\"}\n{\"type\":\"arm\",\"token\":null}\n{\"type\":\"arm\",\"token\":\"9\"}\n"
       "{\"type\":\"arm\",\"token\":9.5}\n{\"type\":\"ARM\",\"token\":9}\nnot json\n" +
       std::string(5000, ' ') + "{\"type\":\"arm\",\"token\":9}\n");
  release(kOtherWindow);
  arm(10);
  release(kOtherWindow);
  EXPECT_EQ(next(), mouseUp(10));
  endsCleanly();
}

struct RefusalCase {
  std::string name;
  bool refuseGlobal;
  bool refuseLocal;
  Point unwatched;  // where a release goes unseen with the monitor that is left
  Point watched;
};

const RefusalCase kRefusals[] = {
    {"OnlyTheLocalMonitorSeesItsOwnWindows", true, false, kOtherWindow, kOwnWindow},
    {"OnlyTheGlobalMonitorSeesOtherApplications", false, true, kOwnWindow, kOtherWindow},
};

class OneMonitorRefused : public Dropwatch, public testing::WithParamInterface<RefusalCase> {};

TEST_P(OneMonitorRefused, ArmsWithTheOtherOne) {
  const auto& c = GetParam();
  start(scenario(c.refuseGlobal, c.refuseLocal));
  arm(5);
  release(c.unwatched);
  arm(6);
  release(c.watched);
  EXPECT_EQ(next(), mouseUp(6));
  endsCleanly();
}

INSTANTIATE_TEST_SUITE_P(Dropwatch, OneMonitorRefused, testing::ValuesIn(kRefusals), testkit::CaseName());

TEST_F(Dropwatch, BothMonitorsRefusedMakeTheArmingUnavailable) {
  start(scenario(true, true));
  arm(5);
  EXPECT_EQ(next(), R"({"type":"unavailable","token":5})");
  release(kOtherWindow);
  release(kOwnWindow);
  endsCleanly();
}

TEST_F(Dropwatch, RunsAsAnAccessoryApplicationAndEndsInOrderWhenItsInputEndsWhileArmed) {
  start(scenario());
  arm(3);
  endsCleanly();
  auto& control = program_->control();
  const auto launched = control.logOf("app-launched");
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0]["policy"], "accessory");
  EXPECT_EQ(control.logOf("monitor-added").size(), 2u);
  EXPECT_EQ(control.logOf("monitor-removed").size(), 2u);
  EXPECT_EQ(control.logOf("app-terminated").size(), 1u);
}

}  // namespace
