// `deskhand --privacy-input` end to end: local input injected as the hardware sends it is let
// through, held back and announced, or handed to the local person, as the host decides;
// everything that ends the gate ends it with its status.

#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/privacy_gate.h"
#include "apps/desktop/native/deskhand/tests/gate_fixture.h"

namespace deskhand_test {
namespace {

using testkit::ExitStatus;
using Phase = deskhand::PrivacyInputGate::Phase;

class PrivacyInput : public GateTest {
 protected:
  testkit::Program startGate() { return start({"--privacy-input"}); }
};

TEST_F(PrivacyInput, LocalInputIsHeldBackAndAnnouncedOnceUntilTheHostDecides) {
  testkit::Program p = startGate();
  // Idle: moving the mouse, releasing keys and buttons pass.
  EXPECT_TRUE(inject(p, mouse("mouseMoved")));
  EXPECT_TRUE(inject(p, keyUp(3)));
  EXPECT_TRUE(inject(p, mouse("leftMouseUp")));
  // The first key press is swallowed with its release, and announced once.
  EXPECT_FALSE(inject(p, keyDown(0)));
  EXPECT_EQ(p.readLine(), "local-input");
  EXPECT_FALSE(inject(p, keyUp(0)));
  EXPECT_FALSE(inject(p, keyDown(1)));
  EXPECT_FALSE(inject(p, mouse("mouseMoved")));
  // The viewer's input still passes while the host decides.
  EXPECT_TRUE(inject(p, postedByAProcess(keyDown(2))));
  p.writeLine("confirm");
  EXPECT_EQ(p.readLine(), "confirmed") << "a second announcement came first";
  // Confirmed: local input passes but scrolling; the viewer's is swallowed; the key pressed
  // while held back stays swallowed to its release.
  EXPECT_TRUE(inject(p, keyDown(5)));
  EXPECT_TRUE(inject(p, mouse("leftMouseDown")));
  EXPECT_FALSE(inject(p, scroll(10)));
  EXPECT_FALSE(inject(p, keyUp(1)));
  EXPECT_FALSE(inject(p, postedByAProcess(mouse("mouseMoved"))));
  EXPECT_FALSE(inject(p, postedByAProcess(scroll(4))));
  // Resumed: the application that was in front at "confirm" is brought back.
  p.control().set("applications", {{"frontmost", 503}});
  p.writeLine("resume");
  EXPECT_EQ(p.readLine(), "ready");
  const auto activations = p.control().logOf("activation-requested");
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0]["pid"], 502);
  EXPECT_TRUE(inject(p, postedByAProcess(mouse("mouseMoved"))));
  // A modifier press while idle is local input too; its release is held back with it.
  EXPECT_FALSE(inject(p, flagsChanged(56, kShift)));
  EXPECT_EQ(p.readLine(), "local-input");
  EXPECT_FALSE(inject(p, flagsChanged(56, 0)));
  p.closeStdin();
  EXPECT_TRUE(p.outputEnds());
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
  EXPECT_EQ(p.readAllErrors(), "");
}

TEST_F(PrivacyInput, ConfirmAndResumeNeedNoLocalInputFirst) {
  testkit::Program p = startGate();
  p.writeLine("resume");
  EXPECT_EQ(p.readLine(), "ready");
  EXPECT_TRUE(p.control().logOf("activation-requested").empty());
  p.writeLine("confirm");
  EXPECT_EQ(p.readLine(), "confirmed");
  EXPECT_FALSE(inject(p, postedByAProcess(keyDown(0))));
  EXPECT_TRUE(inject(p, keyDown(0)));
}

TEST_F(PrivacyInput, ScrollingIsAnnouncedOnlyFromIdleAndAlwaysSwallowed) {
  testkit::Program p = startGate();
  EXPECT_FALSE(inject(p, scroll(1)));
  EXPECT_EQ(p.readLine(), "local-input");
  EXPECT_FALSE(inject(p, scroll(1)));
  p.writeLine("confirm");
  EXPECT_EQ(p.readLine(), "confirmed");
}

TEST_F(PrivacyInput, ThePingKeepsTheGateAliveAndSilenceEndsIt) {
  testkit::Program p = startGate();
  for (int i = 0; i < 3; ++i) {
    p.control().advance(4.0);
    p.writeLine("ping");
    p.control().sync();
  }
  p.control().advance(5.0);
  advanceThroughTheEnd(p, 1.0);
  EXPECT_TRUE(p.outputEnds());
  EXPECT_EQ(p.wait(), ExitStatus::exited(2));
}

TEST_F(PrivacyInput, EveryFailureEndsTheGateWithStatusTwo) {
  struct Case {
    const char* why;
    std::function<void(PrivacyInput&, testkit::Program&)> fail;
    std::string output;
  };
  for (const Case& c : {
           Case{"a line of 17 bytes", [](PrivacyInput&, testkit::Program& p) { p.writeLine("pingpingpingpingp"); }, ""},
           Case{"a command in other letters", [](PrivacyInput&, testkit::Program& p) { p.writeLine("Ping"); }, ""},
           Case{"an empty line", [](PrivacyInput&, testkit::Program& p) { p.writeLine(""); }, ""},
           Case{"the caller gone",
                [](PrivacyInput& t, testkit::Program& p) {
                  t.makeTheCallerGo(p);
                  advanceThroughTheEnd(p, 1.0);
                },
                ""},
           Case{"trust withdrawn",
                [](PrivacyInput&, testkit::Program& p) {
                  p.control().set("permissions", {{"grants", {{"accessibility", false}}}});
                  advanceThroughTheEnd(p, 1.0);
                },
                ""},
           Case{"the tap disabled by timeout",
                [](PrivacyInput&, testkit::Program& p) {
                  requestThroughTheEnd(p, {{"cmd", "disableTaps"}, {"reason", "timeout"}});
                },
                "error\n"},
           Case{"the tap disabled by user input",
                [](PrivacyInput&, testkit::Program& p) {
                  requestThroughTheEnd(p, {{"cmd", "disableTaps"}, {"reason", "userInput"}});
                },
                "error\n"},
       }) {
    testkit::Program p = startGate();
    c.fail(*this, p);
    EXPECT_EQ(p.readAllOutput(), c.output) << c.why;
    EXPECT_EQ(p.wait(), ExitStatus::exited(2)) << c.why;
  }
}

// Both gates: without a tap nothing would be guarded.
TEST_F(PrivacyInput, AGateWithoutItsTapSaysErrorAndEndsWithTwo) {
  base::Json scenario = virtualClock();
  scenario["events"] = {{"refuseTaps", true}};
  for (const char* mode : {"--privacy-input", "--away-guard"}) {
    testkit::Program p = testkit::Program::start(bundle_->launch({mode}, {}, scenario));
    EXPECT_EQ(p.readAllOutput(), "error\n") << mode;
    EXPECT_EQ(p.wait(), ExitStatus::exited(2)) << mode;
  }
}

// The rules in the order they apply, one gate carried from case to case.
TEST(PrivacyInputGate, ConsumeDecidesByPhaseAndSwallowedPresses) {
  struct Case {
    const char* event;
    deskhand::GateInput input;
    deskhand::PrivacyInputGate::Decision decision;
    Phase after;
  };
  const auto press = [](std::int64_t id, bool down) {
    return deskhand::GateInput{true, id, down, down, false};
  };
  deskhand::PrivacyInputGate gate;
  for (const Case& c : {
           Case{"injected key", {false, 1, true, true, false}, {false, false}, Phase::idle},
           Case{"physical move", {true, std::nullopt, false, false, false}, {false, false}, Phase::idle},
           Case{"physical button down", press(100000, true), {true, true}, Phase::held},
           Case{"second key down", press(7, true), {true, false}, Phase::held},
           Case{"flags changed while held", {true, std::nullopt, false, true, false}, {true, false}, Phase::held},
       }) {
    EXPECT_EQ(gate.consume(c.input), c.decision) << c.event;
    EXPECT_EQ(gate.phase, c.after) << c.event;
  }
  EXPECT_EQ(gate.swallowed, (std::set<std::int64_t>{7, 100000}));
  gate.phase = Phase::confirmed;
  EXPECT_EQ(gate.consume({false, std::nullopt, false, false, false}), (deskhand::PrivacyInputGate::Decision{true, false}));
  EXPECT_EQ(gate.consume(press(7, true)), (deskhand::PrivacyInputGate::Decision{true, false})) << "a repeat";
  EXPECT_EQ(gate.consume(press(7, false)), (deskhand::PrivacyInputGate::Decision{true, false}));
  EXPECT_EQ(gate.consume(press(7, false)), (deskhand::PrivacyInputGate::Decision{false, false})) << "already let go";
  EXPECT_EQ(gate.swallowed, std::set<std::int64_t>{100000});
}

}  // namespace
}  // namespace deskhand_test
