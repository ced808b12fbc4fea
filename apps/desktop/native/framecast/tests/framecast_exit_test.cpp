// How framecast ends: the end of input, a wrong byte, SIGTERM and SIGINT, the idle watchdog and
// capture failures, with a capture stream stopped within 5 seconds; all timed on the virtual
// clock.

#include "apps/desktop/native/framecast/tests/framecast_fixture.h"

namespace framecast_test {
namespace {

using testkit::ExitStatus;

const base::Json kWindow42{{"windows",
                            {{{"number", 42}, {"ownerPid", 502}, {"title", "Notes"},
                              {"bounds", {{"x", 100}, {"y", 100}, {"width", 700}, {"height", 500}}}},
                             {{"number", 43}, {"ownerPid", 503}, {"minimized", true},
                              {"bounds", {{"x", 0}, {"y", 0}, {"width", 400}, {"height", 300}}}},
                             {{"number", 44}, {"ownerPid", 503},
                              {"bounds", {{"x", 0}, {"y", 0}, {"width", 400}, {"height", 0.5}}}}}}};

base::Json captureScenario(base::Json capture) { return scenario({{"windows", kWindow42}, {"capture", std::move(capture)}}); }

// Whether the program still runs: it answers a sync, and with the clock standing still it has
// nothing left that could end it.
bool alive(Framecast& p) {
  try {
    p.control().sync();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TEST(FramecastExit, EndOfInputAndAWrongByteEndThePlainDisplaySourceAtOnce) {
  struct Case {
    const char* input;
    int code;
  };
  for (const Case& c : {Case{"", 0}, Case{"ff", 0}, Case{"f\n", 2}, Case{"fx", 2}, Case{"\n", 2}}) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    Framecast p(launch({"1"}));
    p.waitFor("display-stream-started");
    p.program().write(c.input);
    p.program().closeStdin();
    EXPECT_EQ(p.exitStatus(), ExitStatus::exited(c.code));
  }
}

TEST(FramecastExit, StartedWithInputClosedItEndsAtOnce) {
  // No descriptor the program opens later may stand in for the missing input: a closed input
  // is its end, not a stream to wait on until the watchdog (the clock stands still here).
  auto options = launch({"1"});
  options.args.insert(options.args.begin(), {"-c", "exec \"$0\" \"$@\" <&-", options.program});
  options.program = "/bin/sh";
  Framecast p(std::move(options));
  EXPECT_EQ(p.exitStatus(testkit::Timeout(5000)), ExitStatus::exited(0));
}

TEST(FramecastExit, EndOfInputStopsARunningCaptureStreamBeforeExiting) {
  for (const auto& args : {longForm("window:42"), std::vector<std::string>{"1", "42"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    Framecast p(launch(args, captureScenario(base::Json::object())));
    p.waitFor("capture-stream-started");
    p.program().closeStdin();
    EXPECT_EQ(p.exitStatus(), ExitStatus::exited(0));
    EXPECT_EQ(p.control().logOf("capture-stream-stopped").size(), 1u);
  }
}

TEST(FramecastExit, AStreamThatNeverStopsIsLeftAfterFiveSeconds) {
  Framecast p(launch(longForm("window:42"), captureScenario({{"stop", "never"}})));
  p.waitFor("capture-stream-started");
  p.program().closeStdin();
  p.waitFor("capture-stream-stop-requested");
  p.advance(4.9);
  EXPECT_TRUE(alive(p));
  p.advance(0.2);
  EXPECT_EQ(p.exitStatus(), ExitStatus::exited(0));
}

TEST(FramecastExit, SigtermWhileTheStreamStartsStopsItOnceStarted) {
  Framecast p(launch(longForm("window:42"), captureScenario({{"start", 2}})));
  p.waitFor("capture-stream-start-requested");
  p.program().kill(SIGTERM);
  EXPECT_TRUE(alive(p));
  p.advance(2);
  EXPECT_EQ(p.exitStatus(), ExitStatus::exited(0));
  EXPECT_EQ(p.control().logOf("capture-stream-started").size(), 1u);
  EXPECT_EQ(p.control().logOf("capture-stream-stopped").size(), 1u);
}

TEST(FramecastExit, SigtermWhileAStartNeverCompletesEndsAfterFiveSeconds) {
  Framecast p(launch(longForm("window:42"), captureScenario({{"start", "never"}})));
  p.waitFor("capture-stream-start-requested");
  p.program().kill(SIGTERM);
  EXPECT_TRUE(alive(p));
  p.advance(4.9);
  EXPECT_TRUE(alive(p));
  p.advance(0.2);
  EXPECT_EQ(p.exitStatus(), ExitStatus::exited(0));
}

TEST(FramecastExit, TheFirstExitCodeWins) {
  struct Case {
    const char* why;
    int signal;          // sent first, when not 0
    const char* input;   // written next; "" closes standard input
    base::Json capture;
    int code;
  };
  for (const Case& c : {Case{"SIGINT, then the end of input", SIGINT, "", {{"stop", "never"}}, 0},
                        Case{"SIGTERM, then a wrong byte", SIGTERM, "x", {{"stop", "never"}}, 0},
                        // A stop that reports an error turns 0 into 5 but keeps any other code.
                        Case{"SIGTERM, then a stop with an error", SIGTERM, nullptr, {{"stop", "error"}}, 5},
                        Case{"a wrong byte, then a stop with an error", 0, "x", {{"stop", "error"}}, 2}}) {
    SCOPED_TRACE(c.why);
    Framecast p(launch(longForm("window:42"), captureScenario(c.capture)));
    p.waitFor("capture-stream-started");
    if (c.signal != 0) {
      p.program().kill(c.signal);
      p.waitFor("capture-stream-stop-requested");
    }
    if (c.input != nullptr && *c.input != '\0') p.program().write(c.input);
    if (c.input != nullptr && *c.input == '\0') p.program().closeStdin();
    p.advance(5);
    EXPECT_EQ(p.exitStatus(), ExitStatus::exited(c.code));
  }
}

TEST(FramecastExit, SignalsEndThePlainDisplaySourceAtOnce) {
  for (const int signo : {SIGTERM, SIGINT}) {
    Framecast p(launch({"1"}));
    p.waitFor("display-stream-started");
    p.program().kill(signo);
    EXPECT_EQ(p.exitStatus(), ExitStatus::exited(0)) << signo;
  }
}

TEST(FramecastExit, WatchdogEndsTheProgramSixSecondsAfterTheLastRequest) {
  Framecast p(launch({"1"}));
  p.waitFor("display-stream-started");
  p.advance(5);
  EXPECT_TRUE(alive(p));
  p.advance(1);
  EXPECT_EQ(p.exitStatus(), ExitStatus::exited(0));
}

TEST(FramecastExit, WatchdogWaitsSixteenSecondsForAnUnansweredRequest) {
  // Noise never fits the short form's limit, so the request stays unanswered.
  const base::Json window{{"number", 1}, {"ownerPid", 502}, {"content", "noise"},
                          {"bounds", {{"x", 0}, {"y", 0}, {"width", 1512}, {"height", 982}}}};
  const base::Json noise{{"windows", base::Json::array({window})}};
  Framecast p(launch({"1"}, scenario({{"windows", noise}})));
  p.waitFor("display-stream-started");
  p.advance(3);
  p.request();
  p.advance(15);
  EXPECT_TRUE(alive(p));
  p.advance(1);
  EXPECT_EQ(p.exitStatus(), ExitStatus::exited(0));
}

TEST(FramecastExit, CaptureFailuresEndTheProgramWithCodeFive) {
  struct Case {
    const char* why;
    std::vector<std::string> args;
    base::Json capture;
  };
  for (const Case& c : {Case{"no shareable content", longForm("window:42"), {{"shareableContent", "fail"}}},
                        Case{"no such window", longForm("window:7"), base::Json::object()},
                        Case{"a minimised window", longForm("window:43"), base::Json::object()},
                        Case{"a window half a point high", longForm("window:44"), base::Json::object()},
                        Case{"only closed windows to hide", {"1", "7,8"}, base::Json::object()},
                        Case{"a number with a space", {"1", " 42"}, base::Json::object()},
                        Case{"the output cannot be added", {"1", "42"}, {{"addOutput", "fail"}}},
                        Case{"the start fails", longForm("window:42"), {{"start", "fail"}}}}) {
    SCOPED_TRACE(c.why);
    // Standard input stays open: its end would end the program first.
    Framecast p(launch(c.args, captureScenario(c.capture)));
    EXPECT_EQ(p.exitStatus(), ExitStatus::exited(5));
    EXPECT_EQ(p.program().readAllOutput(), "");
  }
}

TEST(FramecastExit, AMinimisedWindowCanBeHidden) {
  Framecast p(launch({"1", "43,7"}, captureScenario(base::Json::object())));
  const auto created = p.control().waitForLog("capture-stream-created");
  ASSERT_TRUE(created);
  EXPECT_EQ((*created)["filter"], (base::Json{{"display", 1}, {"excluded", {43}}}));
  EXPECT_EQ((*created)["showsCursor"], true);
  p.waitFor("capture-stream-started");
  p.request();
  p.run();
  EXPECT_TRUE(p.line());
}

TEST(FramecastExit, ARunningStreamThatStopsEndsTheProgramWithCodeFive) {
  struct Case {
    std::vector<std::string> args;
    const char* started;
    const char* event;
  };
  for (const Case& c : {Case{{"1"}, "display-stream-started", "stopped"},
                        Case{longForm("window:42"), "capture-stream-started", "error"},
                        Case{{"1", "42"}, "capture-stream-started", "error"}}) {
    SCOPED_TRACE(c.event);
    Framecast p(launch(c.args, captureScenario(base::Json::object())));
    p.waitFor(c.started);
    EXPECT_NE(p.streamEvent(c.event), std::optional<int>(0));
    p.advance(5);
    EXPECT_EQ(p.exitStatus(), ExitStatus::exited(5));
  }
}

}  // namespace
}  // namespace framecast_test
