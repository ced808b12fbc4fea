// "hold-scroll" end to end on a virtual clock that the test moves one tick at a time: the
// scrolls it posts for the velocities on standard input, and every way it ends.

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/typewright/tests/typewright_fixture.h"

namespace typewright_test {
namespace {

using testkit::ExitStatus;

constexpr double kTick = 0.016;
const char* const kDone = "{\"method\":\"hold-scroll\",\"ok\":true,\"outcome\":\"verified_success\",\"status\":\"ok\"}";

class HoldScroll : public ::testing::Test {
 protected:
  void start(base::Json sections = base::Json::object()) {
    sections["clock"] = {{"virtual", true}};
    program_.emplace(testkit::Program::start(launch({"--command", "hold-scroll"}, sections)));
  }

  // Sends lines, waits until they are read, then lets `ticks` ticks pass.
  void send(const std::string& lines, int ticks) {
    if (!lines.empty()) program_->write(lines);
    program_->control().sync();
    for (int i = 0; i < ticks; ++i) program_->control().requestOk({{"cmd", "advance"}, {"seconds", kTick}, {"whenWaiting", true}});
  }

  std::vector<std::int64_t> scrolled() {
    std::vector<std::int64_t> out;
    for (const auto& event : program_->control().logOf("event-posted")) {
      EXPECT_EQ(event["type"], "scrollWheel");
      EXPECT_EQ(event["tap"], "hid");
      out.push_back(event["fields"]["96"].get<std::int64_t>());
    }
    return out;
  }

  // Waits until the input is read, then lets one tick pass, in which the program may end.
  void tickToEnd() {
    program_->control().sync();
    try {
      program_->control().request({{"cmd", "advance"}, {"seconds", kTick}, {"whenWaiting", true}});
    } catch (const std::exception&) {
      // The program ended before it answered.
    }
  }

  // Ends the held scroll with `ending` (the end of input when empty): once the reader has seen
  // it, which `sync` waits for, the main thread notices at its next tick, and the program
  // answers and exits.
  void expectEndsWith(const std::string& ending) {
    if (ending.empty()) {
      program_->closeStdin();
    } else {
      program_->write(ending);
    }
    tickToEnd();
    EXPECT_EQ(program_->readLine(), kDone);
    EXPECT_TRUE(program_->outputEnds());
    EXPECT_EQ(program_->wait(), ExitStatus::exited(0));
  }

  std::optional<testkit::Program> program_;
};

TEST_F(HoldScroll, PostsVelocityTimesTickEveryTickInTheVelocitysDirection) {
  start();
  send("1000\n", 3);
  EXPECT_EQ(scrolled(), (std::vector<std::int64_t>{16, 16, 16}));
  send("-500\n", 2);
  EXPECT_EQ(scrolled(), (std::vector<std::int64_t>{16, 16, 16, -8, -8}));
  send("0\n", 3);
  EXPECT_EQ(scrolled().size(), 5u);
  expectEndsWith("stop\n");
}

TEST_F(HoldScroll, LinesThatAreNotWholeNumbersAreIgnored) {
  start();
  send("  1200  \n12.5\nfast\nSTOP\n\n", 1);
  EXPECT_EQ(scrolled(), (std::vector<std::int64_t>{19}));
  send("+2500\n", 1);
  EXPECT_EQ(scrolled(), (std::vector<std::int64_t>{19, 40}));
  expectEndsWith("stop\n");
}

TEST_F(HoldScroll, FractionsOfAPixelAreNotCarriedOver) {
  start();
  send("20\n", 5);
  EXPECT_TRUE(scrolled().empty());
  expectEndsWith("stop\n");
}

TEST_F(HoldScroll, StopEndsWithoutApplyingTheVelocityOfThatMoment) {
  start();
  send("1000\nstop\n", 0);
  expectEndsWith("");
  EXPECT_TRUE(scrolled().empty());
}

TEST_F(HoldScroll, TheEndOfInputEndsItAsStopDoes) {
  start();
  send("300\n", 1);
  EXPECT_EQ(scrolled(), (std::vector<std::int64_t>{5}));
  expectEndsWith("");
}

TEST(HoldScrollEnds, AtOnceWithoutPostingWhenInputIsClosedAtOnce) {
  const ProgramRun r = runTypewright({"--command", "hold-scroll"});
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  EXPECT_EQ(r.output, std::string(kDone) + "\n");
  EXPECT_TRUE(r.logOf("event-posted").empty());
}

TEST_F(HoldScroll, EndsWithTheErrorOfTheFirstScrollThatCannotBeMade) {
  start({{"events", {{"refuseEvents", true}}}});
  send("0\n", 2);
  program_->write("800\n");
  tickToEnd();
  EXPECT_EQ(onlyLine(program_->readAllOutput()), errorLine("Could not create scroll event"));
  EXPECT_EQ(program_->wait(), ExitStatus::exited(0));
}

TEST(HoldScrollEnds, WithoutTrustBeforeReadingOrPosting) {
  const ProgramRun r = runTypewright({"--command", "hold-scroll"},
                              world({{"permissions", {{"grants", {{"accessibility", false}}}}}}), "800\n");
  EXPECT_EQ(r.result, errorLine("Accessibility permission is not granted"));
  EXPECT_TRUE(r.logOf("event-posted").empty());
}

}  // namespace
}  // namespace typewright_test
