// The sixty-session island as the program shows it, counted in the component bodies a step runs:
// a step of scrolling builds nothing but the list's scroll position, and a host update runs
// the cards whose sessions changed and nothing of the rows that did not, which still act for
// their own sessions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/list/bench/live_expanded_island.h"
#include "ui/tests/dump_queries.h"

namespace notchbar::bench {
namespace {

using ui::testing::frameOf;
using ui::testing::ofKind;
using ui::testing::textNode;

// The host's time of the fixture's first line, milliseconds since 1970.
constexpr double kFirstUpdate = 1767225600000.0;

// Where the list's rows start, against the list's frame: it moves up as the list scrolls down.
double firstRowTop(const base::Json& dump) { return frameOf(textNode(dump, "Session 1: Refactor the parser")).y; }

// The island shown a second: its toolbar revealed, nothing but its animations left to come.
class SixtySessions : public ::testing::Test {
 protected:
  void SetUp() override { island.advance(1); }
  ui::ViewHost::BuildStats stats() const { return island.host().lastBuildStats(); }
  void apply(const std::string& line) {
    island.applyLine(line);
    island.advance(0);
  }

  LiveExpandedIsland island;
};

TEST_F(SixtySessions, AScrollStepRunsNoBodyButTheScrollViewsOwn) {
  const double before = firstRowTop(island.dump());
  for (const double dy : {12.0, 12.0, -24.0, 40.0}) {
    SCOPED_TRACE(dy);
    const double top = firstRowTop(island.dump());
    island.scrollList(dy);
    EXPECT_DOUBLE_EQ(firstRowTop(island.dump()), top - dy) << "the list moved";
    EXPECT_EQ(stats().bodiesRun, 1);
  }
  EXPECT_DOUBLE_EQ(firstRowTop(island.dump()), before - 40);
}

TEST_F(SixtySessions, AnUpdateRunsTheCardsWhoseSessionChangedAndNoOtherRow) {
  // The host's time alone, within the minute the cards show: only what holds the rows runs
  // (the root, its tracking, the expanded view, the scroll view and its content), not the top
  // bar, nor a row.
  apply(island.lineAt(kFirstUpdate + 500, "Running the tests"));
  const int holding = stats().bodiesRun;
  EXPECT_EQ(holding, 5);

  // Fifteen running sessions' detail too: their cards run as well, each alone.
  apply(island.lines().second);
  EXPECT_EQ(stats().bodiesRun, holding + 15);

  // The rows shown as a fresh island shows them.
  LiveExpandedIsland fresh;
  fresh.applyLine(island.lines().second);
  island.advance(1);
  fresh.advance(1);
  EXPECT_TRUE(island.dump() == fresh.dump());

  // A completed session's row, skipped by both builds, still focuses its own session.
  const ui::Rect card = frameOf(textNode(island.dump(), "Session 3: Fix the flaky build"));
  const platform::Point at{card.x + 4, card.y + 4};
  island.host().pointer({ui::PointerPhase::down, {at.x, at.y}});
  island.host().pointer({ui::PointerPhase::up, {at.x, at.y}});
  island.advance(1);
  std::vector<std::string> focused;
  for (const base::Json& e : island.events())
    if (e["type"] == "focus-session") focused.push_back(e["sessionId"].get<std::string>());
  EXPECT_EQ(focused, std::vector<std::string>{"s3"});
}

}  // namespace
}  // namespace notchbar::bench
