// Whatever the stream holds is released, buttons before keys, on every way it stops: end of
// input, SIGTERM, SIGINT or SIGHUP, the caller going, Accessibility trust lost; and on the idle watchdog, which
// does not stop it.

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/tests/input_stream_fixture.h"

namespace deskhand_test {
namespace {

using Events = std::vector<std::string>;
using testkit::ExitStatus;

const char* const kHoldLine =
    R"([{"kind":"key","code":"MetaLeft","down":true},{"kind":"key","code":"KeyA","down":true},)"
    R"({"kind":"button","x":10,"y":20,"button":2,"down":true},{"kind":"button","x":10,"y":20,"button":0,"down":true}])";

// Buttons first, so they still carry the held Command flag; then the keys.
const Events kReleased{"leftMouseUp 10,20 click=1 0x100000", "rightMouseUp 10,20 click=1 0x100000",
                       "keyUp 0 0x100100", "keyUp 55 0x100"};

Events after(const Events& all, std::size_t from) {
  return Events(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
}

TEST_F(InputStreamTest, EverythingHeldIsReleasedWheneverTheStreamEnds) {
  struct Case {
    const char* why;
    std::function<void(InputStreamTest&, testkit::Program&)> end;
    std::string output;
    ExitStatus status;
  };
  for (const Case& c : {
           Case{"end of input", [](InputStreamTest&, testkit::Program& p) { p.closeStdin(); }, "", ExitStatus::exited(0)},
           Case{"SIGTERM", [](InputStreamTest&, testkit::Program& p) { p.kill(SIGTERM); }, "", ExitStatus::exited(0)},
           Case{"SIGINT", [](InputStreamTest&, testkit::Program& p) { p.kill(SIGINT); }, "", ExitStatus::exited(0)},
           Case{"SIGHUP", [](InputStreamTest&, testkit::Program& p) { p.kill(SIGHUP); }, "", ExitStatus::exited(0)},
           Case{"trust lost",
                [](InputStreamTest&, testkit::Program& p) {
                  p.control().set("permissions", {{"grants", {{"accessibility", false}}}});
                  advanceThroughTheEnd(p, 1.0);
                },
                "error\n", ExitStatus::exited(2)},
           Case{"caller gone, seen by the watchdog",
                [](InputStreamTest& t, testkit::Program& p) {
                  p.control().set("codeSigning", {{"signatures", {{t.hostExecutable(), nullptr}}}});
                  advanceThroughTheEnd(p, 1.0);
                },
                "", ExitStatus::exited(77)},
           Case{"caller gone, seen at the next line",
                [](InputStreamTest& t, testkit::Program& p) {
                  p.control().set("codeSigning", {{"signatures", {{t.hostExecutable(), nullptr}}}});
                  p.writeLine("[]");
                },
                "", ExitStatus::exited(77)},
       }) {
    testkit::Program p = start();
    const std::size_t held = send(p, kHoldLine).size();
    ASSERT_EQ(held, 4u) << c.why;
    c.end(*this, p);
    EXPECT_EQ(p.readAllOutput(), c.output) << c.why;
    EXPECT_EQ(p.wait(), c.status) << c.why;
    EXPECT_EQ(after(postedSoFar(p), held), kReleased) << c.why;
    EXPECT_EQ(p.readAllErrors(), "") << c.why;
  }
}

// The terminate handler waits for the line being applied: a release in the middle of it would
// leave the line's later keys held after the process has gone.
TEST_F(InputStreamTest, SigtermDuringALineReleasesOnceTheLineIsDone) {
  testkit::Program p = start();
  std::string line = "[";
  for (int i = 0; i < 200; ++i) {
    line += R"({"kind":"key","code":"KeyA","down":true},{"kind":"key","code":"KeyA","down":false},)";
  }
  line += R"({"kind":"key","code":"KeyB","down":true}])";
  p.writeLine(line);
  ASSERT_TRUE(p.control().waitForLog("event-posted"));
  p.kill(SIGTERM);
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
  const auto posted = postedSoFar(p);
  ASSERT_EQ(posted.size(), 402u);
  EXPECT_EQ(after(posted, 399), (Events{"keyUp 0 0x100", "keyDown 11 0x100", "keyUp 11 0x100"}));
}

TEST_F(InputStreamTest, IdleWatchdogReleasesAfterFiveSecondsAndTheStreamGoesOn) {
  testkit::Program p = start();
  const std::size_t held = send(p, kHoldLine).size();
  p.control().advance(4.5);
  EXPECT_EQ(postedSoFar(p).size(), held) << "released before 5 s without a line";
  p.control().advance(1.6);
  EXPECT_EQ(after(postedSoFar(p), held), kReleased);
  // Later ticks find nothing more to release; the stream still answers.
  p.control().advance(2.0);
  EXPECT_EQ(postedSoFar(p).size(), held + kReleased.size());
  EXPECT_EQ(send(p, R"([{"kind":"key","code":"KeyB","down":true}])"), Events{"keyDown 11 0x100"});
}

// A line keeps the idle clock fresh; an ignored line does not.
TEST_F(InputStreamTest, OnlyAcceptedLinesKeepTheIdleWatchdogAway) {
  testkit::Program p = start();
  const std::size_t held = send(p, kHoldLine).size();
  p.control().advance(4.0);
  send(p, "[]");
  p.control().advance(4.0);
  EXPECT_EQ(postedSoFar(p).size(), held);
  p.writeLine("{}");
  p.control().advance(2.0);
  EXPECT_EQ(after(postedSoFar(p), held), kReleased);
}

}  // namespace
}  // namespace deskhand_test
