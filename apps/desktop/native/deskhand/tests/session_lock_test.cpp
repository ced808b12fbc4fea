// --lock-state reads the current session whoever owns it; --lock-screen locks the owned
// console session with Control-Command-Q and waits up to 3 seconds for the lock.

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/tests/input_stream_fixture.h"
#include "testkit/temp_dir.h"

namespace deskhand_test {
namespace {

using Events = std::vector<std::string>;
using testkit::ExitStatus;

base::Json keys(base::Json userId, base::Json onConsole, base::Json loginDone) {
  base::Json k = base::Json::object();
  if (!userId.is_null()) k["kCGSSessionUserIDKey"] = userId;
  if (!onConsole.is_null()) k["kCGSSessionOnConsoleKey"] = onConsole;
  if (!loginDone.is_null()) k["kCGSessionLoginDoneKey"] = loginDone;
  return k;
}
base::Json ownKeys() { return keys(::geteuid(), true, true); }

base::Json scenario(base::Json session, bool trusted, bool autoAdvance = true) {
  return {{"clock", {{"virtual", true}, {"autoAdvance", autoAdvance}}},
          {"permissions", {{"grants", {{"accessibility", trusted}}}}},
          {"session", std::move(session)}};
}

const Events kChord{"keyDown 59 0x40100", "keyDown 55 0x140100", "keyDown 12 0x140100",
                    "keyUp 12 0x140100",  "keyUp 55 0x40100",    "keyUp 59 0x100"};

class SessionLock : public InputStreamTest {
 protected:
  testkit::LaunchOptions launch(std::vector<std::string> args, base::Json scenarioJson) {
    auto options = bundle_->launch(std::move(args), {}, std::move(scenarioJson));
    options.stateFile = state_.file("state.json");
    return options;
  }
  testkit::TempDir state_{"lockstate"};
};

TEST_F(SessionLock, LockStateAnswersFromTheCurrentSessionWhoeverOwnsIt) {
  struct Case {
    const char* why;
    base::Json session;
    const char* word;
  };
  base::Json lockedKey = ownKeys();
  lockedKey["CGSSessionScreenIsLocked"] = true;
  base::Json lockedAsNumber = ownKeys();
  lockedAsNumber["CGSSessionScreenIsLocked"] = 1;
  base::Json othersLocked = keys(::geteuid() + 1, false, true);
  othersLocked["CGSSessionScreenIsLocked"] = true;
  for (const Case& c : {
           Case{"the default session", base::Json::object(), "unlocked"},
           Case{"locked", {{"locked", true}}, "locked"},
           Case{"the lock key in the dictionary", {{"keys", lockedKey}}, "locked"},
           Case{"the lock key not a boolean", {{"keys", lockedAsNumber}}, "unlocked"},
           Case{"another user's session off the console", {{"keys", othersLocked}}, "locked"},
           Case{"no session", {{"exists", false}}, "unavailable"},
           Case{"login not done", {{"keys", keys(::geteuid(), true, false)}}, "unavailable"},
           Case{"login key missing", {{"keys", keys(::geteuid(), true, nullptr)}}, "unavailable"},
           Case{"login key a string", {{"keys", keys(::geteuid(), true, "yes")}}, "unavailable"},
           Case{"not a dictionary", {{"keys", base::Json::array({1, 2})}}, "unavailable"},
       }) {
    // It needs no trust, and the option counts wherever it stands.
    const auto r = testkit::runToEnd(launch({"--unknown", "--lock-state"}, scenario(c.session, false)));
    EXPECT_EQ(r.output, std::string(c.word) + "\n") << c.why;
    EXPECT_EQ(r.status, ExitStatus::exited(0)) << c.why;
  }
}

TEST_F(SessionLock, LockScreenLocksWithTheChordOrExitsTwoSilently) {
  struct Case {
    const char* why;
    base::Json session;
    bool trusted;
    std::string output;
    ExitStatus status;
    Events posted;
  };
  const auto shortcut = [](bool enabled, double delay) {
    return base::Json{{"enabled", enabled}, {"delay", delay}};
  };
  for (const Case& c : {
           Case{"already locked, without trust", {{"locked", true}}, false, "locked\n", ExitStatus::exited(0), {}},
           Case{"locked by the chord", {{"lockShortcut", shortcut(true, 0.5)}}, true, "locked\n", ExitStatus::exited(0), kChord},
           Case{"locked just before the deadline", {{"lockShortcut", shortcut(true, 2.9)}}, true, "locked\n",
                ExitStatus::exited(0), kChord},
           Case{"locked just after the deadline", {{"lockShortcut", shortcut(true, 3.1)}}, true, "", ExitStatus::exited(2), kChord},
           Case{"the shortcut disabled", {{"lockShortcut", shortcut(false, 0)}}, true, "", ExitStatus::exited(2), kChord},
           Case{"no trust to press the chord", base::Json::object(), false, "", ExitStatus::exited(2), {}},
           Case{"not on the console", {{"keys", keys(::geteuid(), false, true)}}, true, "", ExitStatus::exited(2), {}},
           Case{"another user's session", {{"keys", keys(::geteuid() + 1, true, true)}}, true, "", ExitStatus::exited(2), {}},
           Case{"user id not a number", {{"keys", keys(std::to_string(::geteuid()), true, true)}}, true, "",
                ExitStatus::exited(2), {}},
           Case{"login not done", {{"keys", keys(::geteuid(), true, false)}}, true, "", ExitStatus::exited(2), {}},
           Case{"no session", {{"exists", false}}, true, "", ExitStatus::exited(2), {}},
       }) {
    testkit::Program p = testkit::Program::start(launch({"--lock-screen"}, scenario(c.session, c.trusted)));
    p.closeStdin();
    EXPECT_EQ(p.readAllOutput(), c.output) << c.why;
    EXPECT_EQ(p.wait(), c.status) << c.why;
    Events posted;
    for (const auto& e : p.control().logOf("event-posted")) posted.push_back(describe(e));
    EXPECT_EQ(posted, c.posted) << c.why;
    // What the session reports afterwards, to the next process: the lock is durable.
    if (!c.session.contains("exists") && !c.session.contains("keys")) {
      const bool lockedNow = c.output == "locked\n";
      EXPECT_EQ(testkit::runToEnd(launch({"--lock-state"}, scenario(c.session, c.trusted))).output,
                lockedNow ? "locked\n" : "unlocked\n")
          << c.why;
    }
    std::filesystem::remove(state_.file("state.json"));
  }
}

TEST_F(SessionLock, LockScreenGivesUpAtOnceWhenTheCallerGoesDuringTheWait) {
  base::Json session{{"lockShortcut", {{"enabled", false}}}};
  testkit::Program p = testkit::Program::start(launch({"--lock-screen"}, scenario(session, true, /*autoAdvance=*/false)));
  p.closeStdin();
  // Step the clock through the chord's key pauses, once the program has begun the chord: a
  // slow start must not use up the steps before there is anything to step through.
  ASSERT_TRUE(p.control().waitForLog("event-posted"));
  for (int i = 0; i < 100 && p.control().logOf("event-posted").size() < kChord.size(); ++i) p.control().advance(0.01);
  ASSERT_EQ(p.control().logOf("event-posted").size(), kChord.size());
  p.control().set("codeSigning", {{"signatures", {{hostExecutable(), nullptr}}}});
  try {
    p.control().request({{"cmd", "advance"}, {"seconds", 0.1}});
  } catch (const std::runtime_error&) {
  }
  // Long before the 3-second deadline, which the clock has not reached.
  EXPECT_EQ(p.wait(), ExitStatus::exited(2));
  EXPECT_EQ(p.readAllOutput(), "");
}

}  // namespace
}  // namespace deskhand_test
