// simhost makes each condition for real: what the started program sees of its streams, its
// parent and its user is read back from the program itself.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

#include "testkit/host_bundle.h"
#include "testkit/program.h"
#include "testkit/signing.h"
#include "testkit/temp_dir.h"

namespace testkit {
namespace {

struct Seen {
  base::Json report;
  pid_t simhost = 0;
  ExitStatus status;
};

Seen runReport(std::vector<std::string> hostOptions, const TempDir& dir,
               const std::string& reporter = binaryPath("stream_report")) {
  // Writable by everyone: one of the runs is as another user.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  const std::string reportFile = dir.file("report.json");
  std::filesystem::remove(reportFile);
  LaunchOptions options;
  options.program = binaryPath("simhost");
  options.args = std::move(hostOptions);
  options.args.push_back(reporter);
  options.args.push_back(reportFile);
  Program p = Program::start(options);
  Seen seen;
  seen.simhost = p.pid();
  p.closeStdin();
  p.readAllOutput();
  seen.status = p.wait().value_or(ExitStatus{});
  // Where no process namespace can be had, an orphaned program outlives simhost: give its
  // report a moment to arrive.
  for (int i = 0; i < 1000 && seen.report.is_null(); ++i) {
    if (std::filesystem::exists(reportFile)) {
      seen.report = base::parseJsonObject(readFile(reportFile)).value_or(base::Json());
    }
    if (seen.report.is_null()) ::usleep(10'000);
  }
  return seen;
}

TEST(Simhost, GivesTheProgramSocketsToItselfAsParent) {
  TempDir dir;
  const Seen s = runReport({}, dir);
  ASSERT_EQ(s.status, ExitStatus::exited(0));
  EXPECT_EQ(s.report["parent"], s.simhost);
  for (const char* stream : {"stdin", "stdout", "stderr"}) {
    EXPECT_EQ(s.report[stream]["kind"], "socket") << stream;
    EXPECT_EQ(s.report[stream]["peerPid"], s.simhost) << stream;
  }
  EXPECT_EQ(s.report["control"], "3");
}

TEST(Simhost, MakesEachRejectedConditionForReal) {
  TempDir dir;
  const Seen pipes = runReport({"--pipe", "stderr"}, dir);
  EXPECT_EQ(pipes.report["stderr"]["kind"], "pipe");
  EXPECT_EQ(pipes.report["stdout"]["kind"], "socket");

  const Seen all = runReport({"--pipe", "all"}, dir);
  for (const char* stream : {"stdin", "stdout", "stderr"}) EXPECT_EQ(all.report[stream]["kind"], "pipe");

  const Seen null = runReport({"--devnull", "stdin"}, dir);
  EXPECT_EQ(null.report["stdin"]["kind"], "device");

  const Seen foreign = runReport({"--foreign-peer", "stdout"}, dir);
  EXPECT_EQ(foreign.report["stdout"]["kind"], "socket");
  EXPECT_NE(foreign.report["stdout"]["peerPid"], foreign.simhost);
  EXPECT_NE(foreign.report["stdout"]["peerPid"], 0);
  EXPECT_EQ(foreign.report["stdin"]["peerPid"], foreign.simhost);

  const Seen orphan = runReport({"--orphan"}, dir);
  EXPECT_EQ(orphan.report["parent"], 1);
  EXPECT_EQ(orphan.status, ExitStatus::exited(0)) << "the orphan's status is passed on";

  // Another user may not reach the build folder (a checkout under a private folder), so that
  // run starts a copy inside the test's own, world-readable folder.
  const std::string reporter = dir.file("stream_report");
  copyExecutable(binaryPath("stream_report"), reporter);
  const Seen nobody = runReport({"--as-user", "nobody"}, dir, reporter);
  EXPECT_EQ(nobody.report["euid"], 65534);
  EXPECT_EQ(nobody.report["stdin"]["peerUid"], ::geteuid());
}

TEST(Simhost, SpawnsThroughAnotherExecutable) {
  TempDir dir;
  const std::string via = dir.file("Tavik Helper");
  copyExecutable(binaryPath("simhost"), via);
  const Seen s = runReport({"--spawn-via", via}, dir);
  ASSERT_EQ(s.status, ExitStatus::exited(0));
  EXPECT_NE(s.report["parent"], s.simhost);
  EXPECT_EQ(s.report["parentExe"], via);
  EXPECT_EQ(s.report["stdin"]["peerPid"], s.report["parent"]);
}

// A program finds its resources where the host application ships them: the resource bundles
// that lie beside it when it is built lie beside it in the host's bundle too.
TEST(Simhost, AHostBundleShipsTheProgramsResourceBundlesBesideIt) {
  TempDir dir;
  const std::string program = dir.file("built/reader");
  copyExecutable("/bin/sh", program);
  dir.write("built/Labels_Labels.bundle/labels.json", "{\"en\":{}}\n");
  dir.write("built/notes.txt", "not a resource bundle\n");
  LaunchOptions options;
  options.program = binaryPath("simhost");
  options.args = {"--host-bundle", program, "-c",
                  "here=$(dirname \"$(readlink /proc/$$/exe)\"); ls \"$here\"; cat \"$here/Labels_Labels.bundle/labels.json\""};
  Program p = Program::start(options);
  p.closeStdin();
  EXPECT_EQ(p.readAllOutput(), "Labels_Labels.bundle\nreader\n{\"en\":{}}\n");
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
}

TEST(Simhost, RelaysInputOutputAndTheExitStatus) {
  LaunchOptions options;
  options.program = binaryPath("simhost");
  options.args = {"/bin/sh", "-c", "read a; echo \"out $a\"; echo \"err $a\" >&2; cat; exit 9"};
  Program p = Program::start(options);
  p.writeLine("one");
  EXPECT_EQ(p.readLine(), "out one");
  p.write("rest");
  p.closeStdin();
  EXPECT_EQ(p.readAllOutput(), "rest");
  EXPECT_EQ(p.readAllErrors(), "err one\n");
  EXPECT_EQ(p.wait(), ExitStatus::exited(9));
}

TEST(Simhost, StartedWithInputClosedGivesTheProgramAnEndedInput) {
  LaunchOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "exec \"$0\" \"$@\" <&-", binaryPath("simhost"), "/bin/sh", "-c", "cat; echo ended; exit 3"};
  Program p = Program::start(options);
  EXPECT_EQ(p.readAllOutput(Timeout(10000)), "ended\n");
  EXPECT_EQ(p.wait(Timeout(10000)), ExitStatus::exited(3));
}

TEST(Simhost, PassesTerminationOnAndReportsTheSignal) {
  LaunchOptions options;
  options.program = binaryPath("simhost");
  options.args = {"/bin/sh", "-c", "echo started; exec sleep 30"};
  Program p = Program::start(options);
  ASSERT_EQ(p.readLine(), "started");
  p.kill(SIGTERM);
  EXPECT_EQ(p.wait(), ExitStatus::exited(128 + SIGTERM));
}

TEST(Simhost, RefusesAMalformedCommandLine) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"--pipe", "stdmiddle", "/bin/true"}, {"--bogus", "/bin/true"}, {"--as-user"}}) {
    LaunchOptions options;
    options.program = binaryPath("simhost");
    options.args = args;
    const RunResult r = runToEnd(options);
    EXPECT_EQ(r.status, ExitStatus::exited(125));
    EXPECT_NE(r.errors.find("usage: simhost"), std::string::npos);
  }
}

}  // namespace
}  // namespace testkit
