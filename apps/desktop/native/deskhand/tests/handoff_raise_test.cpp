// Op "raise" and the activation it runs: the waits, polls and the title-bar click, timed on the
// virtual clock through the world's log.

#include <stdexcept>
#include <string>

#include "apps/desktop/native/deskhand/tests/handoff_act_world.h"

namespace deskhand_test {
namespace {

const base::Json kRaise = {{"op", "raise"}, {"pid", kFormsPid}};

double timeOf(const HandoffRun& r, std::string_view kind, std::string_view key = {}, std::string_view value = {}) {
  for (const auto& entry : r.logOf(kind)) {
    if (key.empty() || entry.value(std::string(key), "") == value) return entry["time"].get<double>();
  }
  ADD_FAILURE() << "no " << kind << " " << value << " in the log";
  return 0;
}

// The raise pauses 180 ms between the activation and reading the frame: with the clock moved
// by hand, the reply comes exactly when that much time has passed.
TEST_F(HandoffTest, RaiseReadsTheFrameAfterItsPause) {
  base::Json scenario = formsActWorld();
  scenario["clock"] = {{"virtual", true}, {"autoAdvance", false}};
  testkit::Program p = testkit::Program::start(launch(scenario));
  p.writeLine(kRaise.dump());
  for (;;) {
    const auto set = p.control().waitForLog("ax-set");
    ASSERT_TRUE(set.has_value());
    if ((*set)["attribute"] == "AXMain") break;
  }
  // The pause begins a moment after the window is made main; move the clock only once it has.
  p.control().requestOk({{"cmd", "advance"}, {"seconds", 0.179}, {"whenWaiting", true}});
  EXPECT_EQ(p.readLine(testkit::Timeout(300)), std::nullopt);
  // The process may end before the channel answers the advance that lets it reply.
  try {
    p.control().advance(0.001);
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(p.readJsonLine(), base::Json::parse(R"({"frame":[100,100,600,400],"activated":true,"windowId":3001})"));
  EXPECT_EQ(p.wait(), testkit::ExitStatus::exited(0));
}

TEST_F(HandoffTest, AnApplicationInFrontIsRaisedWithoutBeingAskedToActivate) {
  const HandoffRun r = run(formsActWorld(), kRaise);
  EXPECT_EQ(r.reply, base::Json::parse(R"({"frame":[100,100,600,400],"activated":true,"windowId":3001})"));
  EXPECT_TRUE(r.logOf("activation-requested").empty());
  EXPECT_EQ(r.logOf("ax-action").at(0)["action"], "AXRaise");
}

base::Json coverMovedAway(base::Json scenario) {
  scenario["windows"]["windows"][0]["bounds"]["y"] = 600;
  return scenario;
}

TEST_F(HandoffTest, ActivationWaitsThenClicksTheTitleBar) {
  struct Case {
    const char* what;
    base::Json scenario;
    bool activated;
    bool clicked;
    double frontAfter;  // seconds from the request to the front (when it comes)
  };
  const Case cases[] = {
      // Polled every 40 ms: a front that comes after 0.5 s is seen at 0.52 s.
      {"front after 0.5 s", formsActWorld(kCoverPid, 0.5), true, false, 0.52},
      // The first wait ends at 0.6 s; the click on the title bar brings it at once.
      {"front after 0.7 s", coverMovedAway(formsActWorld(kCoverPid, 0.7)), true, true, 0.6},
      {"refused, title bar clear", coverMovedAway(formsActWorld(kCoverPid, "refused")), true, true, 0.6},
      {"refused, title bar covered", formsActWorld(kCoverPid, "refused"), false, false, 0},
  };
  for (const Case& c : cases) {
    forgetState();
    const HandoffRun r = run(c.scenario, kRaise);
    ASSERT_TRUE(r.reply.has_value()) << c.what;
    EXPECT_EQ((*r.reply)["activated"], c.activated) << c.what;
    EXPECT_EQ((*r.reply)["frame"], base::Json::parse("[100,100,600,400]")) << c.what;
    EXPECT_EQ(r.logOf("click").size(), c.clicked ? 1u : 0u) << c.what;
    const double asked = timeOf(r, "activation-requested");
    if (c.activated) {
      const double front = timeOf(r, "frontmost-changed");
      EXPECT_NEAR(front - asked, c.frontAfter, 0.03) << c.what;
    } else {
      EXPECT_TRUE(r.logOf("frontmost-changed").empty()) << c.what;
    }
  }
}

TEST_F(HandoffTest, AMinimisedWindowIsRestoredBeforeActivation) {
  struct Case {
    const char* what;
    base::Json restoreDelay;
    double pause;  // from un-minimising to the raise
    bool onScreen;
  };
  const Case cases[] = {
      // Left the minimised state at 0.1 s, seen at the 0.12 s poll, then 300 ms.
      {"restored after 0.1 s", 0.1, 0.42, true},
      // Polled for the whole second, then 300 ms.
      {"never restored", "never", 1.3, false},
  };
  for (const Case& c : cases) {
    forgetState();
    base::Json scenario = formsActWorld(kFormsPid, "immediate", {{"restoreDelay", c.restoreDelay}});
    scenario["windows"]["windows"][1]["minimized"] = true;
    const HandoffRun r = run(scenario, kRaise);
    ASSERT_TRUE(r.reply.has_value()) << c.what;
    EXPECT_EQ((*r.reply)["activated"], true) << c.what;
    // The window server lists only windows on screen, so a window still minimised has no number.
    EXPECT_EQ(r.reply->contains("windowId"), c.onScreen) << c.what;
    const double restoring = timeOf(r, "ax-set", "attribute", "AXMinimized");
    const double raised = timeOf(r, "ax-action", "action", "AXRaise");
    EXPECT_NEAR(raised - restoring, c.pause, 0.025) << c.what;
  }
}

TEST_F(HandoffTest, RaiseOfNoUsableWindowIsTargetGone) {
  base::Json flat = formsActWorld();
  flat["accessibility"]["applications"][0]["windows"][0].erase("window");
  flat["accessibility"]["applications"][0]["windows"][0]["frame"] = {100, 100, 0, 400};
  base::Json unlisted = formsActWorld();
  unlisted["accessibility"]["applications"][0]["windows"][0].erase("window");
  unlisted["accessibility"]["applications"][0]["windows"][0]["frame"] = {10, 20, 300, 200};
  struct Case {
    const char* what;
    base::Json scenario;
    base::Json request;
    base::Json reply;
  };
  const Case cases[] = {
      {"no such process", formsActWorld(), {{"op", "raise"}, {"pid", 999}}, base::Json{{"error", "target_gone"}}},
      {"no such window", formsActWorld(), {{"op", "raise"}, {"pid", kFormsPid}, {"window", {{"index", 3}}}},
       base::Json{{"error", "target_gone"}}},
      {"a window without width", flat, kRaise, base::Json{{"error", "target_gone"}}},
      {"a window the window server does not list", unlisted, kRaise,
       base::Json::parse(R"({"frame":[10,20,300,200],"activated":true})")},
  };
  for (const Case& c : cases) {
    forgetState();
    EXPECT_EQ(reply(c.scenario, c.request), c.reply) << c.what;
  }
}

}  // namespace
}  // namespace deskhand_test
