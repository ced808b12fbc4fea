// authenticate() and code() end to end: a probe program placed in a signed host bundle under a
// program's name and started by the bundle's host, as deskhand and keyward are.

#include <gtest/gtest.h>

#include <functional>

#include "testkit/host_bundle.h"
#include "testkit/program.h"
#include "testkit/signing.h"

namespace {

using testkit::ExitStatus;
using testkit::HostBundleLayout;
using testkit::SignatureTerms;

HostBundleLayout probeLayout(const std::string& name) {
  HostBundleLayout layout;
  layout.program = testkit::binaryPath("caller_probe");
  layout.programName = name;
  layout.programSignature = SignatureTerms::team(name, testkit::kHostTeam);
  return layout;
}

struct Case {
  std::string name;
  std::string resourceName;
  bool allowAdhoc;
  bool adhoc;
  bool accepted;
};

TEST(Authenticate, AdHocOnlyForDeskhandWhenAllowed) {
  for (const Case& c : {
           Case{"keyward signed by the team", "keyward", false, false, true},
           Case{"keyward signed ad hoc", "keyward", false, true, false},
           Case{"keyward signed ad hoc, even when ad hoc is allowed", "keyward", true, true, false},
           Case{"deskhand ad hoc without the allowance", "deskhand", false, true, false},
           Case{"deskhand ad hoc with the allowance", "deskhand", true, true, true},
           Case{"deskhand signed by the team", "deskhand", true, false, true},
       }) {
    HostBundleLayout layout = probeLayout(c.resourceName);
    if (c.adhoc) layout.adhoc();
    const auto bundle = testkit::HostBundle::create(layout);
    const auto result = testkit::runToEnd(bundle.launch({c.resourceName, c.allowAdhoc ? "1" : "0"}));
    if (c.accepted) {
      EXPECT_EQ(result.status, ExitStatus::exited(0)) << c.name;
      EXPECT_TRUE(result.output.starts_with("authenticated ")) << c.name << ": " << result.output;
    } else {
      EXPECT_EQ(result.status, ExitStatus::exited(77)) << c.name;
      EXPECT_EQ(result.output, "") << c.name;
    }
    EXPECT_EQ(result.errors, "") << c.name;
  }
}

// code() re-checks the parent against the requirement fixed at start: a host whose signature
// changes while the program runs is no longer its caller.
TEST(Authenticate, CodeRechecksTheParentAgainstTheRequirement) {
  const auto bundle = testkit::HostBundle::create(probeLayout("keyward"));
  testkit::Program probe = testkit::Program::start(bundle.launch({"keyward", "0"}));
  const auto greeting = probe.readLine();
  ASSERT_TRUE(greeting && greeting->starts_with("authenticated ")) << greeting.value_or("(nothing)");
  probe.writeLine("code");
  EXPECT_EQ(probe.readLine(), "present");

  SignatureTerms otherTeam = SignatureTerms::team("com.qj.tavik", "OTHERTEAM");
  const base::Json reply = probe.control().set(
      "codeSigning",
      {{"signatures", {{bundle.hostExecutable(), testkit::signFile(bundle.hostExecutable(), otherTeam)}}}});
  ASSERT_EQ(reply.value("ok", false), true) << reply.dump();
  probe.writeLine("code");
  EXPECT_EQ(probe.readLine(), "absent");
  probe.closeStdin();
  EXPECT_EQ(probe.wait(), ExitStatus::exited(0));
}

}  // namespace
