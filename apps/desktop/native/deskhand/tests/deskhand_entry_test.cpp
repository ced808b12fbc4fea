// deskhand's own answers once its caller is authenticated: the two Accessibility queries and
// the trust gate in front of the modes that drive other applications.

#include <gtest/gtest.h>

#include "testkit/host_bundle.h"
#include "testkit/program.h"

namespace {

using testkit::ExitStatus;

class DeskhandEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::HostBundleLayout layout;
    layout.program = testkit::binaryPath("deskhand");
    bundle_.emplace(testkit::HostBundle::create(layout));
  }

  testkit::LaunchOptions launch(std::vector<std::string> args, bool trusted) const {
    return bundle_->launch(std::move(args), {},
                           base::Json{{"permissions", {{"grants", {{"accessibility", trusted}}}}}});
  }

  std::optional<testkit::HostBundle> bundle_;
};

TEST_F(DeskhandEntry, CheckAnswersTheTrustStateWithoutPrompting) {
  for (const bool trusted : {true, false}) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--check"},
                                                 {"--handoff", "--check"},
                                                 {"--request-permission", "--check"},
                                                 {"--window", "1", "2", "--check"}}) {
      testkit::Program p = testkit::Program::start(launch(args, trusted));
      p.closeStdin();
      EXPECT_EQ(p.readAllOutput(), trusted ? "ready\n" : "permission\n") << ::testing::PrintToString(args);
      EXPECT_EQ(p.wait(), ExitStatus::exited(0));
      EXPECT_TRUE(p.control().logOf("accessibility-prompt").empty()) << ::testing::PrintToString(args);
      EXPECT_EQ(p.readAllErrors(), "");
    }
  }
}

TEST_F(DeskhandEntry, RequestPermissionPromptsOnlyWhenNotTrusted) {
  for (const bool trusted : {true, false}) {
    testkit::Program p = testkit::Program::start(launch({"--request-permission"}, trusted));
    p.closeStdin();
    EXPECT_EQ(p.readAllOutput(), trusted ? "ready\n" : "permission\n");
    EXPECT_EQ(p.wait(), ExitStatus::exited(0));
    EXPECT_EQ(p.control().logOf("accessibility-prompt").size(), trusted ? 0u : 1u) << "trusted " << trusted;
  }
}

// Untrusted, every mode behind the gate answers "permission" and exits 2, before it reads
// anything or checks its own arguments.
TEST_F(DeskhandEntry, TheTrustGateRefusesTheModesBehindIt) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                               {"--unknown"},
                                               {"--handoff"},
                                               {"--privacy-input"},
                                               {"--away-guard"},
                                               {"--window", "1", "2"},
                                               {"--window", "0", "x"},
                                               {"--lock-screen", "extra"}}) {
    testkit::Program p = testkit::Program::start(launch(args, false));
    p.write("{\"op\":\"windows\"}\n");
    EXPECT_EQ(p.readAllOutput(), "permission\n") << ::testing::PrintToString(args);
    EXPECT_EQ(p.wait(), ExitStatus::exited(2)) << ::testing::PrintToString(args);
    EXPECT_EQ(p.readAllErrors(), "");
  }
}

TEST_F(DeskhandEntry, InvalidWindowArgumentsExitTwoSilentlyAfterTheGate) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--window", "0", "5"},
                                               {"--window", "5", "0"},
                                               {"--window", "5", "-3"},
                                               {"--window", "abc", "5"},
                                               {"--window", "5", " 5"}}) {
    const auto r = testkit::runToEnd(launch(args, true));
    EXPECT_EQ(r.output, "") << ::testing::PrintToString(args);
    EXPECT_EQ(r.status, ExitStatus::exited(2)) << ::testing::PrintToString(args);
  }
}

}  // namespace
