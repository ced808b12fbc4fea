// typewright's entry and its one-shot posting commands, end to end: the result line, the exit
// status, and the events the desktop received.

#include <string>
#include <vector>

#include "apps/desktop/native/typewright/tests/typewright_fixture.h"
#include "testkit/case_name.h"

namespace typewright_test {
namespace {

using testkit::ExitStatus;
using testkit::PrintTo;

const base::Json kUntrusted = world({{"permissions", {{"grants", {{"accessibility", false}}}}}});

TEST(Entry, AParsingErrorIsOneErrorLineAndExitZero) {
  const ProgramRun r = runTypewright({"--command"});
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  EXPECT_EQ(r.output,
            "{\"error\":\"Missing value for --command\",\"ok\":false,\"outcome\":\"verified_failure\",\"status\":\"error\"}\n");
}

TEST(Entry, AnUnknownCommandIsComparedCaseSensitivelyAndReadsNoInput) {
  const ProgramRun r = runTypewright({"--command", "Paste-Verified"}, world(), "text on stdin\n");
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  EXPECT_EQ(r.result, errorLine("Unknown command: Paste-Verified"));
}

struct KeyCase {
  const char* name;
  std::vector<std::string> args;
  std::string answered;
  int code;
};

class PostKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PostKey, PressesAndReleasesTheKeyAtTheHidTap) {
  std::vector<std::string> args{"--command", "post-key"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ProgramRun r = runTypewright(args);
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  EXPECT_EQ(r.output, "{\"key\":\"" + GetParam().answered +
                          "\",\"method\":\"post-key\",\"ok\":true,\"outcome\":\"verified_success\",\"status\":\"ok\"}\n");
  const auto posted = r.logOf("event-posted");
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0]["type"], "keyDown");
  EXPECT_EQ(posted[1]["type"], "keyUp");
  for (const auto& event : posted) {
    EXPECT_EQ(event["tap"], "hid");
    EXPECT_EQ(event["fields"]["9"], GetParam().code);
    EXPECT_EQ(event["flags"].get<std::uint64_t>() & 0x100000u, 0u);  // no Command
  }
  // Both from one private source.
  EXPECT_GE(posted[0]["fields"]["45"].get<std::int64_t>(), 0x10000);
  EXPECT_EQ(posted[0]["fields"]["45"], posted[1]["fields"]["45"]);
}

INSTANTIATE_TEST_SUITE_P(Keys, PostKey,
                         ::testing::Values(KeyCase{"NoKeyIsReturn", {}, "return", 36},
                                           KeyCase{"Enter", {"--key", "enter"}, "enter", 36},
                                           KeyCase{"Up", {"--key", "up"}, "up", 126},
                                           KeyCase{"Down", {"--key", "down"}, "down", 125}),
                         testkit::CaseName());

struct ScrollCase {
  const char* name;
  std::string delta;
  std::optional<std::int64_t> posted;  // none: nothing posted
};

class PostScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(PostScroll, PostsOnePixelScrollOfTheClampedDeltaAndAnswersTheRequestedOne) {
  const ProgramRun r = runTypewright({"--command", "post-scroll", "--scroll-delta-y", GetParam().delta});
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  EXPECT_EQ(r.output, "{\"method\":\"post-scroll\",\"ok\":true,\"outcome\":\"verified_success\",\"scrollDeltaY\":" +
                          std::to_string(std::stoll(GetParam().delta)) + ",\"status\":\"ok\"}\n");
  const auto posted = r.logOf("event-posted");
  if (!GetParam().posted) {
    EXPECT_TRUE(posted.empty());
    return;
  }
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]["type"], "scrollWheel");
  EXPECT_EQ(posted[0]["tap"], "hid");
  EXPECT_EQ(posted[0]["scrollUnit"], "pixel");
  EXPECT_EQ(posted[0]["wheelCount"], 1);
  EXPECT_EQ(posted[0]["fields"]["96"], *GetParam().posted);
}

INSTANTIATE_TEST_SUITE_P(Deltas, PostScroll,
                         ::testing::Values(ScrollCase{"Down", "-120", -120}, ScrollCase{"Up", "+45", 45},
                                           ScrollCase{"ZeroPostsNothing", "0", std::nullopt},
                                           ScrollCase{"ClampedToLargest", "5000000000", 2147483647},
                                           ScrollCase{"ClampedToSmallest", "-5000000000", -2147483648LL}),
                         testkit::CaseName());

struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  base::Json scenario;
  std::string error;
};

class PostingFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PostingFailure, EndsWithTheErrorLineAndPostsNothing) {
  const ProgramRun r = runTypewright(GetParam().args, GetParam().scenario);
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  EXPECT_EQ(r.result, errorLine(GetParam().error));
  EXPECT_TRUE(r.logOf("event-posted").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PostingFailure,
    ::testing::Values(
        FailureCase{"KeyNamesAreCaseSensitive", {"--command", "post-key", "--key", "Return"}, world(), "Unknown key: Return"},
        FailureCase{"KeyWithoutTrust", {"--command", "post-key"}, kUntrusted, "Accessibility permission is not granted"},
        FailureCase{"UnknownKeyWithoutTrustReportsTrust", {"--command", "post-key", "--key", "tab"}, kUntrusted,
                    "Accessibility permission is not granted"},
        FailureCase{"KeyWithoutEventSource", {"--command", "post-key", "--key", "up"},
                    world({{"events", {{"refuseSources", true}}}}), "Could not create up keyboard event"},
        FailureCase{"KeyWithoutEvents", {"--command", "post-key"}, world({{"events", {{"refuseEvents", true}}}}),
                    "Could not create return keyboard event"},
        FailureCase{"ScrollWithoutTrust", {"--command", "post-scroll", "--scroll-delta-y", "0"}, kUntrusted,
                    "Accessibility permission is not granted"},
        FailureCase{"ScrollWithoutEvents", {"--command", "post-scroll", "--scroll-delta-y", "10"},
                    world({{"events", {{"refuseEvents", true}}}}), "Could not create scroll event"}),
    testkit::CaseName());

}  // namespace
}  // namespace typewright_test
