// The store's rules: text lookup, installing views, task tabs, navigation and refresh.
#include <gtest/gtest.h>

#include <algorithm>

#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"
#include "apps/desktop/native/statusdock/tests/harness.h"

namespace statusdock {
namespace {

using testing::CapturedOutput;
using testing::ManualScheduler;

MBCell cell(std::string id, std::optional<double> fill) {
  MBCell c;
  c.id = std::move(id);
  c.fill = fill;
  return c;
}

MBActivity activity(std::string phase) {
  MBActivity a;
  a.sessionId = "s";
  a.phase = std::move(phase);
  return a;
}

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    store.observe([this](const StoreChange& change) { changes.push_back(change); });
  }

  std::size_t countChanges(StoreProperty property) const {
    return static_cast<std::size_t>(std::count_if(changes.begin(), changes.end(),
        [&](const StoreChange& c) { return c.property == property; }));
  }

  static MBView baseView() {
    MBView v;
    v.locale = "de";
    v.moneySymbol = "\u20AC";
    v.strings = {{"title", "Titel"}};
    return v;
  }

  CapturedOutput output;
  Bridge bridge = output.bridge();
  ManualScheduler scheduler;
  Fmt fmt{[] { return Date{}; }};
  MenubarStore store{bridge, scheduler, fmt};
  std::vector<StoreChange> changes;
};

TEST_F(StoreTest, NewStoreStartsAtItsInitialState) {
  EXPECT_EQ(store.page(), Page::main());
  EXPECT_EQ(store.taskTab(), TaskTab::ongoing);
  EXPECT_EQ(store.usageRange(), 30);
  EXPECT_EQ(store.usageList(), UsageList::models);
  EXPECT_EQ(store.narrowWidth(), 368);
  EXPECT_EQ(store.locale(), "en");
  EXPECT_TRUE(store.strings().empty());
  EXPECT_EQ(store.s("any.key"), "any.key");
  EXPECT_EQ(store.s("n {{n}}", {{"n", "2"}}), "n 2");
  EXPECT_FALSE(store.view());
  EXPECT_TRUE(store.manageRows().empty());
}

struct PluralCase {
  const char* name;
  std::optional<std::string> n;
  bool pluralsPresent;
  const char* expected;
};

class PluralTest : public StoreTest, public ::testing::WithParamInterface<PluralCase> {};

TEST_P(PluralTest, ChoosesByStrictWholeNumber) {
  MBView v = baseView();
  v.strings = {{"tasks", "base {{n}}"}};
  if (GetParam().pluralsPresent) {
    v.strings["tasks_one"] = "one {{n}}";
    v.strings["tasks_other"] = "other {{n}}";
  }
  store.apply(v);
  MenubarStore::Variables vars;
  if (GetParam().n) vars["n"] = *GetParam().n;
  EXPECT_EQ(store.s("tasks", vars), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PluralTest,
    ::testing::Values(PluralCase{"One", "1", true, "one 1"},
                      PluralCase{"PlusOne", "+1", true, "one +1"},
                      PluralCase{"LeadingZeroOne", "01", true, "one 01"},
                      PluralCase{"Three", "3", true, "other 3"},
                      PluralCase{"Zero", "0", true, "other 0"},
                      PluralCase{"MinusOne", "-1", true, "other -1"},
                      PluralCase{"MinusZero", "-0", true, "other -0"},
                      PluralCase{"Decimal", "1.0", true, "base 1.0"},
                      PluralCase{"LeadingBlank", " 1", true, "base  1"},
                      PluralCase{"Empty", "", true, "base "},
                      PluralCase{"SignOnly", "-", true, "base -"},
                      PluralCase{"Beyond64Bits", "99999999999999999999", true,
                                 "base 99999999999999999999"},
                      PluralCase{"Min64Bits", "-9223372036854775808", true,
                                 "other -9223372036854775808"},
                      PluralCase{"NoN", std::nullopt, true, "base {{n}}"},
                      PluralCase{"OnlyBaseKey", "1", false, "base 1"}),
    testing::CaseName());

TEST_F(StoreTest, TextLookupShowsKeyAndKeepsUnknownPlaceholders) {
  store.apply(baseView());
  EXPECT_EQ(store.s("title"), "Titel");
  EXPECT_EQ(store.s("missing"), "missing");
  EXPECT_EQ(store.s("{{who}} and {{what}}", {{"who", "me"}}), "me and {{what}}");
  EXPECT_EQ(store.locale(), "de");
}

TEST_F(StoreTest, ApplyInstallsTheMoneySymbolBeforePublishing) {
  std::string symbolSeen;
  store.observe([&](const StoreChange& change) {
    if (change.property == StoreProperty::view) symbolSeen = store.fmt().symbol();
  });
  store.apply(baseView());
  EXPECT_EQ(symbolSeen, "\u20AC");
  EXPECT_EQ(store.fmt().money(1234), "\u20AC1,234");
}

struct WidthCase {
  const char* name;
  int measured;
  int unmeasured;
  double width;
};

class WidthTest : public StoreTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(WidthTest, FollowsMeasuredSources) {
  MBView v = baseView();
  for (int i = 0; i < GetParam().measured; ++i) v.sources.push_back(cell("m" + std::to_string(i), 0.5));
  for (int i = 0; i < GetParam().unmeasured; ++i) v.sources.push_back(cell("u" + std::to_string(i), {}));
  store.apply(v);
  EXPECT_EQ(store.narrowWidth(), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Counts, WidthTest,
                         ::testing::Values(WidthCase{"None", 0, 3, 320}, WidthCase{"One", 1, 0, 320},
                                           WidthCase{"Two", 2, 5, 320}, WidthCase{"Three", 3, 0, 332},
                                           WidthCase{"Four", 4, 1, 350}, WidthCase{"Five", 5, 0, 368},
                                           WidthCase{"Seven", 7, 0, 368}),
                         testing::CaseName());

TEST_F(StoreTest, NarrowWidthOfCountsBelowZero) {
  EXPECT_EQ(MenubarStore::narrowWidth(-3), 320);
  EXPECT_EQ(MenubarStore::narrowWidth(100), 368);
}

TEST_F(StoreTest, WidthIsPublishedOnlyWhenItChanges) {
  MBView v = baseView();
  v.sources = {cell("a", 1), cell("b", 1), cell("c", 1)};
  store.apply(v);
  store.apply(v);
  EXPECT_EQ(countChanges(StoreProperty::narrowWidth), 1u);
  EXPECT_EQ(countChanges(StoreProperty::view), 2u);
}

TEST_F(StoreTest, GateKeepsNarrowestWidthAndLeavesUsagePage) {
  MBView v = baseView();
  v.sources = {cell("a", 1), cell("b", 1), cell("c", 1), cell("d", 1), cell("e", 1)};
  v.gate = "locked";
  store.go(Page::usage());
  store.apply(v);
  EXPECT_EQ(store.narrowWidth(), 320);
  EXPECT_EQ(store.page(), Page::main());
  EXPECT_FALSE(changes.back().animation);  // set at once

  store.go(Page::manage());
  store.apply(v);
  EXPECT_EQ(store.page(), Page::manage());
}

TEST_F(StoreTest, DetailPageFallsBackToMainWhenItsDetailDisappears) {
  MBView v = baseView();
  v.details["a"] = MBDetail{};
  store.apply(v);
  store.go(Page::detail("a"));
  store.apply(v);
  EXPECT_EQ(store.page(), Page::detail("a"));
  v.gate = "";  // a gate keeps a detail page that still exists
  store.apply(v);
  EXPECT_EQ(store.page(), Page::detail("a"));
  v.details.clear();
  store.apply(v);
  EXPECT_EQ(store.page(), Page::main());
}

TEST_F(StoreTest, GoPublishesWithThePageAnimationEvenForTheSamePage) {
  store.go(Page::main());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].property, StoreProperty::page);
  EXPECT_EQ(changes[0].animation, Motion::page);
  store.go(Page::detail("nowhere"));
  EXPECT_EQ(store.page(), Page::detail("nowhere"));
}

struct DraftCase {
  const char* name;
  std::vector<std::string> settingsOrder;
  std::vector<std::string> manageIds;
  bool dropped;
};

class DraftTest : public StoreTest, public ::testing::WithParamInterface<DraftCase> {};

TEST_P(DraftTest, DroppedOnlyWhenTheHostMatchesIt) {
  store.setDraftOrder(std::vector<std::string>{"b", "a", "c"});
  MBView v = baseView();
  v.settings.order = GetParam().settingsOrder;
  for (const auto& id : GetParam().manageIds) v.manage.push_back(MBManageRow{id, "", "", "", "", false});
  store.apply(v);
  EXPECT_EQ(store.draftOrder().has_value(), !GetParam().dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DraftTest,
    ::testing::Values(DraftCase{"SettingsOrderMatches", {"b", "a", "c"}, {"a", "b", "c"}, true},
                      DraftCase{"ManageIdsMatch", {"a", "b", "c"}, {"b", "a", "c"}, true},
                      DraftCase{"NeitherMatches", {"a", "b", "c"}, {"a", "b", "c"}, false},
                      DraftCase{"PrefixIsNoMatch", {"b", "a"}, {"b", "a"}, false}),
    testing::CaseName());

TEST_F(StoreTest, RefreshIsPendingUntilAViewOrFourSeconds) {
  store.refresh();
  store.refresh();
  EXPECT_EQ(output.out, std::vector<std::string>{"{\"type\":\"refresh\"}\n"});
  EXPECT_TRUE(store.refreshing());

  store.apply(baseView());
  EXPECT_FALSE(store.refreshing());
  scheduler.advance(1.0);
  store.refresh();  // a second request, 1 s after the first
  EXPECT_EQ(output.out.size(), 2u);

  // The first request's timer ends the second request early.
  scheduler.advance(3.0);
  EXPECT_FALSE(store.refreshing());
  store.refresh();
  EXPECT_EQ(output.out.size(), 3u);
  scheduler.advance(4.0);
  EXPECT_FALSE(store.refreshing());
}

TEST_F(StoreTest, RefreshTimerAfterTheStoreIsGoneDoesNothing) {
  ManualScheduler laterScheduler;
  {
    MenubarStore shortLived(bridge, laterScheduler, fmt);
    shortLived.refresh();
  }
  laterScheduler.advance(5.0);  // must not touch the destroyed store
  EXPECT_EQ(laterScheduler.pending(), 0u);
}

struct OpenTabCase {
  const char* name;
  std::optional<std::int64_t> attention;
  std::optional<TaskTab> chosenBefore;
  std::optional<std::vector<std::string>> phases;
  TaskTab expected;
};

class OpenTabTest : public StoreTest, public ::testing::WithParamInterface<OpenTabCase> {};

TEST_P(OpenTabTest, ChoosesTheTabForAnOpeningPanel) {
  const OpenTabCase& c = GetParam();
  MBView v = baseView();
  v.attentionCount = c.attention;
  if (c.phases) {
    v.activities.emplace();
    for (const auto& phase : *c.phases) v.activities->push_back(activity(phase));
  }
  store.apply(v);
  if (c.chosenBefore) store.selectTaskTab(*c.chosenBefore);
  store.setTasksExpanded(true);
  store.openTaskTab();
  EXPECT_EQ(store.taskTab(), c.expected);
  EXPECT_FALSE(store.tasksExpanded());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenTabTest,
    ::testing::Values(
        OpenTabCase{"AttentionBeatsPreference", 3, TaskTab::usage, std::nullopt, TaskTab::unread},
        OpenTabCase{"RememberedUsage", 0, TaskTab::usage, std::vector<std::string>{"running"},
                    TaskTab::usage},
        OpenTabCase{"NeedsInteractionIsOngoing", std::nullopt, std::nullopt,
                    std::vector<std::string>{"idle", "needs-interaction"}, TaskTab::ongoing},
        OpenTabCase{"RunningIsOngoing", std::nullopt, std::nullopt,
                    std::vector<std::string>{"running"}, TaskTab::ongoing},
        OpenTabCase{"OtherPhasesOnly", std::nullopt, std::nullopt,
                    std::vector<std::string>{"error", "Running"}, TaskTab::usage},
        OpenTabCase{"NoActivities", -2, std::nullopt, std::nullopt, TaskTab::usage}),
    testing::CaseName());

TEST_F(StoreTest, OpenTaskTabWithoutAViewChoosesUsage) {
  store.openTaskTab();
  EXPECT_EQ(store.taskTab(), TaskTab::usage);
}

TEST_F(StoreTest, PickingUnreadKeepsTheRememberedTab) {
  store.selectTaskTab(TaskTab::usage);
  store.selectTaskTab(TaskTab::unread);
  EXPECT_EQ(store.taskTab(), TaskTab::unread);
  EXPECT_EQ(store.preferredTaskTab(), TaskTab::usage);
  store.openTaskTab();
  EXPECT_EQ(store.taskTab(), TaskTab::usage);
}

TEST_F(StoreTest, ApplyLeavesTheInterfaceChoicesAlone) {
  store.selectTaskTab(TaskTab::usage);
  store.setUsageRange(7);
  store.setUsageList(UsageList::tasks);
  store.setFillToken(4);
  store.apply(baseView());
  EXPECT_EQ(store.taskTab(), TaskTab::usage);
  EXPECT_EQ(store.usageRange(), 7);
  EXPECT_EQ(store.usageList(), UsageList::tasks);
  EXPECT_EQ(store.fillToken(), 4);
}

TEST(StoreTypes, TextsMakeOnlyExactCases) {
  EXPECT_EQ(usageListFrom("tasks"), UsageList::tasks);
  EXPECT_EQ(usageListFrom("Tasks"), std::nullopt);
  EXPECT_EQ(taskTabFrom("ongoing"), TaskTab::ongoing);
  EXPECT_EQ(taskTabFrom(""), std::nullopt);
  for (TaskTab tab : kAllTaskTabs) EXPECT_EQ(taskTabFrom(text(tab)), tab);
  EXPECT_NE(Page::detail("a"), Page::detail("b"));
  EXPECT_NE(Page::detail(""), Page::main());
}

}  // namespace
}  // namespace statusdock
