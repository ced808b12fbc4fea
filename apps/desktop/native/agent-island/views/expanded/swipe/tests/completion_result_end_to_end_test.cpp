// The host's answers to completion actions reach the island's rows as the program's own
// notification, whatever the island shows: a verdict that is missing counts as a failure, and a
// line without a request names no row and is dropped.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "base/json.h"
#include "testkit/program.h"

namespace notchbar {
namespace {

using base::Json;

TEST(NotchbarCompletionResults, EachAnswerWithARequestIsPostedForTheRowsWithItsVerdict) {
  std::optional<testkit::Program> program;
  ASSERT_NO_FATAL_FAILURE(testing::startNotchbar(program, testing::twoDisplays()));
  program->writeLine(R"({"type":"completion-action-result","requestId":"6F1C2A7E-0000-4000-8000-000000000001","success":true})");
  program->writeLine(R"({"type":"completion-action-result","requestId":"R2"})");
  program->writeLine(R"({"type":"completion-action-result","success":false})");
  program->writeLine(R"({"type":"completion-action-result","requestId":"R3","success":false})");
  program->control().sync();

  std::vector<Json> posted;
  for (const Json& entry : program->control().logOf("notification-posted"))
    if (entry["name"] == "islandCompletionActionResult") posted.push_back(entry);
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(posted[0]["center"], "application");
  EXPECT_EQ(posted[0]["userInfo"],
            (Json{{"requestId", "6F1C2A7E-0000-4000-8000-000000000001"}, {"success", true}}));
  EXPECT_EQ(posted[1]["userInfo"], (Json{{"requestId", "R2"}, {"success", false}}));
  EXPECT_EQ(posted[2]["userInfo"], (Json{{"requestId", "R3"}, {"success", false}}));
  program->closeStdin();
  EXPECT_EQ(program->wait(), testkit::ExitStatus::exited(0));
  EXPECT_EQ(program->readAllOutput(), "") << "no answer is an error";
}

}  // namespace
}  // namespace notchbar
