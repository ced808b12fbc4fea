// The usage page: what it works out of a view for a range (cut lists, sums, the top models), the
// day the chart's position names when the host's two lists differ in length, the summary's
// lines, and the page in the real panel: its pickers, lists, note, task taps and height.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/panel/usage_page.h"
#include "apps/desktop/native/statusdock/panel/tests/open_panel.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"

namespace statusdock::panel {
namespace {

using testing::kPanelClosed;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::ofKind;
using ui::testing::textNode;

// Day texts from 2026-03-01 on, one a day.
std::vector<std::string> daysFrom(int first, int count) {
  std::vector<std::string> days;
  for (int d = first; d < first + count; ++d) days.push_back("2026-03-" + std::string(d < 10 ? "0" : "") + std::to_string(d));
  return days;
}

// Records whose codex amount is their own number, 1, 2, 3…: each day tells which it is.
std::vector<MBDaily> numbered(int first, int count) {
  std::vector<MBDaily> daily;
  for (int n = first; n < first + count; ++n) daily.push_back({{0, static_cast<double>(n), 0}, 0, {0, 0, 0}});
  return daily;
}

MBView usageView(std::vector<std::string> days, std::vector<MBDaily> daily, std::string scope = "all") {
  MBView v;
  v.locale = "en";
  v.moneySymbol = "$";
  v.usage.days = std::move(days);
  v.usage.scopes["all"].daily = std::move(daily);
  v.settings.scope = std::move(scope);
  return v;
}

// Found by argument-dependent lookup, so failures print the lines.
}  // namespace
void PrintTo(const UsageSummary& s, std::ostream* os) { *os << "{" << s.figure << " | " << s.first << " | " << s.second << "}"; }
namespace {

TEST(UsagePageData, CutsDaysAndRecordsToTheRangeApartAndSumsByHarness) {
  struct Case {
    const char* name;
    int range;
    int days, records;
    std::size_t keptDays, keptRecords;
  };
  for (const Case& c : {Case{"range 7 of 30", 7, 30, 30, 7, 7}, Case{"range 90 of 40", 90, 40, 40, 40, 40},
                        Case{"more days than records", 30, 45, 12, 30, 12}}) {
    const UsagePageData data = usagePageData(usageView(daysFrom(1, c.days), numbered(1, c.records)), c.range);
    EXPECT_EQ(data.days.size(), c.keptDays) << c.name;
    EXPECT_EQ(data.daily.size(), c.keptRecords) << c.name;
    EXPECT_EQ(data.days.back(), daysFrom(1, c.days).back()) << c.name;
    double codex = 0;
    for (int n = c.records - static_cast<int>(c.keptRecords) + 1; n <= c.records; ++n) codex += n;
    EXPECT_EQ(data.byHarness[1], codex) << c.name;
    EXPECT_EQ(data.total, codex) << c.name;
  }
}

TEST(UsagePageData, FallsBackToAllAndShowsNothingWithoutScopeData) {
  MBView v = usageView(daysFrom(1, 3), {{{1, 2, 3, 100}, 0.5, {10, 20, 30}}, {{4}, 0, {}}}, "local");
  v.usage.scopes["all"].note = "At API prices.";
  UsagePageData data = usagePageData(v, 30);
  EXPECT_EQ(data.daily.size(), 2u);
  // Entries past the third are not a harness's; a short list counts its missing ones as 0.
  EXPECT_EQ(data.byHarness, (std::array<double, 3>{5, 2, 3}));
  EXPECT_EQ(data.total, 10);
  EXPECT_EQ(data.note, "At API prices.");

  v.usage.scopes.clear();
  data = usagePageData(v, 30);
  EXPECT_TRUE(data.daily.empty());
  EXPECT_EQ(data.total, 0);
  EXPECT_TRUE(data.topModels.empty());
  EXPECT_EQ(data.note, "");
  EXPECT_EQ(data.days.size(), 3u);
}

TEST(UsagePageData, TopModelsAreTheFiveThatSpentMostKeepingTheHostsOrderOnTies) {
  MBView v = usageView({}, {});
  std::vector<MBModelUsage> models;
  for (const auto& [name, money] : std::vector<std::pair<const char*, double>>{
           {"a", 5}, {"b", 0}, {"c", 5}, {"d", 9}, {"e", 1}, {"f", 3}, {"g", 2}}) {
    models.push_back({name, "codex", money, 0});
  }
  v.usage.scopes["all"].models["7"] = models;
  std::vector<std::string> names;
  for (const MBModelUsage& m : usagePageData(v, 7).topModels) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"d", "a", "c", "f", "g"}));
  EXPECT_TRUE(usagePageData(v, 30).topModels.empty());  // read under the range's own key
}

// The chart plots the last n of both lists (n the shorter length) and counts its positions from
// the oldest of them; the page takes the day and the record at the same place from each list's
// end, so a picked day shows its own figures.
TEST(SelectedDay, PairsTheListsFromTheirEnds) {
  struct Case {
    const char* name;
    int days, records;
    std::optional<int> selection;
    std::optional<std::string> day;
    double record;  // the record's number (its codex amount)
  };
  for (const Case& c : {Case{"more days than records, first plotted", 10, 7, 0, "2026-03-04", 1},
                        Case{"more days than records, last plotted", 10, 7, 6, "2026-03-10", 7},
                        Case{"more records than days", 5, 9, 1, "2026-03-02", 6},
                        Case{"same length", 5, 5, 2, "2026-03-03", 3},
                        Case{"past the plotted days", 10, 7, 7, std::nullopt, 0},
                        Case{"negative", 10, 7, -1, std::nullopt, 0},
                        Case{"no selection", 10, 7, std::nullopt, std::nullopt, 0}}) {
    const UsagePageData data = usagePageData(usageView(daysFrom(1, c.days), numbered(1, c.records)), 30);
    const std::optional<SelectedDay> got = selectedDay(data, c.selection);
    ASSERT_EQ(got.has_value(), c.day.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->day, *c.day) << c.name;
    EXPECT_EQ(got->record.moneyAt(1), c.record) << c.name;
  }
}

TEST(HarnessPercent, RoundsHalvesAwayFromZeroOfASafeTotal) {
  EXPECT_EQ(harnessPercent(6, 8), 75);
  EXPECT_EQ(harnessPercent(2, 8), 25);
  EXPECT_EQ(harnessPercent(0, 8), 0);
  EXPECT_EQ(harnessPercent(1, 8), 13);  // 12.5
  EXPECT_EQ(harnessPercent(0, 0), 0);
}

class UsageSummaryLines : public ::testing::Test {
 protected:
  void SetUp() override {
    MBView v = usageView({}, {});
    v.strings = {{"wideCaptionMoney_other", "Last {{n}} days"}, {"scopeLocal", "this Mac"}, {"scopeAll", "everywhere"},
                 {"dailyAverage", "Avg"}, {"paid", "Paid"}, {"tokenUnit", "tok"}, {"noUsage", "Nothing"},
                 {"harness.codex", "Codex"}, {"harness.claude-code", "Claude"}, {"harness.pi", "Pi"}};
    store.apply(v);
  }
  statusdock::testing::CapturedOutput output;
  Bridge bridge = output.bridge();
  Fmt fmt{[] { return statusdock::Date{}; }};
  MenubarStore store{bridge, fmt};
};

TEST_F(UsageSummaryLines, TheRangeSummaryAveragesOverTheWholeRange) {
  UsagePageData data;
  data.range = 90;
  data.daily = {{{10, 20, 0}, 1.5, {1000, 2000, 500}}, {{5, 5, 5}, 2, {0, 0, 1500}}};
  data.byHarness = {15, 25, 5};
  data.total = 45;
  EXPECT_EQ(usageSummary(store, data, "local", std::nullopt),
            (UsageSummary{"$45.00", "Last 90 days \u00B7 this Mac", "Avg $0.50 \u00B7 Paid $3.50 \u00B7 5K tok"}));
  EXPECT_EQ(usageSummary(store, data, "all", std::nullopt).first, "Last 90 days \u00B7 everywhere");
}

TEST_F(UsageSummaryLines, ASelectedDayShowsItsOwnFiguresWithItsHarnessesInDrawingOrder) {
  UsagePageData data;
  data.days = {"2026-03-09", "2026-03-10"};
  data.daily = {{{2, 1.5, 0.25, 4}, 0, {}}, {{0, 0, 0}, 0, {}}};
  EXPECT_EQ(usageSummary(store, data, "all", 0),
            (UsageSummary{"$7.75", "Mar 9 Mon", "Codex $1.50 \u00B7 Claude $2.00 \u00B7 Pi $0.25"}));
  EXPECT_EQ(usageSummary(store, data, "all", 1), (UsageSummary{"$0.00", "Mar 10 Tue", "Nothing"}));
}

base::Json pageView() {
  base::Json v = statusdock::testing::validViewJson();
  v["strings"] = {{"range7", "7 days"},      {"range30", "30 days"},     {"range90", "90 days"},
                  {"listModels_other", "Models {{n}}"}, {"listTasks", "Tasks"}, {"wideCaptionMoney_other", "Last {{n}} days"},
                  {"noUsage", "No usage"},   {"noTasksToday", "No tasks"}, {"back", "Back"}, {"running", "Running"}};
  base::Json days = base::Json::array();
  for (const std::string& d : daysFrom(1, 12)) days.push_back(d);
  base::Json daily = base::Json::array();
  for (int n = 1; n <= 9; ++n) daily.push_back({{"money", {0, n, 0}}, {"paid", 0}, {"tokens", {0, 0, 0}}});
  v["usage"] = {{"days", days},
                {"scopes", {{"all", {{"daily", daily},
                                     {"models", {{"30", {{{"name", "big-model"}, {"harness", "codex"}, {"money", 40}, {"tokens", 1}}}},
                                                 {"7", base::Json::array()}}},
                                     {"note", "Prices are estimates. They may change."}}}}}};
  return v;
}

class UsagePanel : public testing::OpenPanel {
 protected:
  std::string figure() {
    // The summary's figure: the one text in the number face's size.
    const auto big = findAll(dump(), [](const base::Json& n) {
      return n.value("kind", "") == "text" && n["font"].value("size", 0.0) > 20;
    });
    return big.size() == 1 ? big[0]["text"].get<std::string>() : "";
  }
  ui::Rect chart() { return frameOf(one("canvas")); }
};

// Hovering the chart's first and last plotted days (twelve day texts, nine records: the last nine
// of each are paired) shows each day's own date and money; leaving returns to the range.
TEST_F(UsagePanel, HoveringTheChartShowsThePickedDayOwnFiguresWhenTheListsDifferInLength) {
  openOn(pageView(), Page::usage());
  EXPECT_EQ(figure(), "$45.00");
  const ui::Rect plot = chart();
  struct Case {
    double x;
    const char* figure;
    const char* date;
  };
  for (const Case& c : {Case{plot.x + 1, "$1.00", "Mar 4 Wed"}, Case{plot.maxX() - 1, "$9.00", "Mar 12 Thu"}}) {
    hover({c.x, plot.y + plot.height / 2});
    advance(0.5);  // the figure counts to the day's amount
    EXPECT_EQ(figure(), c.figure) << c.date;
    EXPECT_TRUE(textNode(dump(), c.date).contains("frame")) << c.date;
  }
  hover({plot.x + 1, plot.y + plot.height / 2});
  advance(0.5);
  store.usageRange.set(7);  // a new range drops the picked day, with the pointer still there
  advance(1);
  EXPECT_EQ(figure(), "$42.00");
  EXPECT_TRUE(textNode(dump(), "Last 7 days \u00B7 scopeAll").contains("frame"));
  hover({1, 1});
}

// A new figure counts from the one shown to its own over the quick animation, in money's form.
TEST_F(UsagePanel, TheFigureCountsToANewAmount) {
  openOn(pageView(), Page::usage());
  ASSERT_EQ(figure(), "$45.00");
  store.usageRange.set(7);  // the last seven records: 3 + 4 + … + 9
  advance(0.01);
  std::vector<double> shown;
  for (int step = 0; step < 4; ++step) {
    shown.push_back(std::stod(figure().substr(1)));
    advance(0.06);
  }
  EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
  EXPECT_LT(shown.front(), 45);
  EXPECT_GT(shown.back(), 42);
  advance(0.5);
  EXPECT_EQ(figure(), "$42.00");
}

// The pickers write the store, and nothing to the host; the list follows the switch.
TEST_F(UsagePanel, TheRangePickerAndTheListSwitchWriteTheStoreOnly) {
  openOn(pageView(), Page::usage());
  output.out.clear();
  struct Step {
    const char* tap;
    int range;
    UsageList list;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  const Step steps[] = {
      {"7 days", 7, UsageList::models, {"Models 7", "No usage"}, {"big-model"}},
      {"30 days", 30, UsageList::models, {"Models 30", "big-model", "$40.00"}, {"No usage"}},
      {"Tasks", 30, UsageList::tasks, {"T, $1.50"}, {"big-model"}},
      {"90 days", 90, UsageList::tasks, {"Models 90", "T, $1.50"}, {}},
      {"Models 90", 90, UsageList::models, {"No usage"}, {"T, $1.50"}},
  };
  for (const Step& s : steps) {
    click(s.tap);
    advance(0.5);
    EXPECT_EQ(store.usageRange.get(), s.range) << s.tap;
    EXPECT_EQ(store.usageList.get(), s.list) << s.tap;
    for (const std::string& label : s.shown) {
      EXPECT_TRUE(shows(label) || textNode(dump(), label).contains("frame")) << s.tap << ": " << label;
    }
    for (const std::string& label : s.hidden) {
      EXPECT_FALSE(shows(label) || textNode(dump(), label).contains("frame")) << s.tap << ": " << label;
    }
  }
  EXPECT_TRUE(output.out.empty());
  EXPECT_TRUE(controller.isOpen());
}

TEST_F(UsagePanel, ATaskTapOpensItsSessionThenClosesThePanel) {
  base::Json v = pageView();
  v["tasks"].push_back({{"sessionId", "s2"}, {"title", "U"}, {"harness", "pi"}, {"logoSvg", "x"}, {"value", 3},
                        {"tokens", 1}, {"running", true}, {"idleStatus", ""}, {"meta", ""}});
  store.usageList.set(UsageList::tasks);
  openOn(v, Page::usage());
  // By value, the running one first.
  EXPECT_LT(content().frameOfLabel("U, Running, $3.00")->y, content().frameOfLabel("T, $1.50")->y);
  output.out.clear();
  click("T, $1.50");
  EXPECT_EQ(output.out, (std::vector<std::string>{"{\"sessionId\":\"s1\",\"type\":\"open-session\"}\n", kPanelClosed}));
  EXPECT_FALSE(controller.isOpen());
}

TEST_F(UsagePanel, TheNoteWrapsUnderTheListAndAnEmptyNoteShowsNothing) {
  base::Json v = pageView();
  v["usage"]["scopes"]["all"]["note"] = std::string(20, 'x') + " " + std::string(30, 'y') + " " + std::string(40, 'z');
  openOn(v, Page::usage());
  const base::Json note = textNode(dump(), v["usage"]["scopes"]["all"]["note"].get<std::string>());
  ASSERT_TRUE(note.contains("frame"));
  EXPECT_GT(note["lines"].get<int>(), 1);
  EXPECT_FALSE(note["truncated"].get<bool>());
  close();
  v["usage"]["scopes"]["all"]["note"] = "";
  openOn(v, Page::usage());
  const auto texts = ofKind(dump(), "text");
  EXPECT_TRUE(std::none_of(texts.begin(), texts.end(), [](const base::Json& t) { return t["text"] == ""; }));
}

// Two thousand tasks: only the rows that can show are built and placed, and scrolling places the
// rows it brings into sight, tells the page its position (the header's edge line shows) and
// leaves the page's height where it was.
TEST_F(UsagePanel, OfTwoThousandTasksOnlyThoseThatCanShowArePlacedAndScrollingBringsTheNext) {
  base::Json v = pageView();
  v["tasks"] = base::Json::array();
  for (int i = 0; i < 2000; ++i) {
    char title[16];
    std::snprintf(title, sizeof title, "Task %04d", i);
    v["tasks"].push_back({{"sessionId", "s" + std::to_string(i)}, {"title", title}, {"harness", "pi"}, {"logoSvg", "x"},
                          {"value", 5000 - i}, {"tokens", 1}, {"running", false}, {"idleStatus", ""}, {"meta", ""}});
  }
  store.usageList.set(UsageList::tasks);
  openOn(v, Page::usage());
  const double height = controller.panel()->frame().height;
  const std::vector<std::string> first = testing::placedLabels(dump(), "Task ");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first.front().starts_with("Task 0000, ")) << first.front();
  EXPECT_LT(first.size(), 60u) << "rows far below the panel's foot are not placed";
  auto edgeLineShows = [this] {
    const auto lines = findAll(dump(), [](const base::Json& n) {
      return n.value("kind", "") == "shape" && n.contains("frame") && frameOf(n).height == 0.5;
    });
    return !lines.empty() && lines.front().value("opacity", 1.0) > 0;
  };
  EXPECT_FALSE(edgeLineShows());

  const platform::Point inside{100, height - 60};
  testing::scrollGesture(content(), inside, -3000);
  advance(1);
  const std::vector<std::string> later = testing::placedLabels(dump(), "Task ");
  ASSERT_FALSE(later.empty());
  EXPECT_LT(later.size(), 60u);
  EXPECT_GT(later.front(), first.back()) << "the rows shown now lie below all those shown before";
  EXPECT_TRUE(edgeLineShows());
  EXPECT_EQ(controller.panel()->frame().height, height);
}

// The page asks for its header and scrolled content plus one point, rounded up, and the panel
// takes that height, on a tall layout and a short one.
TEST_F(UsagePanel, AsksForTheCeilingOfHeaderAndContentAndThePanelTakesIt) {
  openOn(pageView(), Page::usage());
  for (const bool isShort : {false, true}) {
    store.shortLayout.set(isShort);
    advance(1);
    EXPECT_EQ(chart().height, isShort ? 84 : 100);
    const base::Json scroll = one("scroll");
    const double header = frameOf(scroll).y - 0.5;
    const double wanted = std::ceil(header + scroll["contentHeight"].get<double>() + 1);
    std::printf("usage, %s: header %.3f + content %.3f + 1 -> asks %.0f\n", isShort ? "short" : "tall", header,
                scroll["contentHeight"].get<double>(), asked());
    EXPECT_EQ(asked(), wanted) << isShort;
    EXPECT_EQ(controller.panel()->frame().height, wanted) << isShort;
  }
}

}  // namespace
}  // namespace statusdock::panel
