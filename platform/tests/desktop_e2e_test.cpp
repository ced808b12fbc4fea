// The simulated desktop seen from outside: a real probe process under a scenario, driven
// through its standard input and its control channel.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/json.h"
#include "testkit/build_paths.h"
#include "testkit/host_bundle.h"
#include "testkit/program.h"
#include "testkit/signing.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A probe process under `scenario`, with a state file in `dir`.
testkit::Program startProbe(const fs::path& dir, const base::Json& scenario) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("simdesk_probe");
  options.scenario = scenario;
  options.stateFile = (dir / "state.json").string();
  return testkit::Program::start(std::move(options));
}

class SimulatedDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("simdesk-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

const base::Json kVirtual = {{"clock", {{"virtual", true}}}};

TEST_F(SimulatedDesktop, AdvanceFiresTimersInOrderAndNothingMovesWithoutIt) {
  auto probe = startProbe(dir_, kVirtual);
  ASSERT_EQ(probe.readLine(), "ready");
  probe.writeLine("tick 1");
  probe.writeLine("after 2.5 x");
  ASSERT_EQ(probe.control().request({{"cmd", "sync"}})["ok"], true);
  EXPECT_EQ(probe.readLine(200ms), std::nullopt);

  auto reply = probe.control().request({{"cmd", "advance"}, {"seconds", 2}});
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["settled"], true);
  EXPECT_EQ(probe.readLine(), "tick 1");
  EXPECT_EQ(probe.readLine(), "tick 2");
  EXPECT_EQ(probe.readLine(100ms), std::nullopt);

  probe.control().request({{"cmd", "advance"}, {"seconds", 0.6}});
  EXPECT_EQ(probe.readLine(), "after 2.5 x");
  probe.writeLine("quit");
  EXPECT_EQ(probe.readLine(), "bye");
  EXPECT_EQ(probe.wait(), testkit::ExitStatus::exited(0));
}

TEST_F(SimulatedDesktop, AdvanceWhenWaitingMovesTheClockByExactlyOnePause) {
  auto probe = startProbe(dir_, kVirtual);
  ASSERT_EQ(probe.readLine(), "ready");
  probe.writeLine("sleep 5");
  // Sent at once: without waiting for the pause to begin, the clock could move before it.
  probe.control().requestOk({{"cmd", "advance"}, {"seconds", 4.999}, {"whenWaiting", true}});
  EXPECT_EQ(probe.readLine(testkit::Timeout(200)), std::nullopt);
  probe.control().advance(0.001);
  EXPECT_EQ(probe.readLine(), "slept");
}

TEST_F(SimulatedDesktop, AutoAdvanceLetsAnHourLongSleepEndAtOnce) {
  auto probe = startProbe(dir_, {{"clock", {{"virtual", true}, {"autoAdvance", true}}}});
  ASSERT_EQ(probe.readLine(), "ready");
  const auto start = std::chrono::steady_clock::now();
  probe.writeLine("sleep 3600");
  EXPECT_EQ(probe.readLine(), "slept");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  auto world = probe.control().request({{"cmd", "dump"}, {"facet", "clock"}})["world"];
  EXPECT_GE(world["clock"]["now"].get<double>(), 1767225600.0 + 3600.0);
}

TEST_F(SimulatedDesktop, SyncAnswersOnlyAfterInputHasBeenHandled) {
  auto probe = startProbe(dir_, base::Json::object());
  ASSERT_EQ(probe.readLine(), "ready");
  probe.writeLine("count 41");
  ASSERT_EQ(probe.control().request({{"cmd", "sync"}})["ok"], true);
  auto dump = probe.control().request({{"cmd", "dump"}, {"facet", "probe"}});
  EXPECT_EQ(dump["world"]["probe"]["counter"], 41);
}

TEST_F(SimulatedDesktop, DurableStateCarriesOverToTheNextProcess) {
  {
    auto first = startProbe(dir_, base::Json::object());
    ASSERT_EQ(first.readLine(), "ready");
    first.writeLine("count 7");
    EXPECT_EQ(first.readLine(), "counted");
    first.closeStdin();
    EXPECT_EQ(first.wait(), testkit::ExitStatus::exited(0));
  }
  auto second = startProbe(dir_, base::Json::object());
  ASSERT_EQ(second.readLine(), "ready");
  EXPECT_EQ(second.control().request({{"cmd", "dump"}, {"facet", "probe"}})["world"]["probe"]["counter"], 7);
  second.writeLine("show");
  EXPECT_EQ(second.readLine(), "counter 7");
}

// What a process that starts now reads of the grants, the lock and the probe's counter.
std::vector<std::string> worldAsTheNextProcessReadsIt(const fs::path& dir) {
  auto next = startProbe(dir, base::Json::object());
  EXPECT_EQ(next.readLine(), "ready");
  std::vector<std::string> lines;
  for (const char* ask : {"granted accessibility", "granted screenRecording", "granted inputMonitoring", "locked", "show"}) {
    next.writeLine(ask);
    lines.push_back(next.readLine().value_or("(nothing)"));
  }
  return lines;
}

TEST_F(SimulatedDesktop, LiveProcessesChangingDifferentSectionsKeepEachOthersChanges) {
  auto a = startProbe(dir_, base::Json::object());
  auto b = startProbe(dir_, base::Json::object());
  ASSERT_EQ(a.readLine(), "ready");
  ASSERT_EQ(b.readLine(), "ready");
  // Each process still holds the other's section as it was when it started.
  a.control().requestOk({{"cmd", "set"}, {"facet", "permissions"}, {"grants", {{"accessibility", false}}}});
  b.control().requestOk({{"cmd", "set"}, {"facet", "session"}, {"locked", true}});
  a.writeLine("count 5");
  ASSERT_EQ(a.readLine(), "counted");

  // Each live process answers with the other's latest change.
  a.writeLine("locked");
  EXPECT_EQ(a.readLine(), "locked yes");
  b.writeLine("granted accessibility");
  EXPECT_EQ(b.readLine(), "granted accessibility no");
  EXPECT_EQ(worldAsTheNextProcessReadsIt(dir_),
            (std::vector<std::string>{"granted accessibility no", "granted screenRecording yes",
                                      "granted inputMonitoring yes", "locked yes", "counter 5"}));
}

TEST_F(SimulatedDesktop, LiveProcessesChangingOneSectionInTurnKeepEachOthersChanges) {
  auto a = startProbe(dir_, base::Json::object());
  auto b = startProbe(dir_, base::Json::object());
  ASSERT_EQ(a.readLine(), "ready");
  ASSERT_EQ(b.readLine(), "ready");
  auto revoke = [](testkit::Program& p, const char* grant) {
    p.control().requestOk({{"cmd", "set"}, {"facet", "permissions"}, {"grants", {{grant, false}}}});
  };
  revoke(a, "accessibility");
  revoke(b, "screenRecording");
  revoke(a, "inputMonitoring");
  b.control().requestOk({{"cmd", "set"}, {"facet", "session"}, {"locked", true}});
  a.control().requestOk({{"cmd", "set"}, {"facet", "session"}, {"locked", false}});

  // A live process's dump shows the section as the file holds it now.
  EXPECT_EQ(b.control().dump("permissions")["grants"],
            (base::Json{{"accessibility", false}, {"screenRecording", false}, {"inputMonitoring", false}}));
  EXPECT_EQ(worldAsTheNextProcessReadsIt(dir_),
            (std::vector<std::string>{"granted accessibility no", "granted screenRecording no",
                                      "granted inputMonitoring no", "locked no", "counter 0"}));
}

TEST_F(SimulatedDesktop, SetGoesToTheNamedFacetAndItsLogReachesTheTest) {
  auto probe = startProbe(dir_, base::Json::object());
  ASSERT_EQ(probe.readLine(), "ready");
  auto reply = probe.control().request({{"cmd", "set"}, {"facet", "probe"}, {"counter", 3}});
  EXPECT_EQ(reply["ok"], true);
  ASSERT_EQ(probe.control().log().size(), 1u);
  EXPECT_EQ(probe.control().log()[0], (base::Json{{"log", "probe-counter"}, {"counter", 3}}));
  auto dump = probe.control().request({{"cmd", "dump"}});
  EXPECT_EQ(dump["world"]["probe"]["counter"], 3);
  EXPECT_EQ(dump["log"].size(), 1u);
}

// A short sound file: frames of MPEG-1 layer III at 128 kbit/s and 44.1 kHz that hold silence.
std::string writeSilence(const fs::path& dir) {
  const fs::path path = dir / "silence.mp3";
  std::string frame(417, '\0');
  frame.replace(0, 4, "\xFF\xFB\x90\x00", 4);
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < 8; ++i) out << frame;
  return path.string();
}

// The log and the sound facet's records of plays and beeps are kept for whoever can read them,
// the latest of them only, however long the process runs.
TEST_F(SimulatedDesktop, WhileTheChannelIsOpenTheLatestLogEntriesAndSoundRecordsAreKept) {
  auto probe = startProbe(dir_, base::Json::object());
  ASSERT_EQ(probe.readLine(), "ready");
  const std::string sound = writeSilence(dir_);
  probe.writeLine("play 1005 " + sound);
  ASSERT_EQ(probe.readLine(), "played");
  probe.writeLine("beep 1005");
  ASSERT_EQ(probe.readLine(), "beeped");
  probe.writeLine("log 10005");
  ASSERT_EQ(probe.readLine(), "made");

  const auto dump = probe.control().request({{"cmd", "dump"}});
  const auto& log = dump["log"];
  ASSERT_EQ(log.size(), 10000u);
  EXPECT_EQ(log.front(), (base::Json{{"log", "probe-log"}, {"n", 6}}));
  EXPECT_EQ(log.back(), (base::Json{{"log", "probe-log"}, {"n", 10005}}));
  const auto& plays = dump["world"]["sound"]["plays"];
  ASSERT_EQ(plays.size(), 1000u);
  EXPECT_EQ(plays.front()["id"], 6);
  EXPECT_EQ(plays.back()["id"], 1005);
  EXPECT_EQ(plays.back()["file"], sound);
  EXPECT_EQ(plays.back()["completed"], false) << "its end is recorded once older plays are gone";
  EXPECT_TRUE(plays.back()["end"].is_number());
  const auto& beeps = dump["world"]["sound"]["beeps"];
  ASSERT_EQ(beeps.size(), 1000u);
  EXPECT_EQ(beeps.back()["id"], 1005);
}

// A process that nobody can inspect any more, or ever could, keeps neither its log nor its
// sound records: it would only grow for as long as it runs.
TEST_F(SimulatedDesktop, NobodyLeftToReadTheLogKeepsNoneOfItNorAnySoundRecord) {
  const std::string sound = writeSilence(dir_);
  for (const bool channel : {false, true}) {
    SCOPED_TRACE(channel ? "the test closed its end of the control channel" : "no control channel");
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("simdesk_probe");
    options.controlChannel = channel;
    auto probe = testkit::Program::start(std::move(options));
    ASSERT_EQ(probe.readLine(), "ready");
    probe.writeLine("log 50");
    ASSERT_EQ(probe.readLine(), "made");
    probe.writeLine("readable");
    ASSERT_EQ(probe.readLine(), channel ? "readable yes" : "readable no");
    if (channel) {
      ASSERT_EQ(probe.control().request({{"cmd", "dump"}})["log"].size(), 50u);
      ASSERT_EQ(::shutdown(probe.control().fd(), SHUT_WR), 0);
      // The channel's end reaches the desktop on the channel's own thread.
      std::optional<std::string> readable;
      for (int i = 0; i < 500 && readable != "readable no"; ++i) {
        if (i > 0) std::this_thread::sleep_for(10ms);
        probe.writeLine("readable");
        readable = probe.readLine();
      }
      ASSERT_EQ(readable, "readable no");
    }
    probe.writeLine("play 20 " + sound);
    ASSERT_EQ(probe.readLine(), "played");
    probe.writeLine("beep 20");
    ASSERT_EQ(probe.readLine(), "beeped");
    probe.writeLine("log 50");
    ASSERT_EQ(probe.readLine(), "made");
    probe.writeLine("logged");
    EXPECT_EQ(probe.readLine(), "logged 0");
    probe.writeLine("sounds");
    EXPECT_EQ(probe.readLine(), "sounds 0 0");
  }
}

// Requests keep arriving while the process ends: none is answered by what the process has
// begun to tear down. A launch of System Settings brings it to the front, which asks every
// played process source whether the process runs.
TEST_F(SimulatedDesktop, RequestsArrivingWhileTheProcessEndsFindNothingTornDown) {
  auto probe = startProbe(dir_, base::Json::object());
  ASSERT_EQ(probe.readLine(), "ready");
  auto& control = probe.control();
  const int fd = control.fd();
  // Written without waiting for replies; a full channel is drained, never waited on.
  const auto push = [&](const base::Json& request) {
    const std::string text = request.dump() + "\n";
    std::size_t sent = 0;
    while (sent < text.size()) {
      const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        control.collect();
      } else {
        return false;  // the process has ended
      }
    }
    return true;
  };
  const base::Json launch = {{"cmd", "set"}, {"facet", "systemSettings"}, {"running", true}};
  const base::Json quit = {{"cmd", "set"}, {"facet", "systemSettings"}, {"running", false}};
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(push(launch) && push(quit));
  probe.writeLine("quit");
  std::optional<testkit::ExitStatus> status;
  for (int round = 0; !status && round < 1'000'000; ++round) {
    const bool open = push(launch) && push(quit);
    control.collect();
    status = probe.wait(testkit::Timeout(open ? 0 : 60'000));
  }
  EXPECT_EQ(status, testkit::ExitStatus::exited(0)) << probe.readAllErrors(testkit::Timeout(2000));
}

TEST_F(SimulatedDesktop, BadControlRequestsAreRefusedWithAReason) {
  auto probe = startProbe(dir_, base::Json::object());
  ASSERT_EQ(probe.readLine(), "ready");
  struct Case {
    base::Json request;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{{"cmd", "set"}, {"facet", "probe"}, {"counter", "x"}}, "counter must be an integer"},
      {{{"cmd", "set"}, {"facet", "nowhere"}}, "no such facet"},
      {{{"cmd", "set"}, {"counter", 3}}, "\"set\" must name its facet in \"facet\""},
      {{{"cmd", "set"}, {"facet", "clock"}}, "the facet does not take \"set\""},
      {{{"cmd", "bump"}, {"facet", "session"}}, "the facet does not take \"bump\""},
      {{{"cmd", "frobnicate"}}, "unknown command \"frobnicate\""},
      {{{"cmd", "advance"}, {"seconds", 1}}, "the clock is not virtual"},
      {{{"cmd", "advance"}, {"seconds", -1}}, "\"seconds\" must be a number >= 0"},
      {{{"nocmd", 1}}, "missing \"cmd\""},
  };
  for (const auto& c : cases) {
    auto reply = probe.control().request(c.request);
    EXPECT_EQ(reply["ok"], false) << c.request;
    EXPECT_EQ(reply["error"], c.error) << c.request;
  }
}

TEST_F(SimulatedDesktop, ACommandAFacetOwnsReachesItWithoutNamingIt) {
  auto probe = startProbe(dir_, base::Json::object());
  ASSERT_EQ(probe.readLine(), "ready");
  EXPECT_EQ(probe.control().requestOk({{"cmd", "bump"}})["counter"], 1);
  EXPECT_EQ(probe.control().requestOk({{"cmd", "bump"}, {"facet", "probe"}})["counter"], 2);
}

TEST(SimulatedDesktopStart, TwoFacetsClaimingOneCommandStopTheProcessWithOneLine) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("simdesk_clash");
  const auto run = testkit::runToEnd(std::move(options));
  EXPECT_EQ(run.status, testkit::ExitStatus::exited(70));
  EXPECT_EQ(run.errors, "simulated desktop: facets first and second both claim the control command \"poke\"\n");
}

TEST_F(SimulatedDesktop, TerminateSignalIsHandledOnTheMainQueue) {
  auto probe = startProbe(dir_, base::Json::object());
  ASSERT_EQ(probe.readLine(), "ready");
  probe.kill(SIGTERM);
  EXPECT_EQ(probe.readLine(), "terminated");
  EXPECT_EQ(probe.readLine(), "bye");
  EXPECT_EQ(probe.wait(), testkit::ExitStatus::exited(0));
}

TEST_F(SimulatedDesktop, ABrokenScenarioStopsTheProcessLoudly) {
  std::ofstream(dir_ / "broken.json") << "{not json";
  const std::string command = std::string("SIMDESK_SCENARIO=") + (dir_ / "broken.json").string() + " " +
                              testkit::buildBinDir() + "/simdesk_probe </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 70);
}

// A state file the desktop cannot trust stops the process in one line naming it, and stays as
// it was: a file that does not parse, and a link to a file of the user's own.
TEST_F(SimulatedDesktop, AStateFileItCannotTrustStopsTheProcessAndIsLeftAlone) {
  const fs::path other = dir_ / "notes.txt";
  std::ofstream(other) << "the user's notes\n";
  const std::string broken = R"({"pasteboard":{"changeCount":3})";
  struct Case {
    std::function<void(const fs::path&)> plant;
    std::string why;
  };
  const std::vector<Case> cases = {
      {[&](const fs::path& state) { std::ofstream(state) << broken; }, "is not a JSON object"},
      {[&](const fs::path& state) { fs::create_symlink(other, state); }, "is not a regular file"},
  };
  for (const auto& c : cases) {
    const fs::path state = dir_ / "state.json";
    fs::remove(state);
    c.plant(state);
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("simdesk_probe");
    options.stateFile = state.string();
    const auto run = testkit::runToEnd(std::move(options), "count 9\n");
    EXPECT_EQ(run.status, testkit::ExitStatus::exited(70));
    EXPECT_EQ(run.errors, "simulated desktop: the state file " + state.string() + " " + c.why + "\n");
    std::ifstream in(fs::is_symlink(state) ? other : state);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), fs::is_symlink(state) ? "the user's notes\n" : broken);
  }
}

struct BadSection {
  std::string facet;
  base::Json section;
  std::string reason;  // what the one line says after "<facet> scenario: ", field first
};

void PrintTo(const BadSection& c, std::ostream* out) { *out << c.facet << ": " << c.section.dump(); }

class ABadScenarioSection : public ::testing::TestWithParam<BadSection> {};

TEST_P(ABadScenarioSection, StopsTheProcessWithOneLineNamingTheFacetAndTheField) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("simdesk_probe");
  options.scenario = base::Json{{GetParam().facet, GetParam().section}};
  const auto run = testkit::runToEnd(std::move(options));
  EXPECT_EQ(run.status, testkit::ExitStatus::exited(70));
  EXPECT_EQ(run.output, "");
  const std::string line = "simulated desktop: " + GetParam().facet + " scenario: " + GetParam().reason;
  EXPECT_EQ(run.errors.substr(0, line.size()), line) << run.errors;
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_EQ(run.errors.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(
    EveryFacet, ABadScenarioSection,
    ::testing::Values(
        BadSection{"clock", {{"virtual", "yes"}}, "virtual: "},
        BadSection{"session", {{"lockShortcut", {{"delay", -1}}}}, "lockShortcut: "},
        BadSection{"session", 5, "expected an object"},
        BadSection{"permissions", {{"grants", {{"accessibility", "yes"}}}}, "grants: "},
        BadSection{"events", {{"pointer", base::Json::array({1})}}, "pointer: "},
        BadSection{"codeSigning", {{"signatures", 5}}, "signatures: "},
        BadSection{"keychain", {{"faults", base::Json::array({{{"op", "addPassword"}}})}}, "faults: status: missing"},
        BadSection{"screens", {{"screens", base::Json::array({{{"name", "x"}}})}}, "screens: [0]: frame: missing"},
        BadSection{"windows", {{"windows", base::Json::array({{{"number", 1}, {"ownerPid", 2}}})}}, "windows: [0]: bounds: missing"},
        BadSection{"applications", {{"running", base::Json::array({{{"pid", "x"}, {"name", "n"}}})}}, "running: [0]: pid: "},
        BadSection{"accessibility", {{"applications", 3}}, "applications: "},
        BadSection{"probe", {{"counter", "x"}}, "counter: "}),
    [](const ::testing::TestParamInfo<BadSection>& param) {
      return param.param.facet + std::to_string(param.index);
    });

// A keychain item trusts the program that made it as the system knows that program: by its
// signature when a certificate signs it, so the same program started from a new copy of its
// bundle still reads it; by its path when it is ad hoc. Each step is a process of its own on
// one shared keychain.
TEST_F(SimulatedDesktop, KeychainItemsFollowTheSigningIdentityOfTheirMaker) {
  base::Json signatures = base::Json::object();
  // The probe as the main executable of a bundle at `folder`, signed as `terms`.
  const auto bundle = [&](const std::string& folder, const testkit::SignatureTerms& terms) {
    const fs::path root = dir_ / folder / "Probe.app";
    const std::string executable = (root / "Contents/MacOS/Probe").string();
    const auto digest = testkit::copyExecutable(testkit::binaryPath("simdesk_probe"), executable);
    std::ofstream(root / "Contents/Info.plist") << testkit::infoPlist(terms.identifier, "Probe");
    signatures[executable] = testkit::signDigest(digest, terms);
    return executable;
  };
  const std::string original = bundle("first", testkit::SignatureTerms::team("com.qj.probe", "PROBE0TEAM"));
  const std::string moved = bundle("moved", testkit::SignatureTerms::team("com.qj.probe", "PROBE0TEAM"));
  const std::string otherIdentifier = bundle("other", testkit::SignatureTerms::team("com.qj.other", "PROBE0TEAM"));
  const std::string otherTeam = bundle("team", testkit::SignatureTerms::team("com.qj.probe", "OTHER0TEAM"));
  const std::string adhoc = bundle("adhoc", testkit::SignatureTerms::adhoc("com.qj.probe"));
  const std::string adhocMoved = bundle("adhoc-moved", testkit::SignatureTerms::adhoc("com.qj.probe"));
  const base::Json scenario{{"codeSigning", {{"signatures", signatures}}}};

  struct Step {
    const std::string& program;
    const char* command;
    const char* answer;
  };
  const Step steps[] = {
      {original, "keep signed s3cret", "kept success"},
      {original, "fetch signed", "fetched s3cret"},
      {moved, "fetch signed", "fetched s3cret"},
      {otherIdentifier, "fetch signed", "fetch authFailed"},
      {otherTeam, "fetch signed", "fetch authFailed"},
      {adhoc, "fetch signed", "fetch authFailed"},
      // Ad-hoc code has no identity to follow: its items stay with its path.
      {adhoc, "keep loose l00se", "kept success"},
      {adhoc, "fetch loose", "fetched l00se"},
      {adhocMoved, "fetch loose", "fetch authFailed"},
      {original, "fetch loose", "fetch authFailed"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.program + ": " + step.command);
    testkit::LaunchOptions options;
    options.program = step.program;
    options.scenario = scenario;
    options.stateFile = (dir_ / "state.json").string();
    auto probe = testkit::Program::start(std::move(options));
    ASSERT_EQ(probe.readLine(), "ready");
    probe.writeLine(step.command);
    EXPECT_EQ(probe.readLine(), step.answer);
    probe.closeStdin();
    EXPECT_EQ(probe.wait(), testkit::ExitStatus::exited(0));
  }
}

// The desktop draws with a library of its own, loaded from beside the platform library when a
// picture is first asked for. A process whose platform library was found in a folder without
// it (first on the search path, as a copied program would find one) says so when asked for a
// picture, writes no file, and goes on answering.
TEST_F(SimulatedDesktop, ASnapshotNeedsTheDrawingLibraryBesideThePlatformLibrary) {
  const fs::path platformLibrary = fs::path(testkit::buildBinDir()).parent_path() / "lib" / "libplatform.so";
  ASSERT_TRUE(fs::exists(platformLibrary));
  const fs::path alone = dir_ / "platform-alone";
  fs::create_directories(alone);
  fs::create_symlink(platformLibrary, alone / "libplatform.so");

  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> environment;
    bool draws;
  };
  const Case cases[] = {
      {"drawing library beside it", {}, true},
      {"platform library alone", {{"LD_LIBRARY_PATH", alone.string()}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("simdesk_probe");
    options.scenario = base::Json::object();
    options.environment = c.environment;
    auto probe = testkit::Program::start(std::move(options));
    ASSERT_EQ(probe.readLine(), "ready");
    const fs::path picture = dir_ / (std::string(c.name) + ".png");
    const auto reply = probe.control().request(
        {{"cmd", "snapshot"}, {"area", {{"x", 0}, {"y", 0}, {"width", 40}, {"height", 30}}}, {"path", picture.string()},
         {"scale", 1}});
    EXPECT_EQ(reply["ok"], c.draws) << reply.dump();
    EXPECT_EQ(fs::exists(picture), c.draws);
    if (!c.draws) {
      EXPECT_NE(reply.value("error", "").find("this process cannot draw"), std::string::npos) << reply.dump();
      EXPECT_NE(reply.value("error", "").find("libplatform_drawing.so"), std::string::npos) << reply.dump();
    }
    EXPECT_EQ(probe.control().request({{"cmd", "sync"}})["ok"], true);
  }
}

}  // namespace
