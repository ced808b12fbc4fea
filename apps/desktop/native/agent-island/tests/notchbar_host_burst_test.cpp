// A host that writes faster than the island draws: a burst of updates with other lines among
// them ends drawn in the last state with the clock standing still, the states the main thread
// never got to are not built one by one, and every other line still has its effect.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "testkit/program.h"
#include "ui/tests/dump_queries.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;

constexpr int kUpdates = 10'000;

// Update `n`: its session's title names it, and its display policy (which only the debug
// events report) changes from each update to the next, so that every state the island takes
// is told.
std::string updateLine(int n) {
  Json update = validUpdate();
  update["state"]["displayPolicy"] = n % 2 == 0 ? "auto" : "closed";
  update["state"]["updatedAt"] = 1700000020000.0 + n;
  update["state"]["sessions"][0]["title"] = "Step " + std::to_string(n);
  return update.dump() + "\n";
}

TEST(NotchbarHostBurst, EndsDrawnInTheLastStateWithoutBuildingEveryStateAndKeepsEveryOtherLine) {
  std::optional<testkit::Program> program;
  ASSERT_NO_FATAL_FAILURE(startNotchbar(program, twoDisplays(), {{"QJT_AGENT_ISLAND_DEBUG_LOGS", "1"}}));
  std::string burst;
  for (int n = 0; n < kUpdates; ++n) {
    burst += updateLine(n);
    if (n == kUpdates / 2) {
      burst += R"({"type":"play-sound","soundId":"gem-collect"})" "\n";
      burst += "{not json\n";
    }
  }
  // One write: the lines reach the program as fast as it reads them.
  program->write(burst);
  program->control().sync();  // the clock has not moved: no frame has passed since the last line

  const Json shell = program->control().dump("appShell");
  std::optional<Json> island;
  for (const auto& w : shell["windows"]) {
    if (w["panel"] == true) island = w["content"];
  }
  ASSERT_TRUE(island);
  const std::string last = "Step " + std::to_string(kUpdates - 1);
  EXPECT_TRUE(ui::testing::textNode(*island, last).contains("frame")) << last << " is not drawn";
  EXPECT_FALSE(ui::testing::textNode(*island, "Step " + std::to_string(kUpdates - 2)).contains("frame"));
  EXPECT_EQ(program->control().dump("sound")["plays"].size(), 1u);

  program->closeStdin();
  EXPECT_EQ(program->wait(), testkit::ExitStatus::exited(0)) << program->readAllErrors();
  int errors = 0, statesTaken = 0;
  std::istringstream lines(program->readAllOutput());
  for (std::string line; std::getline(lines, line);) {
    const Json event = Json::parse(line);
    if (event["type"] == "error") ++errors;
    if (event["type"] == "debug" && event["event"] == "apply-frame") ++statesTaken;
  }
  EXPECT_EQ(errors, 1);
  // Built state by state, the island would take all of them; the bound is far above what
  // collapsing the updates that wait together leaves, however the reads fall.
  EXPECT_GT(statesTaken, 0);
  EXPECT_LT(statesTaken, kUpdates / 4);
}

}  // namespace
}  // namespace notchbar
