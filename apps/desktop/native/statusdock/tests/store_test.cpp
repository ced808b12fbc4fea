// The store's rules: text lookup, installing views, task tabs, navigation and refresh.
#include <gtest/gtest.h>

#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "platform/virtual_clock.h"

namespace statusdock {
namespace {

using namespace std::chrono_literals;
using testing::Announcements;
using testing::CapturedOutput;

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
  static MBView baseView() {
    MBView v;
    v.locale = "de";
    v.moneySymbol = "\u20AC";
    v.strings = {{"title", "Titel"}};
    return v;
  }

  platform::VirtualClock clock;
  CapturedOutput output;
  Bridge bridge = output.bridge();
  Fmt fmt{[] { return Date{}; }};
  MenubarStore store{bridge, fmt};
};

TEST_F(StoreTest, NewStoreStartsAtItsInitialState) {
  EXPECT_EQ(store.page.get(), Page::main());
  EXPECT_EQ(store.taskTab.get(), TaskTab::ongoing);
  EXPECT_EQ(store.usageRange.get(), 30);
  EXPECT_EQ(store.usageList.get(), UsageList::models);
  EXPECT_EQ(store.narrowWidth.get(), 368);
  EXPECT_EQ(store.locale(), "en");
  EXPECT_TRUE(store.strings().empty());
  EXPECT_EQ(store.s("any.key"), "any.key");
  EXPECT_EQ(store.s("n {{n}}", {{"n", "2"}}), "n 2");
  EXPECT_FALSE(store.view.get());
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
  auto view = store.view.subscribe([&](const std::optional<MBView>&) { symbolSeen = store.fmt().symbol(); });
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
  EXPECT_EQ(store.narrowWidth.get(), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Counts, WidthTest,
                         ::testing::Values(WidthCase{"None", 0, 3, 320}, WidthCase{"One", 1, 0, 320},
                                           WidthCase{"Two", 2, 5, 320}, WidthCase{"Three", 3, 0, 332},
                                           WidthCase{"Four", 4, 1, 350}, WidthCase{"Five", 5, 0, 368},
                                           WidthCase{"Seven", 7, 0, 368}),
                         testing::CaseName());

TEST_F(StoreTest, NarrowWidthOfCountsBelowZero) {
  EXPECT_EQ(MenubarStore::narrowWidthFor(-3), 320);
  EXPECT_EQ(MenubarStore::narrowWidthFor(100), 368);
}

TEST_F(StoreTest, WidthIsPublishedOnlyWhenItChanges) {
  MBView v = baseView();
  v.sources = {cell("a", 1), cell("b", 1), cell("c", 1)};
  Announcements widths(store, store.narrowWidth);
  Announcements views(store, store.view);
  store.apply(v);
  store.apply(v);
  EXPECT_EQ(widths.values, std::vector<double>{332});
  EXPECT_EQ(views.values.size(), 2u);
}

TEST_F(StoreTest, GateKeepsNarrowestWidthAndLeavesUsagePage) {
  MBView v = baseView();
  v.sources = {cell("a", 1), cell("b", 1), cell("c", 1), cell("d", 1), cell("e", 1)};
  v.gate = "locked";
  store.go(Page::usage());
  Announcements pages(store, store.page);
  store.apply(v);
  EXPECT_EQ(store.narrowWidth.get(), 320);
  EXPECT_EQ(store.page.get(), Page::main());
  EXPECT_EQ(pages.animations, std::vector<std::optional<ui::Animation>>{std::nullopt});  // set at once

  store.go(Page::manage());
  store.apply(v);
  EXPECT_EQ(store.page.get(), Page::manage());
}

TEST_F(StoreTest, DetailPageFallsBackToMainWhenItsDetailDisappears) {
  MBView v = baseView();
  v.details["a"] = MBDetail{};
  store.apply(v);
  store.go(Page::detail("a"));
  store.apply(v);
  EXPECT_EQ(store.page.get(), Page::detail("a"));
  v.gate = "";  // a gate keeps a detail page that still exists
  store.apply(v);
  EXPECT_EQ(store.page.get(), Page::detail("a"));
  v.details.clear();
  store.apply(v);
  EXPECT_EQ(store.page.get(), Page::main());
}

TEST_F(StoreTest, GoPublishesWithThePageAnimationEvenForTheSamePage) {
  int storeChanges = 0;
  auto whole = store.objectChanged.subscribe([&] { ++storeChanges; });
  Announcements pages(store, store.page);
  store.go(Page::main());
  EXPECT_EQ(storeChanges, 1);
  EXPECT_EQ(pages.values, std::vector<Page>{Page::main()});
  EXPECT_EQ(pages.animations, std::vector<std::optional<ui::Animation>>{Motion::page});
  store.go(Page::detail("nowhere"));
  EXPECT_EQ(store.page.get(), Page::detail("nowhere"));
}

struct DraftCase {
  const char* name;
  std::vector<std::string> settingsOrder;
  std::vector<std::string> manageIds;
  bool dropped;
};

class DraftTest : public StoreTest, public ::testing::WithParamInterface<DraftCase> {};

TEST_P(DraftTest, DroppedOnlyWhenTheHostMatchesIt) {
  store.draftOrder.set(std::vector<std::string>{"b", "a", "c"});
  MBView v = baseView();
  v.settings.order = GetParam().settingsOrder;
  for (const auto& id : GetParam().manageIds) v.manage.push_back(MBManageRow{id, "", "", "", "", false});
  store.apply(v);
  EXPECT_EQ(store.draftOrder.get().has_value(), !GetParam().dropped);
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
  EXPECT_TRUE(store.refreshing.get());

  store.apply(baseView());
  EXPECT_FALSE(store.refreshing.get());
  ASSERT_TRUE(clock.advance(1s));
  store.refresh();  // a second request, 1 s after the first
  EXPECT_EQ(output.out.size(), 2u);

  // The first request's timer ends the second request early.
  ASSERT_TRUE(clock.advance(2999ms));
  EXPECT_TRUE(store.refreshing.get());
  ASSERT_TRUE(clock.advance(1ms));
  EXPECT_FALSE(store.refreshing.get());
  store.refresh();
  EXPECT_EQ(output.out.size(), 3u);
  ASSERT_TRUE(clock.advance(4s));
  EXPECT_FALSE(store.refreshing.get());
}

TEST_F(StoreTest, RefreshTimerAfterTheStoreIsGoneDoesNothing) {
  {
    MenubarStore shortLived(bridge, fmt);
    shortLived.refresh();
  }
  EXPECT_TRUE(clock.advance(5s));  // must not touch the destroyed store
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
  store.tasksExpanded.set(true);
  store.openTaskTab();
  EXPECT_EQ(store.taskTab.get(), c.expected);
  EXPECT_FALSE(store.tasksExpanded.get());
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
  EXPECT_EQ(store.taskTab.get(), TaskTab::usage);
}

TEST_F(StoreTest, PickingUnreadKeepsTheRememberedTab) {
  store.selectTaskTab(TaskTab::usage);
  store.selectTaskTab(TaskTab::unread);
  EXPECT_EQ(store.taskTab.get(), TaskTab::unread);
  EXPECT_EQ(store.preferredTaskTab(), TaskTab::usage);
  store.openTaskTab();
  EXPECT_EQ(store.taskTab.get(), TaskTab::usage);
}

TEST_F(StoreTest, ApplyLeavesTheInterfaceChoicesAlone) {
  store.selectTaskTab(TaskTab::usage);
  store.usageRange.set(7);
  store.usageList.set(UsageList::tasks);
  store.fillToken.set(4);
  store.apply(baseView());
  EXPECT_EQ(store.taskTab.get(), TaskTab::usage);
  EXPECT_EQ(store.usageRange.get(), 7);
  EXPECT_EQ(store.usageList.get(), UsageList::tasks);
  EXPECT_EQ(store.fillToken.get(), 4);
}

TEST(StoreTypes, PagesDifferByKindAndDetail) {
  EXPECT_NE(Page::detail("a"), Page::detail("b"));
  EXPECT_NE(Page::detail(""), Page::main());
}

}  // namespace
}  // namespace statusdock
