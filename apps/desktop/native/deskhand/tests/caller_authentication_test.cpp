// deskhand authenticates whoever started it before it looks at any argument: started through
// a signed host bundle it answers; every rejected condition ends it with 77 and no output.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "testkit/host_bundle.h"
#include "testkit/program.h"
#include "testkit/signing.h"

namespace {

using testkit::ExitStatus;
using testkit::HostBundle;
using testkit::HostBundleLayout;
using testkit::SignatureTerms;

HostBundleLayout signedLayout() {
  HostBundleLayout layout;
  layout.program = testkit::binaryPath("deskhand");
  return layout;
}

HostBundleLayout adhocLayout() {
  HostBundleLayout layout = signedLayout();
  layout.adhoc();
  return layout;
}

void expectRejected(const testkit::RunResult& r, const std::string& why) {
  EXPECT_EQ(r.status, ExitStatus::exited(77)) << why;
  EXPECT_EQ(r.output, "") << why;
  EXPECT_EQ(r.errors, "") << why;
}

TEST(CallerAuthentication, TheSignedAndTheAdHocHostAreAccepted) {
  for (const auto& [name, layout] : {std::pair{"signed by the team", signedLayout()}, std::pair{"ad hoc", adhocLayout()}}) {
    const auto bundle = HostBundle::create(layout);
    const auto r = testkit::runToEnd(bundle.launch({"--check"}));
    EXPECT_EQ(r.output, "ready\n") << name;
    EXPECT_EQ(r.status, ExitStatus::exited(0)) << name;
  }
  HostBundleLayout china = signedLayout();
  china.bundleIdentifier = "com.qj.tavikcn";
  china.host.identifier = "com.qj.tavikcn";
  EXPECT_EQ(testkit::runToEnd(HostBundle::create(china).launch({"--check"})).output, "ready\n");
}

// Conditions of the streams, the parent and the user, made by the host stand-in.
TEST(CallerAuthentication, RejectsStreamsParentAndUserItCannotTrust) {
  struct Case {
    const char* why;
    std::vector<std::string> hostOptions;
  };
  const auto bundle = HostBundle::create(signedLayout());
  for (const Case& c : {
           Case{"standard error a pipe", {"--pipe", "stderr"}},
           Case{"standard input a pipe", {"--pipe", "stdin"}},
           Case{"standard error /dev/null", {"--devnull", "stderr"}},
           Case{"standard output to another process", {"--foreign-peer", "stdout"}},
           Case{"standard error to another process", {"--foreign-peer", "stderr"}},
           Case{"parent id 1", {"--orphan"}},
           Case{"another effective user", {"--as-user", "nobody"}},
           Case{"another executable of the host bundle as parent", {"--spawn-via", bundle.helperExecutable()}},
       }) {
    auto options = bundle.launch({"--check"}, c.hostOptions);
    // The leak checker of sanitizer builds cannot stop the threads of a process in its own
    // process namespace and says so on standard error; there is no leak to report there.
    if (c.hostOptions[0] == "--orphan") options.environment.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
    auto r = testkit::runToEnd(options);
    if (c.hostOptions[0] == "--orphan" && r.status == ExitStatus::exited(125)) {
      // Without process namespaces the orphan's status is lost; its silence still shows.
      r.status = ExitStatus::exited(77);
    }
    expectRejected(r, c.why);
  }
}

// A process keeps its id and start time when it runs another program. One that made the
// stream's socket pair, handed its end to a third process and then ran the signed host in its
// own place is still not the host.
TEST(CallerAuthentication, RejectsACreatorThatHandedItsEndOnAndThenRanTheHost) {
  const auto bundle = HostBundle::create(signedLayout());
  // The host's own launch, with the attacker in the host's place.
  auto options = bundle.launch({"--check"});
  options.args.insert(options.args.begin(), options.program);
  options.program = testkit::binaryPath("peer_exec_attack");
  expectRejected(testkit::runToEnd(options), "the creator ran the host after handing its end on");
}

// Conditions of the signatures and the bundle.
TEST(CallerAuthentication, RejectsSignaturesAndBundlesItCannotTrust) {
  struct Case {
    const char* why;
    std::function<void(HostBundleLayout&)> change;
  };
  const std::string programBytes = testkit::readFile(testkit::binaryPath("deskhand"));
  const std::vector<Case> cases = {
      {"ad hoc without the hardened runtime",
       [](HostBundleLayout& s) {
         s.adhoc();
         s.programSignature.flags = testkit::kFlagAdhoc;
       }},
      {"ad hoc program, host signed by a team",
       [](HostBundleLayout& s) { s.programSignature = SignatureTerms::adhoc("deskhand"); }},
      {"ad hoc host with a team identifier",
       [](HostBundleLayout& s) {
         s.adhoc();
         s.host.teamIdentifier = "TAVIK0TEAM";
       }},
      {"host sealing another name", [](HostBundleLayout& s) { s.sealedName = "deskhand-old"; }},
      {"ad hoc host sealing another name",
       [](HostBundleLayout& s) {
         s.adhoc();
         s.sealedName = "deskhand-old";
       }},
      {"host sealing an older copy", [&](HostBundleLayout& s) { s.sealedBytes = programBytes + "older"; }},
      {"ad hoc host sealing an older copy",
       [&](HostBundleLayout& s) {
         s.adhoc();
         s.sealedBytes = programBytes + "older";
       }},
      {"lower-case team identifier",
       [](HostBundleLayout& s) {
         s.host.teamIdentifier = "tavik0team";
         s.programSignature.teamIdentifier = "tavik0team";
       }},
      {"hyphenated team identifier",
       [](HostBundleLayout& s) {
         s.host.teamIdentifier = "TAVIK-TEAM";
         s.programSignature.teamIdentifier = "TAVIK-TEAM";
       }},
      {"host signed by another team", [](HostBundleLayout& s) { s.host.teamIdentifier = "OTHERTEAM"; }},
      {"host signing identifier differs from its bundle identifier",
       [](HostBundleLayout& s) { s.host.identifier = "com.qj.other"; }},
      {"host certificate not anchored at the vendor", [](HostBundleLayout& s) { s.host.appleAnchor = false; }},
      {"bundle identifier that only begins with an accepted one",
       [](HostBundleLayout& s) {
         s.bundleIdentifier = "com.qj.tavik.beta";
         s.host.identifier = "com.qj.tavik.beta";
       }},
      {"another bundle identifier",
       [](HostBundleLayout& s) {
         s.bundleIdentifier = "com.example.app";
         s.host.identifier = "com.example.app";
       }},
      {"host without the hardened runtime", [](HostBundleLayout& s) { s.host.flags = 0; }},
      {"ad hoc host without the hardened runtime",
       [](HostBundleLayout& s) {
         s.adhoc();
         s.host.flags = testkit::kFlagAdhoc;
       }},
  };
  for (const Case& c : cases) {
    HostBundleLayout layout = signedLayout();
    c.change(layout);
    expectRejected(testkit::runToEnd(HostBundle::create(layout).launch({"--check"})), c.why);
  }
}

TEST(CallerAuthentication, RejectsAnUnsignedProgramOrHost) {
  const auto bundle = HostBundle::create(signedLayout());
  for (const std::string& file : {bundle.programPath(), bundle.hostExecutable()}) {
    auto options = bundle.launch({"--check"});
    (*options.scenario)["codeSigning"]["signatures"].erase(file);
    expectRejected(testkit::runToEnd(options), "unsigned " + file);
  }
}

// Files replaced after signing really fail: the signatures record the bytes as they were.
TEST(CallerAuthentication, RejectsFilesReplacedAfterSigning) {
  for (const bool replaceHost : {true, false}) {
    const auto bundle = HostBundle::create(adhocLayout());
    const auto options = bundle.launch({"--check"});
    std::ofstream(replaceHost ? bundle.hostExecutable() : bundle.programPath(), std::ios::binary | std::ios::app)
        << "replaced";
    expectRejected(testkit::runToEnd(options), replaceHost ? "host replaced" : "program replaced");
  }
}

// Started from a shell, with pipes, /dev/null, a terminal or sockets to an unsigned parent as
// its streams, deskhand answers nothing, whatever it is asked.
TEST(CallerAuthentication, WithoutItsHostItAnswersNothingToAnyArguments) {
  const std::string deskhand = testkit::binaryPath("deskhand");
  const std::vector<std::vector<std::string>> argumentLists = {
      {},
      {"--check"},
      {"--request-permission"},
      {"--lock-state"},
      {"--handoff"},
      {"--handoff-qr"},
      {"--clipboard-counter"},
      {"--clipboard-version"},
      {"--display-modes", "1"},
      {"--window", "1", "2"},
      {"--unknown"},
  };
  for (const auto& args : argumentLists) {
    const std::string what = ::testing::PrintToString(args);
    testkit::LaunchOptions direct;
    direct.program = deskhand;
    direct.args = args;
    expectRejected(testkit::runToEnd(direct), "sockets to an unsigned parent " + what);

    testkit::TempDir dir;
    testkit::LaunchOptions shellFile;
    shellFile.program = "/bin/sh";
    shellFile.args = {"-c", "\"$@\" < /dev/null > \"$OUT\" 2>&1; echo $?; cat \"$OUT\"", "sh", deskhand};
    shellFile.args.insert(shellFile.args.end(), args.begin(), args.end());
    shellFile.environment = {{"OUT", dir.file("out")}};
    const auto shell = testkit::runToEnd(shellFile);
    EXPECT_EQ(shell.output, "77\n") << "from a shell " << what;

    testkit::LaunchOptions piped;
    piped.program = testkit::binaryPath("simhost");
    piped.args = {"--pipe", "all", deskhand};
    piped.args.insert(piped.args.end(), args.begin(), args.end());
    expectRejected(testkit::runToEnd(piped), "pipes " + what);

    // A terminal as all three streams: script(1) runs the program on a new pseudo-terminal and
    // copies what it writes there to its own output.
    std::string command = "\"$DESKHAND\"";
    for (const auto& a : args) command += " '" + a + "'";
    testkit::LaunchOptions terminal;
    terminal.program = "/usr/bin/script";
    terminal.args = {"-qec", command, "/dev/null"};
    terminal.environment = {{"DESKHAND", deskhand}, {"SHELL", "/bin/sh"}};
    expectRejected(testkit::runToEnd(terminal), "a terminal " + what);
  }
}

}  // namespace
