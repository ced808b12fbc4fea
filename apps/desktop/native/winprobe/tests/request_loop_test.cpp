// winprobe's request loop end to end: the echoed "id", the replies to unknown operations and
// bad arguments, the lines that get no reply, the order of replies and the end of input.

#include <string>
#include <vector>

#include "apps/desktop/native/winprobe/tests/winprobe_fixture.h"
#include "testkit/case_name.h"

namespace winprobe_test {
namespace {

using testkit::ExitStatus;
using testkit::PrintTo;

struct LineCase {
  const char* name;
  std::string line;
  base::Json reply;
};

class RequestLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(RequestLine, IsAnsweredWithItsIdAndTheReplyMembers) {
  Probe probe;
  EXPECT_EQ(probe.askLine(GetParam().line), GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, RequestLine,
    ::testing::Values(
        LineCase{"NoIdIsNull", R"({"op":"frontmost"})", {{"id", nullptr}, {"pid", 502}}},
        LineCase{"NullId", R"({"id":null,"op":"frontmost"})", {{"id", nullptr}, {"pid", 502}}},
        LineCase{"StringId", R"({"id":"a-1","op":"frontmost"})", {{"id", "a-1"}, {"pid", 502}}},
        LineCase{"NumberId", R"({"id":-7.5,"op":"frontmost"})", {{"id", -7.5}, {"pid", 502}}},
        LineCase{"ObjectId", R"({"id":{"k":[1]},"op":"frontmost"})", {{"id", {{"k", {1}}}}, {"pid", 502}}},
        LineCase{"ArrayId", R"({"id":[1,"two"],"op":"frontmost"})", {{"id", {1, "two"}}, {"pid", 502}}},
        LineCase{"CarriageReturnEndsTheLine", "{\"id\":3,\"op\":\"frontmost\"}\r", {{"id", 3}, {"pid", 502}}},
        LineCase{"ExtraMembersAreIgnored", R"({"id":3,"op":"frontmost","pid":1,"x":"no"})", {{"id", 3}, {"pid", 502}}}),
    testkit::CaseName());

INSTANTIATE_TEST_SUITE_P(
    UnknownOps, RequestLine,
    ::testing::Values(LineCase{"EmptyObject", "{}", {{"id", nullptr}, {"error", "unknown-op"}}},
                      LineCase{"OpNotAString", R"({"id":5,"op":7})", {{"id", 5}, {"error", "unknown-op"}}},
                      LineCase{"OpIsCaseSensitive", R"({"id":5,"op":"Windows"})", {{"id", 5}, {"error", "unknown-op"}}},
                      LineCase{"OpNull", R"({"id":5,"op":null})", {{"id", 5}, {"error", "unknown-op"}}},
                      LineCase{"UnknownName", R"({"id":5,"op":"window"})", {{"id", 5}, {"error", "unknown-op"}}}),
    testkit::CaseName());

// Only "window-at" and "elements" call bad arguments an invalid request; the operations that
// act answer every failure with "ok": false.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, RequestLine,
    ::testing::Values(
        LineCase{"WindowAtWithoutY", R"({"id":1,"op":"window-at","x":10})", {{"id", 1}, {"error", "invalid-request"}}},
        LineCase{"WindowAtWithTextX", R"({"id":1,"op":"window-at","x":"10","y":10})",
                 {{"id", 1}, {"error", "invalid-request"}}},
        LineCase{"WindowAtWithNullY", R"({"id":1,"op":"window-at","x":10,"y":null})",
                 {{"id", 1}, {"error", "invalid-request"}}},
        LineCase{"ElementsWithoutPid", R"({"id":1,"op":"elements","x":10,"y":10})",
                 {{"id", 1}, {"error", "invalid-request"}}},
        LineCase{"ElementsWithPidOutOfRange", R"({"id":1,"op":"elements","pid":3000000000,"x":10,"y":10})",
                 {{"id", 1}, {"error", "invalid-request"}}},
        LineCase{"ElementsWithoutX", R"({"id":1,"op":"elements","pid":502,"y":10})",
                 {{"id", 1}, {"error", "invalid-request"}}},
        LineCase{"ScrollTargetWithoutPoint", R"({"id":1,"op":"scroll-target"})", {{"id", 1}, {"ok", false}}},
        LineCase{"ScrollWithoutArguments", R"({"id":1,"op":"scroll"})", {{"id", 1}, {"ok", false}}},
        LineCase{"ActivateWithoutPid", R"({"id":1,"op":"activate"})", {{"id", 1}, {"ok", false}}},
        LineCase{"ActivateWithTextPid", R"({"id":1,"op":"activate","pid":"502"})", {{"id", 1}, {"ok", false}}}),
    testkit::CaseName());

TEST(RequestLoop, LinesThatAreNotJsonObjectsGetNoReplyAndTheNextLineIsAnswered) {
  Probe probe;
  for (const char* line : {"[1,2]", "\"text\"", "3", "", "{\"op\":", "null", "{\"op\":\"keys\"} trailing"}) {
    probe.program().writeLine(line);
  }
  probe.program().writeLine(std::string(2 << 20, 'x'));
  EXPECT_EQ(probe.ask({{"id", "after"}, {"op", "frontmost"}}), (base::Json{{"id", "after"}, {"pid", 502}}));
  probe.program().closeStdin();
  EXPECT_EQ(probe.program().readAllOutput(), "");
  EXPECT_EQ(probe.program().wait(), ExitStatus::exited(0));
}

TEST(RequestLoop, RequestsSentAtOnceAreAnsweredInOrderOneLineEach) {
  Probe probe;
  std::string batch;
  for (int i = 0; i < 20; ++i) {
    batch += base::Json{{"id", i}, {"op", i % 2 == 0 ? "frontmost" : "screens"}}.dump() + "\n";
  }
  probe.program().write(batch);
  probe.program().closeStdin();
  const std::string output = probe.program().readAllOutput();
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(output.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 20u) << output;
  for (int i = 0; i < 20; ++i) {
    const auto reply = base::parseJsonObject(lines[static_cast<std::size_t>(i)]);
    ASSERT_TRUE(reply) << lines[static_cast<std::size_t>(i)];
    EXPECT_EQ((*reply)["id"], i);
    EXPECT_EQ(reply->contains("pid"), i % 2 == 0);
  }
  EXPECT_EQ(probe.program().wait(), ExitStatus::exited(0));
}

TEST(RequestLoop, EndOfInputWithoutRequestsEndsWithStatusZeroAndNoOutput) {
  const auto run = testkit::runToEnd(launch(world()));
  EXPECT_EQ(run.status, ExitStatus::exited(0));
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, "");
}

TEST(RequestLoop, RepliesAreCompactSingleLines) {
  Probe probe;
  probe.program().writeLine(R"({"op":"screens","id":"s"})");
  EXPECT_EQ(probe.program().readLine(), R"({"id":"s","screens":[{"id":1,"top":32}]})");
}

TEST(RequestLoop, TheProgramNeverComesToTheFront) {
  Probe probe;
  EXPECT_EQ(probe.ask({{"id", 1}, {"op", "activate"}, {"pid", probe.program().pid()}}),
            (base::Json{{"id", 1}, {"ok", false}}));
  EXPECT_EQ(probe.ask({{"id", 2}, {"op", "frontmost"}}), (base::Json{{"id", 2}, {"pid", 502}}));
  EXPECT_EQ(probe.control().dump("appShell")["activationPolicy"], "prohibited");
}

}  // namespace
}  // namespace winprobe_test
