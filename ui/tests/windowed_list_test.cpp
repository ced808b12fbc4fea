// A windowed list builds, places and moves only the rows that can show: scrolling builds those
// coming into sight and drops those leaving it, rows of many heights stand where a plain stack
// puts them, and an arrival at the top of a long list costs the rows in sight.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/windowed_list.h"

namespace ui::windowed_list_test {
namespace {

constexpr Size kViewport{200, 100};

struct Row {
  std::string id;
  double height = 20;
  bool operator==(const Row&) const = default;
};

std::vector<Row> rowsOf(int count, const std::vector<double>& heights = {20}) {
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i)
    rows.push_back({"row " + std::to_string(i), heights[static_cast<std::size_t>(i) % heights.size()]});
  return rows;
}

// The list's rows, each body run counted by its row's id.
class Lists {
 public:
  std::map<std::string, int> bodies;

  View row(const Row& r) {
    return component("Row", r, [this](Component&, const Row& in) {
      ++bodies[in.id];
      return fillRect(Color::rgb(0.2, 0.3, 0.4)).frame(kViewport.width, in.height).accessibilityLabel(in.id);
    });
  }
  View windowed(std::vector<Row> rows, WindowedListStyle style, std::optional<State<double>> position = std::nullopt,
                bool byKind = true) {
    std::function<std::string(const Row&)> kind;
    if (byKind) kind = [](const Row& r) { return std::to_string(r.height); };
    return windowedList<Row>(
        std::move(rows), [](const Row& r) { return r.id; }, [this](const Row& r) { return row(r); }, style,
        std::move(kind), position);
  }
  int bodiesRun() const {
    int n = 0;
    for (const auto& [id, runs] : bodies) n += runs;
    return n;
  }
};

// The labels of the rows the host shows now, in list order.
std::vector<std::string> placedRows(const base::Json& node) {
  std::vector<std::string> found;
  if (node.is_object()) {
    if (node.contains("label") && node["label"].is_string() && node["label"].get<std::string>().starts_with("row "))
      found.push_back(node["label"].get<std::string>());
    for (const auto& [key, value] : node.items())
      for (std::string& label : placedRows(value)) found.push_back(std::move(label));
  } else if (node.is_array()) {
    for (const auto& value : node)
      for (std::string& label : placedRows(value)) found.push_back(std::move(label));
  }
  return found;
}

std::vector<std::string> names(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i < to; ++i) out.push_back("row " + std::to_string(i));
  return out;
}

class WindowedListTest : public testing::HostTest {
 protected:
  void scrollBy(double dy) {
    host().scroll({{100, 50}, 0, 0, ScrollPhase::began});
    host().scroll({{100, 50}, 0, dy, ScrollPhase::changed});
    host().scroll({{100, 50}, 0, 0, ScrollPhase::ended});
    settle();
  }
  Lists lists;
};

// 20-point rows in a 100-point viewport with 40 points built beyond each edge: the window runs
// from 40 points above what shows to 40 below.
TEST_F(WindowedListTest, OfTenThousandRowsOnlyThoseThatCanShowAreBuiltAndScrollingMovesTheWindow) {
  show(lists.windowed(rowsOf(10000), {.margin = 40, .expectedViewportHeight = kViewport.height}), kViewport);
  settle();
  EXPECT_EQ(placedRows(dump()), names(0, 7));
  EXPECT_EQ(lists.bodiesRun(), 7) << "each row in the window built once";

  struct Step {
    double dy;  // a gesture's delta: negative scrolls down
    int first;  // the window after it
    int end;
    int built;  // rows whose bodies ran: those that came into the window
  };
  const std::vector<Step> steps = {
      {-5, 0, 8, 1},     // row 7 comes within the margin
      {-5, 0, 8, 0},     // nothing comes or goes
      {-190, 8, 17, 9},  // position 200: all new
      {20, 7, 16, 1},    // back up a row: row 7 comes again, built again
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dy);
    lists.bodies.clear();
    scrollBy(s.dy);
    EXPECT_EQ(placedRows(dump()), names(s.first, s.end));
    EXPECT_EQ(lists.bodiesRun(), s.built);
  }
}

// An owner laying out around the list is told its content height, exact once rows of each
// kind were measured, and its position as it scrolls, clamped to the content.
TEST_F(WindowedListTest, TellsItsOwnerTheContentHeightAndThePositionAsItScrolls) {
  std::vector<ScrollMetrics> told;
  show(lists.windowed(rowsOf(50, {20, 30}),
                      {.spacing = 2, .margin = 40, .expectedViewportHeight = kViewport.height,
                       .onMetrics = [&told](const ScrollMetrics& m) { told.push_back(m); }}),
       kViewport);
  settle();
  ASSERT_FALSE(told.empty());
  const double content = 25 * 20 + 25 * 30 + 49 * 2;
  EXPECT_EQ(told.back().contentHeight, content);
  EXPECT_EQ(told.back().viewportHeight, kViewport.height);
  EXPECT_EQ(told.back().offset, 0);
  scrollBy(-73);
  EXPECT_EQ(told.back().offset, 73);
  scrollBy(-5000);
  EXPECT_EQ(told.back().offset, content - kViewport.height);
  EXPECT_EQ(told.back().contentHeight, content);
}

// Rows of three heights, 6 points apart, at positions reached by scrolling and set directly:
// each row in sight stands where a plain stack in a scroll view puts it, and the list scrolls
// exactly as far as the plain one.
TEST_F(WindowedListTest, RowsOfManyHeightsStandWhereAPlainStackPutsThem) {
  const std::vector<Row> rows = rowsOf(300, {20, 45, 70});
  std::optional<State<double>> windowedAt;
  std::optional<State<double>> plainAt;
  show(component("Both",
                 [&](Component& c) {
                   windowedAt = c.state("windowed", 0.0);
                   plainAt = c.state("plain", 0.0);
                   std::vector<View> plainRows;
                   for (const Row& r : rows)
                     plainRows.push_back(fillRect(Color::rgb(0.5, 0.5, 0.5))
                                             .frame(kViewport.width, r.height)
                                             .accessibilityLabel("plain " + r.id));
                   return hStack({lists.windowed(rows, {.spacing = 6}, *windowedAt).frame(200, 100),
                                  scrollView(vStack(std::move(plainRows), HorizontalAlignment::leading(), 6), *plainAt)
                                      .frame(200, 100)},
                                 VerticalAlignment::top(), 0);
                 }),
       {400, 100});
  settle();
  const auto expectAlike = [&] {
    const base::Json shown = dump();
    const std::vector<std::string> placed = placedRows(shown);
    ASSERT_FALSE(placed.empty());
    for (const std::string& row : placed) {
      const Rect windowed = testing::frameOf(testing::labelled(shown, row));
      const Rect plain = testing::frameOf(testing::labelled(shown, "plain " + row));
      EXPECT_DOUBLE_EQ(windowed.y, plain.y) << row;
      EXPECT_DOUBLE_EQ(windowed.height, plain.height) << row;
    }
  };
  for (const double position : {0.0, 130.0, 4321.5, 1e9}) {
    SCOPED_TRACE(position);
    windowedAt->set(position);
    plainAt->set(position);
    settle();
    expectAlike();
  }
  // Scrolled by a gesture to the very end: as far as the plain one goes.
  scrollBy(-1e9);
  host().scroll({{300, 50}, 0, 0, ScrollPhase::began});
  host().scroll({{300, 50}, 0, -1e9, ScrollPhase::changed});
  settle();
  EXPECT_DOUBLE_EQ(**windowedAt, **plainAt);
  EXPECT_GT(**plainAt, 0);
}

// A row whose inputs change to another height is measured again, and the rows below it move.
TEST_F(WindowedListTest, ARowThatGrowsIsMeasuredAgainAndPushesTheRowsBelow) {
  std::optional<State<double>> grown;
  show(component("List",
                 [&](Component& c) {
                   grown = c.state("grown", 20.0);
                   std::vector<Row> rows = rowsOf(100);
                   rows[1].height = **grown;
                   return lists.windowed(std::move(rows), {.margin = 40}, std::nullopt, false);
                 }),
       kViewport);
  settle();
  EXPECT_DOUBLE_EQ(frame("row 2").y, 40);
  grown->set(50);
  settle();
  EXPECT_DOUBLE_EQ(frame("row 1").height, 50);
  EXPECT_DOUBLE_EQ(frame("row 2").y, 70);
  EXPECT_EQ(placedRows(dump()), names(0, 6)) << "the window chosen again by the new height";
}

// Told an estimate on the first build, the rows in sight are measured and the list builds once
// more to stand them where they are. From then on a change within one row (its own state) runs
// that row alone: the list's body does not run again to measure it.
TEST_F(WindowedListTest, OnceMeasuredAChangeWithinARowLeavesTheListsBodyAlone) {
  std::optional<State<bool>> lit;
  int listBodies = 0;  // each of the list's body runs asks every row's id
  auto idOf = [&listBodies](const Row& r) {
    if (r.id == "row 0") ++listBodies;
    return r.id;
  };
  auto row = [&lit](const Row& r) {
    return component("Row", r, [&lit](Component& c, const Row& in) {
      const State<bool> on = c.state("lit", false);
      if (in.id == "row 1") lit = on;
      return fillRect(*on ? Color::rgb(1, 0, 0) : Color::rgb(0, 0, 1))
          .frame(kViewport.width, in.height)
          .accessibilityLabel(in.id);
    });
  };
  show(windowedList<Row>(rowsOf(3, {30}), idOf, row, {.margin = 40, .expectedViewportHeight = kViewport.height}),
       kViewport);
  settle();
  ASSERT_TRUE(lit);
  EXPECT_GE(listBodies, 2) << "built by the estimate, then by the measured heights";
  for (const bool on : {true, false, true}) {
    listBodies = 0;
    lit->set(on);
    settle();
    EXPECT_EQ(listBodies, 0) << on;
    EXPECT_EQ(host().lastBuildStats().bodiesRun, 1) << on;
  }
}

// A row arrives at the top of a long list scrolled to its middle, with an animation. The
// rebuild walks and compares the rows of the window, not the list, and a frame presents the same
// views at 60 rows and at 600; a row that the arrival takes out of sight is where it goes, and
// one that a departure brings into sight moves in from where it was.
TEST_F(WindowedListTest, AnArrivalCostsTheRowsInSightAndARowComingIntoSightMovesFromWhereItWas) {
  struct Case {
    int rows;
    ViewHost::MotionStats stats;
  };
  std::vector<Case> cases = {{60, {}}, {600, {}}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.rows);
    std::optional<State<int>> change;
    std::optional<State<double>> position;
    show(component("List",
                   [&, count = c.rows](Component& cc) {
                     change = cc.state("change", 0);
                     position = cc.state("position", 200.0);
                     std::vector<Row> rows = rowsOf(count);
                     if (**change > 0) rows.insert(rows.begin(), Row{"arrived", 20});
                     if (**change < 0) rows.erase(rows.begin());
                     return lists.windowed(std::move(rows), {.margin = 40}, *position);
                   }),
         kViewport);
    settle();
    EXPECT_DOUBLE_EQ(frame("row 10").y, 0);
    change->set(1, Animation::linear(1));
    settle();
    c.stats = host().lastMotionStats();
    advance(0.5);
    EXPECT_GT(frame("row 10").y, 0) << "in sight: on its way down";
    EXPECT_LT(frame("row 10").y, 20);
    advance(1);
    EXPECT_DOUBLE_EQ(frame("row 10").y, 20);
    EXPECT_FALSE(host().isAnimating());

    // The arrival and row 0 taken away: row 15, below what shows, comes into sight from below.
    EXPECT_DOUBLE_EQ(frame("row 15").y, 120);
    change->set(-1, Animation::linear(1));
    settle();
    advance(0.5);
    EXPECT_GT(frame("row 15").y, 80);
    EXPECT_LT(frame("row 15").y, 120);
    advance(1);
    EXPECT_DOUBLE_EQ(frame("row 15").y, 80);
  }
  EXPECT_GT(cases[0].stats.viewsWalked, 0);
  EXPECT_EQ(cases[0].stats.viewsWalked, cases[1].stats.viewsWalked);
  EXPECT_EQ(cases[0].stats.viewsCompared, cases[1].stats.viewsCompared);
}

}  // namespace
}  // namespace ui::windowed_list_test
