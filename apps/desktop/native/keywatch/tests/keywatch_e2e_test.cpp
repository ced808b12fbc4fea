// The real keywatch against the simulated desktop: its Input Monitoring answers, the refusal
// of its event tap, and the held keys it reports while physical keys are pressed through the
// control channel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testkit/case_name.h"
#include "testkit/program.h"

namespace {

using testkit::ExitStatus;
using testkit::PrintTo;

base::Json withInputMonitoring(bool granted) {
  return {{"permissions", {{"grants", {{"inputMonitoring", granted}}}}}};
}

testkit::LaunchOptions keywatch(std::vector<std::string> args, base::Json scenario) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("keywatch");
  options.args = std::move(args);
  options.scenario = std::move(scenario);
  return options;
}

struct PermissionCase {
  std::string name;
  std::vector<std::string> args;
  bool granted;
  bool prompted;  // whether the system asked the user
};

const PermissionCase kPermissionCases[] = {
    {"PreflightGranted", {"--preflight-listen-event-access"}, true, false},
    {"PreflightDeniedAsksNoOne", {"--preflight-listen-event-access"}, false, false},
    {"RequestGranted", {"--request-listen-event-access"}, true, false},
    {"RequestDeniedPromptsTheUser", {"--request-listen-event-access"}, false, true},
    {"PreflightWinsOverRequest", {"--request-listen-event-access", "--preflight-listen-event-access"}, false, false},
    {"OptionsAreFoundAmongOtherArguments", {"--verbose", "--request-listen-event-access", "x"}, false, true},
};

class PermissionAnswer : public testing::TestWithParam<PermissionCase> {};

TEST_P(PermissionAnswer, WritesOneLineAndExitsZero) {
  const auto& c = GetParam();
  const auto run = testkit::runToEnd(keywatch(c.args, withInputMonitoring(c.granted)));
  EXPECT_EQ(run.status, ExitStatus::exited(0)) << run.errors;
  EXPECT_EQ(run.output, std::string(R"({"granted":)") + (c.granted ? "true" : "false") +
                            R"(,"permission":"input-monitoring","type":"permission"})" + "\n");
  EXPECT_EQ(run.logOf("input-monitoring-prompt").size(), c.prompted ? 1u : 0u);
  EXPECT_TRUE(run.logOf("tap-created").empty());
}

INSTANTIATE_TEST_SUITE_P(Keywatch, PermissionAnswer, testing::ValuesIn(kPermissionCases), testkit::CaseName());

struct RefusalCase {
  std::string name;
  base::Json scenario;
};

const RefusalCase kRefusalCases[] = {
    {"WithoutInputMonitoring", withInputMonitoring(false)},
    {"WhenTheSystemRefusesTaps", {{"events", {{"refuseTaps", true}}}}},
};

class TapRefused : public testing::TestWithParam<RefusalCase> {};

TEST_P(TapRefused, WritesTheErrorEventAndExitsThree) {
  const auto run = testkit::runToEnd(keywatch({}, GetParam().scenario));
  EXPECT_EQ(run.status, ExitStatus::exited(3)) << run.errors;
  EXPECT_EQ(run.output,
            R"({"message":"Could not listen for modifier shortcuts. Enable Input Monitoring for Tavik.","type":"error"})"
            "\n");
  EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Keywatch, TapRefused, testing::ValuesIn(kRefusalCases), testkit::CaseName());

class Listener : public testing::Test {
 protected:
  void SetUp() override {
    program_.emplace(testkit::Program::start(keywatch({}, base::Json::object())));
    ASSERT_EQ(program_->readLine(), R"({"type":"ready"})");
  }

  void inject(base::Json event) {
    event["cmd"] = "inject";
    program_->control().requestOk(std::move(event));
  }
  void flags(int key, std::uint64_t flags) { inject({{"type", "flagsChanged"}, {"key", key}, {"flags", flags}}); }
  void key(const char* type, int key, const char* characters = nullptr) {
    base::Json event{{"type", type}, {"key", key}};
    if (characters) event["unicode"] = characters;
    inject(std::move(event));
  }
  std::optional<std::string> next() { return program_->readLine(); }

  std::optional<testkit::Program> program_;
};

// Each step that changes the held set writes one line; the steps that change nothing write
// none, so the line after them is the next change's.
TEST_F(Listener, ReportsTheSortedHeldKeysWhenTheyChangeAndOnlyThen) {
  flags(55, 0x100000);
  EXPECT_EQ(next(), R"({"keys":["MetaLeft"],"type":"keys"})");
  key("keyDown", 0);
  EXPECT_EQ(next(), R"({"keys":["KeyCode:0","MetaLeft"],"type":"keys"})");
  key("keyDown", 0);  // auto-repeat
  flags(57, 0x10000);  // Caps Lock has no name
  key("keyUp", 0);
  EXPECT_EQ(next(), R"({"keys":["MetaLeft"],"type":"keys"})");
  flags(63, 0x800000);
  EXPECT_EQ(next(), R"({"keys":["Fn","MetaLeft"],"type":"keys"})");
  key("keyDown", 122, "\uF704");
  EXPECT_EQ(next(), R"({"keys":["Fn","Function:F1","MetaLeft"],"type":"keys"})");
  key("keyDown", 96);
  EXPECT_EQ(next(), R"({"keys":["Fn","Function:F1","Function:F5","MetaLeft"],"type":"keys"})");
  key("keyUp", 122);
  key("keyUp", 96);
  flags(63, 0);
  flags(55, 0);
  EXPECT_EQ(next(), R"({"keys":["Fn","Function:F5","MetaLeft"],"type":"keys"})");
  EXPECT_EQ(next(), R"({"keys":["Fn","MetaLeft"],"type":"keys"})");
  EXPECT_EQ(next(), R"({"keys":["MetaLeft"],"type":"keys"})");
  EXPECT_EQ(next(), R"({"keys":[],"type":"keys"})");

  // It only watches: every event went on to the applications.
  const auto created = program_->control().logOf("tap-created");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]["listenOnly"], true);
  EXPECT_EQ(created[0]["location"], "session");
  EXPECT_TRUE(program_->control().logOf("event-dropped").empty());
}

TEST_F(Listener, TracksTheLeftAndRightKeysOfAGroupSeparately) {
  flags(56, 0x20000);
  EXPECT_EQ(next(), R"({"keys":["ShiftLeft"],"type":"keys"})");
  flags(60, 0x20000);
  EXPECT_EQ(next(), R"({"keys":["ShiftLeft","ShiftRight"],"type":"keys"})");
  flags(56, 0x20000);
  EXPECT_EQ(next(), R"({"keys":["ShiftRight"],"type":"keys"})");
  flags(60, 0);
  EXPECT_EQ(next(), R"({"keys":[],"type":"keys"})");
}

TEST_F(Listener, KeepsListeningWhenItsInputCloses) {
  program_->closeStdin();
  program_->control().sync();
  flags(58, 0x80000);
  EXPECT_EQ(next(), R"({"keys":["AltLeft"],"type":"keys"})");
  EXPECT_FALSE(program_->wait(testkit::Timeout(0)));
}

}  // namespace
