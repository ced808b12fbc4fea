// The task overview on the virtual clock: the three tabs with their counts and the store's
// choice, the activity lists with their limit and the row that shows all, the activity rows'
// age and running clock, the task list by value with its shares, bars and total, the taps that
// open a session, and animations that move without building the overview again.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/activity_rows.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/main_page.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/task_list.h"
#include "apps/desktop/native/statusdock/panel/task_overview.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/virtual_clock.h"
#include "ui/accessibility.h"

namespace statusdock::panel::task_overview_test {
namespace {

using statusdock::Date;
using testing::PanelHostTest;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::labelled;
using ui::testing::ofKind;

// The virtual clock's start, in milliseconds since 1970.
constexpr double kNowMs = 1767225600000.0;

const base::Json kStrings = {
    {"tabUnread", "Unread"},        {"tabOngoing", "Ongoing"},          {"tabUsage", "Usage"},
    {"noUnread", "Nothing unread"}, {"noOngoing", "Nothing running"},   {"allTasks", "Show all"},
    {"collapseTasks", "Show less"}, {"activityNow", "now"},             {"activityMinutes_one", "{{n}} min"},
    {"activityMinutes_other", "{{n}} mins"}, {"activityHours_one", "{{n}} hr"}, {"activityHours_other", "{{n}} hrs"},
    {"activityDays_one", "{{n}} day"}, {"activityDays_other", "{{n}} days"}, {"running", "Running"},
    {"moreTasks_one", "{{n}} more task"}, {"moreTasks_other", "{{n}} more tasks"}, {"tasks", "Tasks"},
    {"tokenUnit", "tokens"},        {"noTasksToday", "No tasks today"}};

base::Json activity(const std::string& id, const std::string& phase, bool attention = false) {
  return {{"sessionId", id}, {"title", "Activity " + id}, {"logoSvg", "x"},      {"companion", false},
          {"attention", attention}, {"phase", phase},   {"preview", "preview " + id}, {"status", "status " + id},
          {"lastActivityAtMs", kNowMs - 120000}};
}

base::Json task(const std::string& id, double value, double tokens = 1000) {
  return {{"sessionId", id},   {"title", "Task " + id}, {"harness", "codex"}, {"logoSvg", "x"},   {"value", value},
          {"tokens", tokens}, {"running", false},      {"idleStatus", "Idle"}, {"meta", "meta " + id}};
}

// Every text drawn inside `node`, in order.
std::vector<std::string> texts(const base::Json& node) {
  std::vector<std::string> out;
  for (const base::Json& t : ofKind(node, "text")) out.push_back(t["text"]);
  return out;
}

bool contains(const std::vector<std::string>& all, const std::string& text) {
  return std::find(all.begin(), all.end(), text) != all.end();
}

class TaskOverview : public PanelHostTest {
 protected:
  TaskOverview() : bridge(out.bridge()), fmt([] { return Date{}; }), store(bridge, fmt) {
    auto a = std::make_shared<PanelActions>();
    a->emitAndClose = [this](const base::Json& event) { events.push_back(event); };
    a->logo = [](const std::string&, ui::Color, double size) { return ui::emptyView().frame(size, size); };
    actions = a;
  }

  static base::Json viewWith(base::Json activities, base::Json tasks, int measuredSources = 5) {
    base::Json v = statusdock::testing::validViewJson();
    v["strings"] = kStrings;
    if (!activities.is_null()) {
      // The host counts the activities that wait for the user.
      v["attentionCount"] = std::count_if(activities.begin(), activities.end(),
                                          [](const base::Json& a) { return a["attention"] == true; });
      v["activities"] = std::move(activities);
    }
    v["tasks"] = std::move(tasks);
    // Sources without a tube, so that what moves on the page is the task block's own.
    base::Json source = v["sources"][0];
    source["kind"] = "payg";
    v["sources"] = base::Json::array();
    for (int i = 0; i < measuredSources; ++i) {
      source["id"] = "s" + std::to_string(i);
      v["sources"].push_back(source);
    }
    return v;
  }

  // Applies `json`, lets the store pick the tab as a panel opening does, and shows the overview;
  // `bodies` counts the builds of the view around it.
  void showOverview(const base::Json& json, bool isShort = false, bool reduceMotion = false) {
    std::string error;
    auto decoded = MBView::fromJson(json, error);
    ASSERT_TRUE(decoded) << error;
    view = *decoded;
    store.apply(*view);
    store.shortLayout.set(isShort);
    store.openTaskTab();
    ui::View root = ui::component("Around", [this](ui::Component&) {
      ++bodies;
      return mainPage(store, *view);
    });
    show(root.environment(kPanelActionsKey, actions)
             .environment("reduceMotion", [reduceMotion](ui::Environment& e) { e.reduceMotion = reduceMotion; }),
         {store.narrowWidth.get(), 900});
    host().setOnPresented([this](std::shared_ptr<const ui::RenderNode> shown) { presented = std::move(shown); });
    settle();
  }

  // The activity and task rows shown, top to bottom.
  std::vector<base::Json> overviewRows() const {
    std::vector<base::Json> rows = ofKind(dump(), "ActivityRow");
    for (base::Json& row : ofKind(dump(), "TaskRow")) rows.push_back(std::move(row));
    return rows;
  }
  // The timelines of those rows: their clocks.
  std::size_t rowTimelines() const {
    std::size_t count = 0;
    for (const base::Json& row : overviewRows()) count += ofKind(row, "timeline").size();
    return count;
  }
  // The labels of the activity or task rows shown, top to bottom.
  std::vector<std::string> rowLabels() const {
    std::vector<std::string> labels;
    auto hasLabel = [](const base::Json& n) { return n.contains("label"); };
    for (const std::string kind : {"ActivityRow", "TaskRow"}) {
      for (const base::Json& row : ofKind(dump(), kind)) labels.push_back(findAll(row, hasLabel).front()["label"]);
    }
    return labels;
  }
  std::optional<std::string> tabValue(const std::string& title) const {
    const base::Json tab = labelled(dump(), title);
    if (!tab.contains("value")) return std::nullopt;
    return tab["value"].get<std::string>();
  }
  bool tabSelected(const std::string& title) const {
    for (const auto& e : ui::accessibilityElements(*presented)) {
      if (e.label == title) return e.has("selected");
    }
    ADD_FAILURE() << "no tab " << title;
    return false;
  }
  // The More row's label and value, if one is shown.
  std::optional<std::pair<std::string, std::string>> moreRow() const {
    const auto rows = ofKind(dump(), "MoreRow");
    if (rows.empty()) return std::nullopt;
    const base::Json a = findAll(rows.front(), [](const base::Json& n) { return n.contains("label"); }).front();
    return std::pair{a["label"].get<std::string>(), a["value"].get<std::string>()};
  }
  void clickMore() {
    const auto rows = ofKind(dump(), "MoreRow");
    ASSERT_FALSE(rows.empty());
    const ui::Rect r = frameOf(rows.front());
    host().pointer({ui::PointerPhase::down, {r.x + r.width / 2, r.y + r.height / 2}});
    host().pointer({ui::PointerPhase::up, {r.x + r.width / 2, r.y + r.height / 2}});
    settle();
  }

  statusdock::testing::CapturedOutput out;
  Bridge bridge;
  Fmt fmt;
  MenubarStore store;
  std::shared_ptr<const PanelActions> actions;
  std::vector<base::Json> events;
  std::optional<MBView> view;
  std::shared_ptr<const ui::RenderNode> presented;
  int bodies = 0;
};

TEST(ActivityTime, AgesInWholeUnitsAndTheClockOnlyWhileRunningWithAStart) {
  platform::VirtualClock clock;
  statusdock::testing::CapturedOutput out;
  Bridge bridge = out.bridge();
  Fmt fmt([] { return Date{}; });
  MenubarStore store(bridge, fmt);
  std::string error;
  base::Json v = statusdock::testing::validViewJson();
  v["strings"] = kStrings;
  store.apply(*MBView::fromJson(v, error));

  const double now = kNowMs / 1000;
  struct Case {
    std::string phase;
    std::optional<double> startedAgo;  // seconds
    double lastAgo;                    // seconds
    std::string expected;
  };
  const Case cases[] = {
      {"idle", std::nullopt, 59, "now"},
      {"idle", std::nullopt, 60, "1 min"},
      {"idle", std::nullopt, 3599, "59 mins"},
      {"idle", std::nullopt, 3600, "1 hr"},
      {"idle", std::nullopt, 86399, "23 hrs"},
      {"idle", std::nullopt, 86400, "1 day"},
      {"idle", std::nullopt, 9 * 86400 + 5, "9 days"},
      {"idle", std::nullopt, -600, "now"},               // a last activity in the future
      {"idle", std::nullopt, 1e30, "6250000000000000 days"},  // held inside the integer range
      {"idle", 65, 3600, "1 hr"},                         // a start counts only while running
      {"running", 65, 3600, "1:05"},
      {"running", 3725, 5, "62:05"},
      {"running", -30, 5, "0:00"},  // a start in the future
      {"running", std::nullopt, 120, "2 mins"},
      {"needs-interaction", 65, 120, "2 mins"},
  };
  for (const Case& c : cases) {
    MBActivity a;
    a.phase = c.phase;
    if (c.startedAgo) a.startedAtMs = (now - *c.startedAgo) * 1000;
    a.lastActivityAtMs = (now - c.lastAgo) * 1000;
    EXPECT_EQ(activityTimeText(store, a, now), c.expected) << c.phase << " " << c.lastAgo;
  }
}

TEST(ActivitySecondLine, StatusAndPreviewForTheUserToActOnElseThePreview) {
  struct Case {
    std::string phase, status, preview, expected;
  };
  const Case cases[] = {
      {"needs-interaction", "Asks", "Allow?", "Asks \u00B7 Allow?"},
      {"error", "Failed", "Failed", "Failed"},
      {"error", "Failed", "disk full", "Failed \u00B7 disk full"},
      {"running", "Busy", "Editing", "Editing"},
      {"Error", "Failed", "x", "x"},  // phases are case-sensitive
  };
  for (const Case& c : cases) {
    MBActivity a;
    a.phase = c.phase;
    a.status = c.status;
    a.preview = c.preview;
    EXPECT_EQ(activitySecondLine(a), c.expected) << c.phase;
  }
}

TEST(TaskOrder, LargerValuesFirstAndEqualValuesInTheHostsOrder) {
  std::vector<MBTask> tasks;
  for (const auto& [id, value] : {std::pair{"A", 3.0}, {"B", 5.0}, {"C", 5.0}, {"D", 1.0}, {"E", 5.0}}) {
    MBTask t;
    t.sessionId = id;
    t.value = value;
    tasks.push_back(t);
  }
  std::vector<std::string> ids;
  for (const MBTask& t : taskOrder(tasks)) ids.push_back(t.sessionId);
  EXPECT_EQ(ids, (std::vector<std::string>{"B", "C", "E", "A", "D"}));
}

TEST(TaskShare, PercentRoundsHalfAwayFromZeroAndTheBarKeepsItsPlace) {
  struct Case {
    double share;
    std::int64_t percent;
    double fill;  // in a row 348 wide: a bar 290 long
  };
  const Case cases[] = {
      {5.0 / 14, 36, 290 * 5.0 / 14}, {3.0 / 14, 21, 290 * 3.0 / 14}, {0.125, 13, 36.25}, {0.004, 0, 4},
      {0.005, 1, 4},                  {0, 0, 4},                      {1, 100, 290},      {-0.5, -50, 4},
      {1e300, 9'000'000'000'000'000'000, 290e300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sharePercent(c.share), c.percent) << c.share;
    const ShareBarGeometry bar = shareBarGeometry({348, 42}, c.share);
    EXPECT_EQ(bar.track, (ui::Rect{48, 37, 290, 2})) << c.share;
    EXPECT_DOUBLE_EQ(bar.fillWidth, c.fill) << c.share;
  }
  // A row narrower than the bar's insets has no track at all.
  EXPECT_EQ(shareBarGeometry({50, 40}, 0.5).track.width, 0);
}

// Counts follow their lists: an activity that needs the user and waits is in both; an idle one
// without attention in neither; the usage tab never counts.
TEST_F(TaskOverview, TabsCountTheirListsAndTheUsageTabNever) {
  struct Case {
    const char* name;
    base::Json activities;
    std::optional<std::string> unread, ongoing;
  };
  const Case cases[] = {
      {"no activities", nullptr, std::nullopt, std::nullopt},
      {"none in either list", {activity("a", "idle"), activity("b", "Running")}, std::nullopt, std::nullopt},
      {"mixed",
       {activity("a", "needs-interaction", true), activity("b", "running"), activity("c", "idle", true),
        activity("d", "idle")},
       "2", "2"},
  };
  for (const Case& c : cases) {
    showOverview(viewWith(c.activities, base::Json::array()));
    EXPECT_EQ(tabValue("Unread"), c.unread) << c.name;
    EXPECT_EQ(tabValue("Ongoing"), c.ongoing) << c.name;
    EXPECT_EQ(tabValue("Usage"), std::nullopt) << c.name;
    // The bare title alone is drawn where there is no count.
    EXPECT_EQ(texts(labelled(dump(), "Usage")), std::vector<std::string>{"Usage"}) << c.name;
  }
}

// A tap on a tab shows its list, marks it selected and underlines it; the empty lists say so.
TEST_F(TaskOverview, ATabTapShowsItsListSelectedAndUnderlined) {
  showOverview(viewWith({activity("a", "needs-interaction", true), activity("b", "running"), activity("c", "idle", true)},
                        {task("t", 2)}));
  struct Step {
    const char* tab;
    std::vector<std::string> rows;
  };
  const Step steps[] = {
      {"Ongoing", {"Activity a", "Activity b"}},
      {"Usage", {"Task t, $2.00"}},
      {"Unread", {"Activity a", "Activity c"}},
  };
  for (const Step& s : steps) {
    click(s.tab);
    EXPECT_EQ(rowLabels(), s.rows) << s.tab;
    for (const char* title : {"Unread", "Ongoing", "Usage"}) {
      const bool chosen = std::string(title) == s.tab;
      EXPECT_EQ(tabSelected(title), chosen) << s.tab << " / " << title;
      const base::Json line = shapesNamed(labelled(dump(), title), "capsule").front();
      EXPECT_EQ(line["fill"], chosen ? "#26221C99" : "#00000000") << s.tab << " / " << title;
      EXPECT_EQ(frameOf(line).width, 12);
      EXPECT_EQ(frameOf(line).height, 1.5);
      EXPECT_DOUBLE_EQ(frameOf(line).maxY(), frame(title).maxY());
    }
  }

  for (const auto& [tab, empty] : {std::pair{"Unread", "Nothing unread"}, {"Ongoing", "Nothing running"}}) {
    showOverview(viewWith(nullptr, base::Json::array()));
    click(tab);
    EXPECT_TRUE(rowLabels().empty()) << tab;
    EXPECT_TRUE(contains(texts(dump()), empty)) << tab;
    EXPECT_EQ(moreRow(), std::nullopt) << tab;
  }
}

// The list shows three rows (two in the short panel) and a row that shows them all with the
// count of the whole list; it then collapses them again, and any tab tap collapses too.
TEST_F(TaskOverview, TheActivityListShowsItsLimitAndAllBehindTheMoreRow) {
  struct Case {
    int count;
    bool isShort;
    std::size_t collapsed;  // rows shown before the More row's tap; none: no More row
    bool more;
  };
  const Case cases[] = {{4, false, 3, true}, {3, false, 3, false}, {3, true, 2, true}, {2, true, 2, false}};
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.count) + (c.isShort ? " short" : " tall");
    base::Json list = base::Json::array();
    for (int i = 0; i < c.count; ++i) list.push_back(activity(std::to_string(i), "running"));
    showOverview(viewWith(list, base::Json::array()), c.isShort);
    ASSERT_TRUE(tabSelected("Ongoing")) << name;
    EXPECT_EQ(rowLabels().size(), c.collapsed) << name;
    const std::string all = std::to_string(c.count);
    if (!c.more) {
      EXPECT_EQ(moreRow(), std::nullopt) << name;
      store.tasksExpanded.set(true);
      settle();
      EXPECT_EQ(moreRow(), std::nullopt) << name << " expanded";
      continue;
    }
    EXPECT_EQ(moreRow(), (std::pair<std::string, std::string>{"Show all", all})) << name;
    EXPECT_TRUE(contains(texts(dump()), all + " \u203A")) << name;
    clickMore();
    EXPECT_EQ(rowLabels().size(), static_cast<std::size_t>(c.count)) << name;
    EXPECT_EQ(moreRow(), (std::pair<std::string, std::string>{"Show less", all})) << name;
    click("Ongoing");
    EXPECT_EQ(rowLabels().size(), c.collapsed) << name << " after a tab tap";
    EXPECT_EQ(moreRow(), (std::pair<std::string, std::string>{"Show all", all})) << name;
  }
}

// The running clock moves every second on the virtual clock; an idle age only every minute,
// a running activity without a start every second.
TEST_F(TaskOverview, TheRunningClockTicksEverySecondAndTheAgeEveryMinute) {
  base::Json clockRow = activity("clock", "running", true);
  clockRow["startedAtMs"] = kNowMs - 65000;
  base::Json idleRow = activity("idle", "idle", true);
  idleRow["lastActivityAtMs"] = kNowMs - 30000;
  base::Json startless = activity("startless", "running", true);
  startless["lastActivityAtMs"] = kNowMs - 59500;
  // Under reduce motion, so that no ring draws frames through the minute: the clocks still run.
  showOverview(viewWith({clockRow, idleRow, startless}, base::Json::array()), false, true);
  ASSERT_TRUE(tabSelected("Unread"));
  struct Step {
    double advanceBy;
    std::string clock, idle, startless;
  };
  const Step steps[] = {
      {0, "1:05", "now", "now"},
      {1, "1:06", "now", "1 min"},
      {58.5, "2:04", "now", "1 min"},   // the idle row's age is a minute by now, but not yet shown
      {0.5, "2:05", "1 min", "1 min"},  // a minute after the idle row appeared
  };
  for (const Step& s : steps) {
    advance(s.advanceBy);
    EXPECT_TRUE(contains(texts(labelled(dump(), "Activity clock")), s.clock)) << s.clock;
    EXPECT_TRUE(contains(texts(labelled(dump(), "Activity idle")), s.idle)) << s.clock;
    EXPECT_TRUE(contains(texts(labelled(dump(), "Activity startless")), s.startless)) << s.clock;
  }
}

// Tasks by value, larger first: three rows, each with its share as a percentage and a bar, the
// rest in the More row; the total shows the token part only in a panel 350 points wide or more.
TEST_F(TaskOverview, TaskRowsByValueWithTheirSharesAndTheTotal) {
  const base::Json tasks = {task("A", 3, 1000), task("B", 5, 2000), task("C", 5, 3000), task("D", 1, 1'496'000)};
  struct Case {
    int measuredSources;
    double width;
    std::vector<std::string> total;
  };
  const Case cases[] = {{4, 350, {"2M tokens \u00B7 ", "$14.00"}}, {3, 332, {"$14.00"}}};
  for (const Case& c : cases) {
    showOverview(viewWith(nullptr, tasks, c.measuredSources));
    ASSERT_TRUE(tabSelected("Usage"));
    ASSERT_EQ(store.narrowWidth.get(), c.width);
    advance(2);  // the figures have counted up
    EXPECT_EQ(rowLabels(), (std::vector<std::string>{"Task B, $5.00", "Task C, $5.00", "Task A, $3.00"}));
    struct Row {
      std::string label, percent;
      double share;
    };
    for (const Row& r : {Row{"Task B, $5.00", "36%", 5.0 / 14}, Row{"Task C, $5.00", "36%", 5.0 / 14},
                         Row{"Task A, $3.00", "21%", 3.0 / 14}}) {
      const base::Json row = labelled(dump(), r.label);
      const std::vector<std::string> shown = texts(row);
      EXPECT_TRUE(contains(shown, r.percent)) << r.label;
      EXPECT_TRUE(contains(shown, "Idle \u00B7 meta " + r.label.substr(5, 1))) << r.label;
      // The track and its fill: the last two capsules of the row.
      const std::vector<base::Json> capsules = shapesNamed(row, "capsule");
      ASSERT_GE(capsules.size(), 2u) << r.label;
      const ui::Rect rowFrame = frameOf(row), track = frameOf(capsules[capsules.size() - 2]),
                     fill = frameOf(capsules.back());
      EXPECT_EQ(track, (ui::Rect{rowFrame.x + 48, rowFrame.maxY() - 5, rowFrame.width - 58, 2})) << r.label;
      EXPECT_NEAR(fill.width, track.width * r.share, 1e-3) << r.label;
      EXPECT_EQ(fill.x, track.x) << r.label;
      EXPECT_EQ(capsules.back()["fill"], "#26221C6B") << r.label;
    }
    EXPECT_EQ(moreRow(), (std::pair<std::string, std::string>{"1 more task", "$1.00"}));
    const std::vector<std::string> total = texts(ofKind(dump(), "TaskTotal").front());
    std::vector<std::string> unique;
    for (const std::string& t : total) {
      if (!contains(unique, t)) unique.push_back(t);  // the count-up draws its text twice
    }
    EXPECT_EQ(unique, c.total);
    EXPECT_TRUE(contains(texts(dump()), "today"));  // the caption's detail
  }
}

// Token counts far past any real one, and sums of them past the largest number, leave the
// total's row inside the panel beside its caption, as ordinary ones do. With the largest amount
// beside the largest count too, the row still ends within the panel, the title cut short.
TEST_F(TaskOverview, HugeTokenCountsLeaveTheTotalsRowInsideThePanel) {
  const double largest = std::numeric_limits<double>::max();
  struct Case {
    const char* name;
    base::Json tasks;
    bool titleWhole;
  };
  const Case cases[] = {
      {"ordinary", {task("A", 5, 2'000'000)}, true},
      {"1e308 tokens", {task("A", 5, 1e308)}, true},
      {"tokens summing past the largest number", {task("A", 5, largest), task("B", 5, largest)}, true},
      {"the largest amount and count", {task("A", 1e308, 1e308)}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showOverview(viewWith(nullptr, c.tasks));
    ASSERT_TRUE(tabSelected("Usage"));
    advance(2);  // the figures have counted up
    const base::Json d = dump();
    const auto totals = ofKind(d, "TaskTotal");
    ASSERT_EQ(totals.size(), 1u);
    const ui::Rect total = frameOf(totals[0]);
    const base::Json title = ui::testing::textNode(d, "Tasks");
    ASSERT_TRUE(title.contains("frame"));
    EXPECT_GT(frameOf(title).width, 0);
    EXPECT_GE(total.x, frameOf(title).maxX());
    EXPECT_LE(total.maxX(), store.narrowWidth.get() - 20 + 1e-3);  // within the caption's inset
    EXPECT_EQ(title["truncated"].get<bool>(), !c.titleWhole);
  }
}

TEST_F(TaskOverview, NoTasksSaysSoAndAFullListInTheShortPanelKeepsTwoRows) {
  showOverview(viewWith(nullptr, base::Json::array()));
  EXPECT_TRUE(rowLabels().empty());
  EXPECT_TRUE(contains(texts(dump()), "No tasks today"));
  EXPECT_EQ(moreRow(), std::nullopt);

  showOverview(viewWith(nullptr, {task("a", 0), task("b", 0), task("c", 0), task("d", 0), task("e", 0)}), true);
  EXPECT_EQ(rowLabels(), (std::vector<std::string>{"Task a, $0.00", "Task b, $0.00"}));
  EXPECT_EQ(moreRow(), (std::pair<std::string, std::string>{"3 more tasks", "$0.00"}));
  for (const base::Json& row : ofKind(dump(), "TaskRow")) {
    EXPECT_TRUE(contains(texts(row), "0%"));
    EXPECT_EQ(frameOf(shapesNamed(row, "capsule").back()).width, 4);
  }
}

// An activity or task row hands the panel's actions the open-session event (which writes it and
// closes the panel); the task list's More row goes to the usage page's task list instead.
TEST_F(TaskOverview, TappingARowOpensItsSessionAndTheTaskMoreRowOpensTheUsagePage) {
  const base::Json tasks = {task("t1", 4), task("t2", 3), task("t3", 2), task("t4", 1)};
  struct Case {
    const char* tab;
    std::string label;
    std::string sessionId;
  };
  const Case cases[] = {{"Unread", "Activity a", "a"}, {"Ongoing", "Activity b", "b"}, {"Usage", "Task t2, $3.00", "t2"}};
  for (const Case& c : cases) {
    showOverview(viewWith({activity("a", "idle", true), activity("b", "running")}, tasks));
    click(c.tab);
    events.clear();
    click(c.label);
    EXPECT_EQ(events, (std::vector<base::Json>{{{"type", "open-session"}, {"sessionId", c.sessionId}}})) << c.label;
  }
  ASSERT_EQ(moreRow(), (std::pair<std::string, std::string>{"1 more task", "$1.00"}));
  events.clear();
  clickMore();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(store.usageList.get(), UsageList::tasks);
  EXPECT_EQ(store.page.get(), Page::usage());
  EXPECT_TRUE(out.out.empty());
}

// What moves while an agent runs: the icon's ring (growing as it fades), the task's breathing
// dot, its bar's bright band and both clocks. None of it builds the views around it again.
TEST_F(TaskOverview, RunningAnimationsMoveWithoutBuildingTheOverviewAgain) {
  base::Json running = activity("a", "running");
  running["startedAtMs"] = kNowMs - 5000;
  base::Json busy = task("t", 2);
  busy["running"] = true;
  busy["startedAtMs"] = kNowMs - 10000;
  const base::Json json = viewWith({running}, {busy});

  struct Look {
    double ring = -1, ringOpacity = -1, dot = -1;
    std::string band, clock;
  };
  auto look = [&] {
    Look l;
    const base::Json d = {{"kind", "rows"}, {"children", overviewRows()}};
    if (const auto rings = ofKind(d, "PulseRing"); !rings.empty()) {
      l.ring = ofKind(rings.front(), "scale").front()["scale"][0];
      l.ringOpacity = ofKind(rings.front(), "opacity").front()["opacity"];
    }
    if (const auto dots = shapesNamed(d, "circle"); !dots.empty()) l.dot = dots.front()["opacity"];
    for (const std::string& t : texts(d)) {
      if (t.starts_with("Running ")) l.clock = t;
    }
    for (const base::Json& s : shapesNamed(d, "capsule")) {
      if (s["fill"].is_object()) l.band = s["fill"]["start"].dump();
    }
    return l;
  };

  showOverview(json);
  click("Usage");
  const int built = bodies;
  const Look first = look();
  EXPECT_EQ(first.clock, "Running 0:10");
  EXPECT_FALSE(first.band.empty());
  advance(1.1);
  const Look later = look();
  EXPECT_NE(later.ring, first.ring);
  EXPECT_NE(later.ringOpacity, first.ringOpacity);
  EXPECT_NE(later.dot, first.dot);
  EXPECT_NE(later.band, first.band);
  EXPECT_EQ(later.clock, "Running 0:11");
  EXPECT_GE(later.ring, 0.92);
  EXPECT_LE(later.ring, 1.12);
  EXPECT_GE(later.dot, 0.2);
  advance(5);
  EXPECT_EQ(bodies, built) << "an animation built the overview's surroundings again";

  // Under reduce motion nothing runs but the clock: no ring, a steady dot and a flat bar.
  showOverview(json, false, true);
  click("Usage");
  const Look still = look();
  EXPECT_EQ(still.ring, -1);
  EXPECT_EQ(still.dot, 1);
  EXPECT_TRUE(still.band.empty());
  EXPECT_FALSE(host().isAnimating());
  EXPECT_EQ(rowTimelines(), 1u);  // the clock alone
  const int before = bodies;
  advance(1);
  EXPECT_NE(look().clock, still.clock);
  EXPECT_EQ(bodies, before);
}

TEST_F(TaskOverview, ACompanionShowsItsBubblesAndNoRingWhateverItsPhase) {
  base::Json companion = activity("c", "running");
  companion["companion"] = true;
  showOverview(viewWith({companion}, base::Json::array()));
  const base::Json row = labelled(dump(), "Activity c");
  EXPECT_TRUE(ofKind(row, "PulseRing").empty());
  EXPECT_TRUE(ofKind(row, "TaskIcon").empty());
  const std::vector<base::Json> bubbles = shapesNamed(row, "bubble.left.and.bubble.right");
  ASSERT_EQ(bubbles.size(), 1u);
  EXPECT_EQ(bubbles.front()["stroke"], "#26221C99");
}

// Under the pointer an activity row shows its backdrop at once, a task row fades it in, and a
// More row turns its texts from the third ink to the first.
TEST_F(TaskOverview, RowsAnswerThePointer) {
  base::Json list = base::Json::array();
  for (int i = 0; i < 4; ++i) list.push_back(activity(std::to_string(i), "running"));
  using Colours = std::vector<std::string>;
  const Colours clear{"#00000000"}, backdrop{"#26221C0D"}, ink3{"#26221C6B", "#26221C6B"}, ink{"#26221CEB", "#26221CEB"};
  struct Case {
    const char* tab;
    std::string label;  // of the row the pointer rests on
    bool moreRow;       // read its texts' colours, else the row's backdrop
    Colours resting, hovered;
    std::optional<bool> atOnce;  // whether the change lands without an animation
  };
  const Case cases[] = {{"Ongoing", "Activity 1", false, clear, backdrop, true},
                        {"Usage", "Task b, $1.00", false, clear, backdrop, false},
                        {"Ongoing", "Show all", true, ink3, ink, std::nullopt}};
  for (const Case& c : cases) {
    showOverview(viewWith(list, {task("a", 2), task("b", 1), task("c", 0.5), task("d", 0.2)}));
    click(c.tab);
    auto colours = [&] {
      Colours got;
      if (c.moreRow) {
        for (const base::Json& t : ofKind(ofKind(dump(), "MoreRow").front(), "text")) got.push_back(t["color"]);
      } else {
        // The backdrop: the shape as large as the row (an activity row's corners are continuous).
        const base::Json row = labelled(dump(), c.label);
        for (const base::Json& shape : ofKind(row, "shape")) {
          if (frameOf(shape) == frameOf(row)) got.push_back(shape["fill"]);
        }
      }
      return got;
    };
    EXPECT_EQ(colours(), c.resting) << c.label;
    moveTo(centreOf(c.label));
    settle();
    if (c.atOnce) {
      EXPECT_EQ(colours() == c.hovered, *c.atOnce) << c.label;
    }
    advance(0.5);
    EXPECT_EQ(colours(), c.hovered) << c.label;
    moveTo({1, 1});
    advance(0.5);
    EXPECT_EQ(colours(), c.resting) << c.label;
  }
}

// Once the host says the agents stopped, nothing is left moving: neither the shown views nor
// the ones that went (the ring, the dot, the bar's band, the clocks).
TEST_F(TaskOverview, StoppedAgentsLeaveNothingMoving) {
  struct Case {
    const char* tab;
    bool activityRuns, taskRuns;
  };
  const Case cases[] = {{"Ongoing", true, false}, {"Usage", false, true}, {"Usage", true, true}};
  for (const Case& c : cases) {
    base::Json agent = activity("a", c.activityRuns ? "running" : "idle", true);
    agent["startedAtMs"] = kNowMs;
    base::Json busy = task("t", 2);
    busy["running"] = c.taskRuns;
    busy["startedAtMs"] = kNowMs;
    showOverview(viewWith({agent}, {busy}));
    click(c.tab);
    advance(1);
    ASSERT_TRUE(host().isAnimating() || rowTimelines() > 0) << c.tab;

    agent["phase"] = "idle";
    busy["running"] = false;
    std::string error;
    view = *MBView::fromJson(viewWith({agent}, {busy}), error);
    store.apply(*view);
    host().invalidate();
    advance(1);
    EXPECT_EQ(rowTimelines(), 0u) << c.tab;
    EXPECT_FALSE(host().isAnimating()) << c.tab;
  }
}

// Where the block's parts stand, in points from the overview's own frame: the tab row, an
// activity row with its icon and text column, the More row, the usage tab's caption and a task
// row with its icon, figures and bar.
TEST_F(TaskOverview, ThePartsStandAtTheirMeasures) {
  base::Json list = base::Json::array();
  for (int i = 0; i < 4; ++i) list.push_back(activity(std::to_string(i), "running"));
  showOverview(viewWith(list, {task("t", 2), task("u", 6)}));
  const ui::Rect block = frameOf(ofKind(dump(), "MainColumn").front());
  const double width = block.width;  // the panel's 368 points
  const ui::Rect unread = frame("Unread"), ongoing = frame("Ongoing"), usage = frame("Usage");
  const ui::Rect row = frame("Activity 0"), secondRow = frame("Activity 1");
  const ui::Rect icon = frameOf(ofKind(labelled(dump(), "Activity 0"), "TaskIcon").front());
  const ui::Rect title = frameOf(ui::testing::textNode(labelled(dump(), "Activity 0"), "Activity 0"));
  const ui::Rect more = frameOf(ofKind(dump(), "MoreRow").front());
  struct Measure {
    const char* what;
    double got, expected;
  };
  std::vector<Measure> measures = {
      {"first tab from the leading edge", unread.x - block.x, 20},
      {"tab height", unread.height, 28},
      {"between tabs", ongoing.x - unread.maxX(), 16},
      {"between the last two tabs", usage.x - ongoing.maxX(), 16},
      {"tabs to the first row", row.y - unread.maxY(), 8},
      {"activity row from the leading edge", row.x - block.x, 10},
      {"activity row width", row.width, width - 20},
      {"rows apart", secondRow.y - row.maxY(), 0},
      {"icon inside the row", icon.x - row.x, 10},
      {"icon size", icon.width, 28},
      {"title after the icon", title.x - icon.maxX(), 10},
      {"title from the row's top", title.y - row.y, 8},
      {"More row from the leading edge", more.x - block.x, 20},
      {"More row width", more.width, width - 40},
  };
  click("Usage");
  advance(2);
  const ui::Rect task = frame("Task u, $6.00");
  const base::Json taskDump = labelled(dump(), "Task u, $6.00");
  const ui::Rect taskIcon = frameOf(ofKind(taskDump, "TaskIcon").front());
  const ui::Rect taskTitle = frameOf(ui::testing::textNode(taskDump, "Task u"));
  const ui::Rect percent = frameOf(ui::testing::textNode(taskDump, "75%"));
  const ui::Rect captionTitle = frameOf(ui::testing::textNode(dump(), "Tasks"));
  const ui::Rect total = frameOf(ofKind(dump(), "TaskTotal").front());
  const std::vector<Measure> usageMeasures = {
      {"caption from the leading edge", captionTitle.x - block.x, 20},
      {"total to the trailing edge", block.maxX() - total.maxX(), 20},
      {"task row from the leading edge", task.x - block.x, 10},
      {"task row width", task.width, width - 20},
      {"task icon inside the row", taskIcon.x - task.x, 10},
      {"task title after the icon", taskTitle.x - taskIcon.maxX(), 10},
      // The icon is centred on the content, which is padded 6 above and 8 below.
      {"task padding above less below", (taskIcon.y - task.y) - (task.maxY() - taskIcon.maxY()), -2},
      {"percentage to the row's trailing edge", task.maxX() - percent.maxX(), 10},
  };
  measures.insert(measures.end(), usageMeasures.begin(), usageMeasures.end());
  for (const Measure& m : measures) EXPECT_NEAR(m.got, m.expected, 1e-3) << m.what;
}

}  // namespace
}  // namespace statusdock::panel::task_overview_test
