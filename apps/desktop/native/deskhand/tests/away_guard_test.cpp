// `deskhand --away-guard` end to end: physical input is swallowed while the viewer's passes;
// each of the guard's reasons locks the session through the lock chord and is told once; a
// release ends it without a lock.

#include <csignal>
#include <functional>
#include <limits>
#include <string>

#include "apps/desktop/native/deskhand/away_gate.h"
#include "apps/desktop/native/deskhand/tests/gate_fixture.h"

namespace deskhand_test {
namespace {

using testkit::ExitStatus;

class AwayGuard : public GateTest {
 protected:
  testkit::Program startGuard(base::Json scenario = virtualClock()) { return start({"--away-guard"}, std::move(scenario)); }

  // Read from the log, which outlives the program.
  static bool sessionLocked(testkit::Program& p) { return !p.control().logOf("session-locked").empty(); }
};

TEST_F(AwayGuard, EachReasonIsWrittenOnceAndLocksTheSession) {
  struct Case {
    const char* reason;
    std::function<void(AwayGuard&, testkit::Program&)> trigger;
  };
  for (const Case& c : {
           Case{"requested", [](AwayGuard&, testkit::Program& p) { p.writeLine("lock"); }},
           Case{"command", [](AwayGuard&, testkit::Program& p) { p.writeLine("unlock"); }},
           Case{"main-closed", [](AwayGuard&, testkit::Program& p) { p.closeStdin(); }},
           Case{"heartbeat",
                [](AwayGuard&, testkit::Program& p) {
                  p.control().advance(5.0);
                  advanceThroughTheEnd(p, 1.0);
                }},
           Case{"main-gone",
                [](AwayGuard& t, testkit::Program& p) {
                  t.makeTheCallerGo(p);
                  advanceThroughTheEnd(p, 1.0);
                }},
           Case{"terminated", [](AwayGuard&, testkit::Program& p) { p.kill(SIGTERM); }},
           Case{"tap-disabled",
                [](AwayGuard&, testkit::Program& p) {
                  requestThroughTheEnd(p, {{"cmd", "disableTaps"}, {"reason", "userInput"}});
                }},
           Case{"scroll",
                [](AwayGuard&, testkit::Program& p) {
                  // Summed within one second, both axes counting.
                  EXPECT_FALSE(inject(p, scroll(-15)));
                  injectThroughTheEnd(p, scroll(0, 15));
                }},
           Case{"modifier", [](AwayGuard&, testkit::Program& p) { injectThroughTheEnd(p, flagsChanged(56, kShift)); }},
           Case{"key", [](AwayGuard&, testkit::Program& p) { injectThroughTheEnd(p, keyDown(0)); }},
           Case{"click", [](AwayGuard&, testkit::Program& p) { injectThroughTheEnd(p, mouse("otherMouseDown", 2)); }},
       }) {
    testkit::Program p = startGuard();
    c.trigger(*this, p);
    EXPECT_EQ(p.readLine(), std::string("reason ") + c.reason);
    EXPECT_EQ(p.readLine(), "locked") << c.reason;
    EXPECT_TRUE(p.outputEnds()) << c.reason;
    EXPECT_EQ(p.wait(), ExitStatus::exited(0)) << c.reason;
    EXPECT_TRUE(sessionLocked(p)) << c.reason;
    EXPECT_EQ(p.control().logOf("lock-shortcut").size(), 1u) << c.reason;
    // Physical input that shows presence is swallowed too.
    EXPECT_EQ(p.control().logOf("event-dropped").size(), p.control().logOf("event-injected").size()) << c.reason;
  }
}

TEST_F(AwayGuard, PhysicalInputIsSwallowedWithoutLockingUntilItShowsPresence) {
  testkit::Program p = startGuard();
  for (const base::Json& event : {mouse("mouseMoved"), mouse("leftMouseDragged"), keyUp(4), mouse("leftMouseUp"),
                                  mouse("rightMouseUp", 1), flagsChanged(57, kCapsLock), flagsChanged(56, 0),
                                  scroll(29)}) {
    EXPECT_FALSE(inject(p, event)) << event;
  }
  // A second burst after the window has closed starts a window of its own.
  p.control().advance(1.5);
  EXPECT_FALSE(inject(p, scroll(20)));
  p.control().advance(1.5);
  EXPECT_FALSE(inject(p, scroll(20)));
  // The viewer's input passes and is no presence.
  for (const base::Json& event : {keyDown(0), keyUp(0), mouse("leftMouseDown"), mouse("leftMouseUp"), scroll(100)}) {
    EXPECT_TRUE(inject(p, postedByAProcess(event))) << event;
  }
  p.writeLine("ping");
  p.writeLine("release");
  EXPECT_EQ(p.readAllOutput(), "released\n");
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
  EXPECT_FALSE(sessionLocked(p));
}

TEST_F(AwayGuard, OnlyTheFirstOfTwoTriggersCounts) {
  // A clock that stands still holds the lock attempt in its first pause, so the second
  // trigger comes while the guard is ending.
  testkit::Program p = startGuard({{"clock", {{"virtual", true}, {"autoAdvance", false}}}});
  EXPECT_FALSE(inject(p, keyDown(0)));
  p.closeStdin();
  EXPECT_FALSE(inject(p, mouse("leftMouseDown")));
  p.control().sync();
  advanceThroughTheEnd(p, 1.0);
  EXPECT_EQ(p.readAllOutput(), "reason key\nlocked\n");
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
}

TEST_F(AwayGuard, ALockOfALockedSessionPressesNothing) {
  base::Json scenario = virtualClock();
  scenario["session"] = {{"locked", true}};
  testkit::Program p = startGuard(scenario);
  p.writeLine("lock");
  EXPECT_EQ(p.readAllOutput(), "reason requested\nlocked\n");
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
  EXPECT_TRUE(p.control().logOf("event-posted").empty());
}

TEST_F(AwayGuard, ALockThatFailsEndsWithLockFailedAndThree) {
  struct Case {
    const char* why;
    base::Json session;
    bool trustWithdrawn;
  };
  for (const Case& c : {Case{"no trust", base::Json::object(), true},
                        Case{"the shortcut does nothing", {{"lockShortcut", {{"enabled", false}}}}, false}}) {
    base::Json scenario = virtualClock();
    scenario["session"] = c.session;
    testkit::Program p = startGuard(scenario);
    // The trust gate comes before the mode, so trust goes once the guard is running.
    if (c.trustWithdrawn) p.control().set("permissions", {{"grants", {{"accessibility", false}}}});
    p.writeLine("lock");
    EXPECT_EQ(p.readAllOutput(), "reason requested\nlock-failed\n") << c.why;
    EXPECT_EQ(p.wait(), ExitStatus::exited(3)) << c.why;
    EXPECT_FALSE(sessionLocked(p)) << c.why;
  }
}

TEST(AwayInputGate, PresenceIsAPressAModifierHeldOrEnoughScrollingWithinOneSecond) {
  namespace ev = platform::events;
  struct Case {
    const char* event;
    ev::EventType type;
    ev::EventFlags flags;
    double scroll;
    double now;
    bool presence;
  };
  deskhand::AwayInputGate gate;
  for (const Case& c : {
           Case{"key down", ev::EventType::keyDown, 0, 0, 0, true},
           Case{"right button down", ev::EventType::rightMouseDown, 0, 0, 0, true},
           Case{"key up", ev::EventType::keyUp, 0, 0, 0, false},
           Case{"move", ev::EventType::mouseMoved, 0, 0, 0, false},
           Case{"Option down", ev::EventType::flagsChanged, 0x80000, 0, 0, true},
           Case{"Shift up while Command stays", ev::EventType::flagsChanged, 0x100000, 0, 0, true},
           Case{"last modifier up", ev::EventType::flagsChanged, 0x100, 0, 0, false},
           Case{"Caps Lock", ev::EventType::flagsChanged, 0x10000, 0, 0, false},
           Case{"Fn", ev::EventType::flagsChanged, 0x800000, 0, 0, false},
           Case{"first scroll", ev::EventType::scrollWheel, 0, 20, 10.0, false},
           Case{"within its second", ev::EventType::scrollWheel, 0, -9, 10.9, false},
           // The window counts from its first scroll, not from the last.
           Case{"after the window", ev::EventType::scrollWheel, 0, 10, 11.1, false},
           Case{"reaching 30 in the new window", ev::EventType::scrollWheel, 0, 20, 12.0, true},
       }) {
    EXPECT_EQ(gate.isPresence(c.type, c.flags, c.scroll, c.now), c.presence) << c.event;
  }
}

}  // namespace
}  // namespace deskhand_test
