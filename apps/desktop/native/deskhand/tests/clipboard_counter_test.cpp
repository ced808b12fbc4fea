// The clipboard counter: the request framing of `--clipboard-counter`, its idle limit on the
// virtual clock, its caller check, and the one-shot version modes.

#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/tests/gate_fixture.h"

namespace deskhand_test {
namespace {

using testkit::ExitStatus;

// The pasteboard at change count 41 with `items` items; the clock stands still unless moved.
base::Json counterWorld(int items = 1, bool locked = false) {
  base::Json list = base::Json::array();
  for (int i = 0; i < items; ++i) list.push_back({{{"type", "public.utf8-plain-text"}, {"text", "item"}}});
  return base::Json{{"clock", {{"virtual", true}, {"autoAdvance", false}}},
                    {"pasteboard", {{"changeCount", 41}, {"items", std::move(list)}}},
                    {"session", {{"locked", locked}}}};
}

class ClipboardCounter : public GateTest {
 protected:
  testkit::Program startCounter(base::Json scenario = counterWorld()) {
    return testkit::Program::start(bundle_->launch({"--clipboard-counter"}, {}, std::move(scenario)));
  }
  testkit::RunResult runMode(const std::string& option, base::Json scenario, const std::string& input = {}) {
    return testkit::runToEnd(bundle_->launch({option}, {}, std::move(scenario)), input);
  }
};

TEST_F(ClipboardCounter, WellFormedRequestsAreAnsweredWithTheirIdAsReceived) {
  struct Case {
    const char* request;
    const char* reply;
  };
  const Case cases[] = {
      {"7 1", "7 unsupported"},
      {"7 0", "7 41"},
      {"0042 0", "0042 41"},
      {"  5   1 ", "5 unsupported"},
      {"+9 0", "+9 41"},
      {"1234567890123456 0", "1234567890123456 41"},
      // 32 bytes before the line feed are still a request.
      {"1                              0", "1 41"},
  };
  testkit::Program p = startCounter(counterWorld(2));
  for (const Case& c : cases) {
    p.writeLine(c.request);
    EXPECT_EQ(p.readLine(), c.reply) << c.request;
  }
  p.closeStdin();
  EXPECT_TRUE(p.outputEnds());
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
}

TEST_F(ClipboardCounter, MalformedRequestsEndTheServiceWithoutAReply) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"carriage return", "7 0\r\n"},
      {"empty line", "\n"},
      {"17-digit id", "12345678901234567 0\n"},
      {"flag outside 0 and 1", "7 2\n"},
      {"letters for the id", "seven 0\n"},
      {"negative id", "-7 0\n"},
      {"three pieces", "7 0 0\n"},
      {"one piece", "7\n"},
      {"tab as separator", "7\t0\n"},
      {"not UTF-8", "7\xff 0\n"},
      {"a good line, then a bad one", "1 0\n2 x\n"},
  };
  for (const auto& [what, input] : cases) {
    testkit::Program p = startCounter();
    p.write(input);
    const std::string output = p.readAllOutput();
    EXPECT_EQ(output, input.starts_with("1 0\n") ? "1 41\n" : "") << what;
    EXPECT_EQ(p.wait(), ExitStatus::exited(2)) << what;
  }
}

// The 33rd byte ends the service at once, before any line feed.
TEST_F(ClipboardCounter, AThirtyThirdByteEndsTheServiceAtOnce) {
  testkit::Program p = startCounter();
  p.write(std::string(33, '1'));
  EXPECT_EQ(p.wait(), ExitStatus::exited(2));
  EXPECT_EQ(p.readAllOutput(), "");
}

TEST_F(ClipboardCounter, ALockedScreenIsAnsweredInBandAndTheServiceGoesOn) {
  testkit::Program p = startCounter(counterWorld(1, true));
  p.writeLine("3 0");
  EXPECT_EQ(p.readLine(), "3 unavailable");
  p.writeLine("4 1");
  EXPECT_EQ(p.readLine(), "4 unavailable");
  p.control().set("session", {{"locked", false}});
  p.writeLine("5 0");
  EXPECT_EQ(p.readLine(), "5 41");
}

// Every request reads the pasteboard afresh.
TEST_F(ClipboardCounter, EachRequestSeesTheLatestPasteboard) {
  testkit::Program p = startCounter();
  p.writeLine("1 1");
  EXPECT_EQ(p.readLine(), "1 41");
  p.control().set("pasteboard", {{"items", {{{{"type", "public.utf8-plain-text"}, {"text", "a"}}},
                                            {{{"type", "public.utf8-plain-text"}, {"text", "b"}}}}}});
  p.writeLine("2 1");
  EXPECT_EQ(p.readLine(), "2 unsupported");
  p.writeLine("3 0");
  EXPECT_EQ(p.readLine(), "3 42");
}

// Five seconds without a byte end the service, between the bytes of a line as between lines;
// a line cut short by the end is dropped.
TEST_F(ClipboardCounter, FiveSecondsWithoutAByteEndTheService) {
  testkit::Program p = startCounter();
  p.writeLine("1 0");
  EXPECT_EQ(p.readLine(), "1 41");
  p.control().sync();
  p.control().advance(4.9);
  p.write("2");
  p.control().sync();
  p.control().advance(4.9);
  p.write(" 0\n");
  EXPECT_EQ(p.readLine(), "2 41");
  p.write("3 ");
  p.control().sync();
  p.control().advance(4.9);
  EXPECT_EQ(p.wait(testkit::Timeout(200)), std::nullopt);
  advanceThroughTheEnd(p, 0.2);
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
  EXPECT_EQ(p.readAllOutput(), "");
}

TEST_F(ClipboardCounter, InputEndingMidLineEndsTheServiceQuietly) {
  testkit::Program p = startCounter();
  p.write("3 0");
  p.closeStdin();
  EXPECT_EQ(p.wait(), ExitStatus::exited(0));
  EXPECT_EQ(p.readAllOutput(), "");
}

// The caller is checked before each request is read, even a malformed one.
TEST_F(ClipboardCounter, ACallerThatHasGoneEndsTheServiceBeforeTheNextAnswer) {
  for (const char* line : {"1 0", "bogus"}) {
    testkit::Program p = startCounter();
    p.writeLine("0 0");
    EXPECT_EQ(p.readLine(), "0 41");
    makeTheCallerGo(p);
    p.writeLine(line);
    EXPECT_EQ(p.wait(), ExitStatus::exited(77)) << line;
    EXPECT_EQ(p.readAllOutput(), "") << line;
  }
}

TEST_F(ClipboardCounter, VersionModesAnswerOnceOrEndWithTheirStatus) {
  struct Case {
    const char* option;
    int items;
    bool locked;
    const char* output;
    int status;
  };
  const Case cases[] = {
      {"--clipboard-version", 2, false, "41\n", 0},
      {"--clipboard-version", 0, false, "41\n", 0},
      {"--clipboard-version", 1, true, "", 2},
      {"--clipboard-content-version", 2, false, "", 3},
      {"--clipboard-content-version", 1, false, "41\n", 0},
      {"--clipboard-content-version", 0, false, "41\n", 0},
      {"--clipboard-content-version", 2, true, "", 2},
  };
  for (const Case& c : cases) {
    const testkit::RunResult r = runMode(c.option, counterWorld(c.items, c.locked));
    EXPECT_EQ(r.output, c.output) << c.option << " items " << c.items << " locked " << c.locked;
    EXPECT_EQ(r.status, ExitStatus::exited(c.status)) << c.option << " items " << c.items << " locked " << c.locked;
  }
  base::Json noSession = counterWorld();
  noSession["session"] = {{"exists", false}};
  for (const char* option : {"--clipboard-version", "--clipboard-content-version"}) {
    const testkit::RunResult r = runMode(option, noSession);
    EXPECT_EQ(r.output, "") << option;
    EXPECT_EQ(r.status, ExitStatus::exited(2)) << option;
  }
}

}  // namespace
}  // namespace deskhand_test
