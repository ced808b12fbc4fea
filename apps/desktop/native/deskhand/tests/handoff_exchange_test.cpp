// The handoff's one-line exchange: how the request line is bounded and decoded, and the fixed
// order of its tests (length, JSON object, session, lock, op).

#include <string>

#include "apps/desktop/native/deskhand/tests/handoff_fixture.h"

namespace deskhand_test {
namespace {

using testkit::ExitStatus;

// A JSON object line of exactly `bytes` bytes whose "op" is outside the table.
std::string paddedRequest(std::size_t bytes) {
  const std::string head = R"({"op":"none","pad":")";
  const std::string tail = R"("})";
  return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

TEST_F(HandoffTest, RequestLinesAreBoundedAndDecodedAsOneObject) {
  struct Case {
    const char* what;
    std::string input;
    std::string reply;
  };
  const Case cases[] = {
      {"exactly the limit", paddedRequest(65536) + "\n", R"({"error":"invalid"})"},
      {"one byte over the limit", paddedRequest(65537) + "\n", R"({"error":"unavailable"})"},
      {"empty input", "", R"({"error":"unavailable"})"},
      {"end of input without a newline", R"({"op":"none"})", R"({"error":"invalid"})"},
      {"an array", "[1]\n", R"({"error":"unavailable"})"},
      {"a string", "\"snapshot\"\n", R"({"error":"unavailable"})"},
      {"not JSON", "op=snapshot\n", R"({"error":"unavailable"})"},
      {"invalid UTF-8", "{\"op\":\"\xff\"}\n", R"({"error":"unavailable"})"},
      {"op in the wrong case", R"({"op":"Snapshot"})" "\n", R"({"error":"invalid"})"},
      {"op not a string", R"({"op":3})" "\n", R"({"error":"invalid"})"},
      {"no op", "{}\n", R"({"error":"invalid"})"},
      {"only the first line is read", "{}\n" R"({"op":"snapshot","pid":502})" "\n", R"({"error":"invalid"})"},
  };
  for (const Case& c : cases) {
    const HandoffRun r = runRaw(world(), c.input);
    EXPECT_EQ(r.output, c.reply + "\n") << c.what;
    EXPECT_EQ(r.status, ExitStatus::exited(0)) << c.what;
  }
}

// An oversized line is refused after its 65,537th byte, without waiting for its end.
TEST_F(HandoffTest, AnOversizedLineIsAnsweredBeforeItEnds) {
  const HandoffRun r = runRaw(world(), std::string(65537, ' '), /*closeInput=*/false);
  EXPECT_EQ(r.output, "{\"error\":\"unavailable\"}\n");
  EXPECT_EQ(r.status, ExitStatus::exited(0));
}

TEST_F(HandoffTest, SessionAndLockAreTestedAfterDecodingAndBeforeTheOp) {
  const base::Json locked = {{"session", {{"locked", true}}}};
  const base::Json noSession = {{"session", {{"exists", false}}}};
  const base::Json oddDictionary = {{"session", {{"keys", base::Json::array({1, 2})}}}};
  const base::Json lockNotBoolean = {{"session", {{"keys", {{"CGSSessionScreenIsLocked", 1}}}}}};
  struct Case {
    const char* what;
    base::Json sections;
    std::string input;
    std::string reply;
  };
  const Case cases[] = {
      {"locked, op outside the table", locked, R"({"op":"bogus"})" "\n", R"({"error":"locked"})"},
      {"locked, a real op", locked, R"({"op":"snapshot","pid":502})" "\n", R"({"error":"locked"})"},
      {"locked, not JSON", locked, "nope\n", R"({"error":"unavailable"})"},
      {"locked, too long", locked, paddedRequest(65537) + "\n", R"({"error":"unavailable"})"},
      {"no session", noSession, R"({"op":"snapshot","pid":502})" "\n", R"({"error":"unavailable"})"},
      {"no session and not JSON", noSession, "nope\n", R"({"error":"unavailable"})"},
      {"a dictionary that is not one", oddDictionary, "{}\n", R"({"error":"unavailable"})"},
      {"a lock flag that is not a boolean", lockNotBoolean, "{}\n", R"({"error":"invalid"})"},
  };
  for (const Case& c : cases) {
    const HandoffRun r = runRaw(world(c.sections), c.input);
    EXPECT_EQ(r.output, c.reply + "\n") << c.what;
    EXPECT_EQ(r.status, ExitStatus::exited(0)) << c.what;
  }
}

// Keys an operation does not read change nothing.
TEST_F(HandoffTest, ExtraKeysAreIgnored) {
  const base::Json plain = reply(world(), {{"op", "snapshot"}, {"pid", 502}});
  const base::Json extra = reply(world(), {{"op", "snapshot"}, {"pid", 502}, {"zzz", {1, 2}}, {"kind", "press"}});
  EXPECT_EQ(plain, extra);
  EXPECT_FALSE(plain.contains("error"));
}

}  // namespace
}  // namespace deskhand_test
