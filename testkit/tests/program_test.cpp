// The test kit's process handling: streams, deadlines, exit statuses, cleanup, the scenario and
// control channel handed to the program.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>

#include "testkit/control_channel.h"
#include "testkit/program.h"

namespace testkit {
namespace {

LaunchOptions shell(std::string script) {
  LaunchOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", std::move(script)};
  return options;
}

TEST(Program, RelaysLinesBothWaysAndReportsTheExitCode) {
  Program p = Program::start(shell("read line; echo \"got $line\"; echo oops >&2; exit 3"));
  p.writeLine("hello");
  EXPECT_EQ(p.readLine(), "got hello");
  EXPECT_EQ(p.readAllErrors(), "oops\n");
  EXPECT_EQ(p.wait(), ExitStatus::exited(3));
}

TEST(Program, ReadLineGivesNothingWhenTheDeadlinePassesOrOutputEnds) {
  Program silent = Program::start(shell("sleep 5"));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(silent.readLine(Timeout(200)), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

  Program ended = Program::start(shell("printf 'partial'"));
  EXPECT_EQ(ended.readLine(), std::nullopt);
  EXPECT_EQ(ended.readAllOutput(), "partial");
}

TEST(Program, ParsesJsonLinesAndRejectsOthers) {
  Program p = Program::start(shell("echo '{\"a\":1}'; echo 'not json'"));
  EXPECT_EQ(p.readJsonLine(), base::Json({{"a", 1}}));
  EXPECT_EQ(p.readJsonLine(), std::nullopt);
}

TEST(Program, LargeInputAndOutputDoNotDeadlock) {
  Program p = Program::start(shell("cat"));
  const std::string big(3 << 20, 'x');
  p.write(big);
  p.closeStdin();
  EXPECT_EQ(p.readAllOutput().size(), big.size());
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
}

TEST(Program, ReportsTheSignalThatEndedIt) {
  Program p = Program::start(shell("sleep 30"));
  p.kill(SIGTERM);
  EXPECT_EQ(p.wait(), ExitStatus::killedBy(SIGTERM));
}

TEST(Program, DestroyingItKillsAndReapsTheChild) {
  pid_t pid = 0;
  {
    Program p = Program::start(shell("sleep 30"));
    pid = p.pid();
    ASSERT_EQ(::kill(pid, 0), 0);
  }
  errno = 0;
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(Program, HandsOverScenarioStateAndControlChannel) {
  LaunchOptions options = shell(
      "cat \"$SIMDESK_SCENARIO\" | tr -d ' \\n'; echo; echo \"$SIMDESK_STATE\"; "
      "echo \"$SIMDESK_CONTROL_FD\"; test -S /proc/self/fd/$SIMDESK_CONTROL_FD && echo socket; echo \"$EXTRA\"");
  options.scenario = base::Json{{"permissions", {{"grants", {{"accessibility", false}}}}}};
  options.stateFile = "/tmp/some-state.json";
  options.environment = {{"EXTRA", "value"}};
  const RunResult r = runToEnd(options);
  EXPECT_EQ(r.output,
            "{\"permissions\":{\"grants\":{\"accessibility\":false}}}\n/tmp/some-state.json\n3\nsocket\nvalue\n");
  EXPECT_EQ(r.status, ExitStatus::exited(0));
}

TEST(Program, LeavesOutTheControlChannelWhenAskedTo) {
  LaunchOptions options = shell("echo \"[${SIMDESK_CONTROL_FD-unset}]\"; test -e /proc/self/fd/3 && echo open");
  options.controlChannel = false;
  EXPECT_EQ(runToEnd(options).output, "[unset]\n");
}

TEST(Program, AProgramThatCannotBeExecutedEndsWith127) {
  LaunchOptions options;
  options.program = "/nonexistent/program";
  const RunResult r = runToEnd(options);
  EXPECT_EQ(r.status, ExitStatus::exited(127));
}

// The control channel against a stand-in for the program's end.
class ControlChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto [ours, theirs] = makeSocketPair();
    channel_ = ControlChannel(std::move(ours));
    program_ = std::move(theirs);
  }
  std::string receive() {
    std::string text;
    char c;
    while (::read(program_.get(), &c, 1) == 1 && c != '\n') text += c;
    return text;
  }
  void say(const std::string& line) { ASSERT_GT(::write(program_.get(), (line + "\n").data(), line.size() + 1), 0); }

  ControlChannel channel_;
  UniqueFd program_;
};

TEST_F(ControlChannelTest, MatchesTheReplyByIdAndKeepsLogLinesInOrder) {
  say(R"({"log":"first"})");
  say(R"({"reply":99,"ok":true})");  // a stale reply to someone else
  say(R"({"log":"second","x":1})");
  say(R"({"reply":1,"ok":true,"world":{"permissions":{"grants":{}}}})");
  const base::Json world = channel_.dump("permissions");
  EXPECT_EQ(base::parseJson(receive()), base::Json({{"cmd", "dump"}, {"facet", "permissions"}, {"id", 1}}));
  EXPECT_EQ(world, base::Json({{"grants", base::Json::object()}}));
  ASSERT_EQ(channel_.log().size(), 2u);
  EXPECT_EQ(channel_.log()[1], base::Json({{"log", "second"}, {"x", 1}}));
  EXPECT_EQ(channel_.waitForLog("second", Timeout(0)), base::Json({{"log", "second"}, {"x", 1}}));
  EXPECT_EQ(channel_.waitForLog("second", Timeout(0)), std::nullopt);
  EXPECT_EQ(channel_.waitForLog("first", Timeout(0)), base::Json({{"log", "first"}}));
}

TEST_F(ControlChannelTest, RefusedCommandsAndSilenceAreErrors) {
  say(R"({"reply":1,"ok":false,"error":"no such facet"})");
  say(R"({"reply":2,"ok":false,"error":"busy"})");
  EXPECT_EQ(channel_.set("nothing", base::Json::object()).value("ok", true), false);
  EXPECT_THROW(channel_.sync(), std::runtime_error);
  EXPECT_THROW(channel_.sync(Timeout(100)), std::runtime_error);
  program_.reset();
  EXPECT_THROW(channel_.sync(Timeout(1000)), std::runtime_error);
}

}  // namespace
}  // namespace testkit
