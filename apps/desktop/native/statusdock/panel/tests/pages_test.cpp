// The panel's pages in the real panel window on the virtual clock: the router's choice and
// slides, the main and gate pages' actions on views found by label (events, then the panel
// closing where it should), the heights they ask for, the age line and the headline.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/list_bounds.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/main_page.h"
#include "apps/desktop/native/statusdock/panel/page_height.h"
#include "apps/desktop/native/statusdock/panel/tests/open_panel.h"
#include "apps/desktop/native/statusdock/panel/tube_motion.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "ui/render.h"
#include "ui/view_host.h"
#include "ui/tests/dump_queries.h"

namespace statusdock::panel {
namespace {

using namespace std::chrono_literals;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::ofKind;
using ui::testing::textNode;

TEST(PageHeight, TheCeilingOfThePartsPlusOneAndNothingBeforeTheContentIsMeasured) {
  EXPECT_EQ(wantedHeight(52.3, 400, 61.2), 515);
  EXPECT_EQ(wantedHeight(40.2, 300, 50), 392);
  EXPECT_EQ(wantedHeight(0, 250.2, 0), 252);
  EXPECT_EQ(wantedHeight(0, 300.2, 0), 302);
  EXPECT_EQ(wantedHeight(50, 0, 60), std::nullopt);
  EXPECT_EQ(wantedHeight(50, -3, 60), std::nullopt);
}

// A page asks for a new height only when it moves by more than half a point, and its content
// prefers the height asked for, whatever size the page itself takes.
TEST(PageHeight, AskedOnlyWhenTheHeightMovesByMoreThanHalfAPoint) {
  platform::VirtualClock clock;
  ui::Signal<> changed;
  ui::Published<double> measuredHeight{0, changed};
  const ui::View page = ui::component("Page", [&](ui::Component& c) {
    c.observe(measuredHeight);
    const ui::State<double> asked = c.state("asked", 0.0);
    c.onChange<double>("measured", measuredHeight.get(), [asked](const double&, const double& now) {
      askHeight(asked, now > 0 ? std::optional(now) : std::nullopt);
    });
    return askingHeight(ui::emptyView().frame(10, 10), *asked);
  });
  ui::ViewHost host(page, {100, 100});
  host.setPreferredSizing(ui::PreferredSizing::heightAtWidth, nullptr);
  struct Step {
    double measured;
    double asked;
  };
  for (const Step& step : {Step{515, 515}, Step{515.4, 515}, Step{0, 515}, Step{514.6, 515}, Step{515.6, 515.6}}) {
    measuredHeight.set(step.measured);
    ASSERT_TRUE(clock.advance(0ms));
    ASSERT_TRUE(host.preferredSize()) << step.measured;
    EXPECT_EQ(host.preferredSize()->height, step.asked) << step.measured;
  }
}

class PanelPages : public testing::OpenPanel {
 protected:
  static base::Json viewJson() {
    base::Json v = statusdock::testing::validViewJson();
    v["strings"] = {{"openApp", "Open app"}, {"settings", "Settings"}, {"refresh", "Refresh"}};
    return v;
  }
  void open(const base::Json& json) {
    apply(json);
    controller.open();
    advance(1);
  }
  std::vector<std::string> linesSinceOpen() const {
    return std::vector<std::string>(output.out.begin() + 1, output.out.end());
  }
};


TEST_F(PanelPages, OpenAppAndTheRemoteControlCardWriteTheirEventThenCloseOnBothPages) {
  struct Case {
    bool gate;
    std::string label;
    std::string event;
  };
  const std::string card = "remoteControlTitle, Ann \u00B7 Bo";
  for (const Case& c : {Case{false, "Open app", "{\"type\":\"open-app\"}\n"},
                        Case{true, "Open app", "{\"type\":\"open-app\"}\n"},
                        Case{false, card, "{\"type\":\"open-remote-control-settings\"}\n"},
                        Case{true, card, "{\"type\":\"open-remote-control-settings\"}\n"}}) {
    base::Json v = viewJson();
    v["remotelyControlled"] = true;
    v["remoteControllerNames"] = {"Ann", "Bo"};
    if (c.gate) v["gate"] = "signin";
    output.out.clear();
    open(v);
    ASSERT_TRUE(hasPage(c.gate ? "GatePage" : "MainPage")) << c.label;
    click(c.label);
    EXPECT_EQ(linesSinceOpen(), (std::vector<std::string>{c.event, testing::kPanelClosed})) << c.label << " gate " << c.gate;
    EXPECT_FALSE(controller.isOpen());
    advance(1);
  }
}

TEST_F(PanelPages, TheGearSlidesToTheManagePageWithoutAnEventAndTheMainPageLeavesSideways) {
  for (const bool gate : {false, true}) {
    base::Json v = viewJson();
    if (gate) v["gate"] = "signin";
    output.out.clear();
    open(v);
    ASSERT_TRUE(hasPage(gate ? "GatePage" : "MainPage"));
    click("Settings");
    EXPECT_TRUE(linesSinceOpen().empty());
    EXPECT_TRUE(controller.isOpen());
    EXPECT_EQ(store.page.get(), Page::manage());
    advance(0.1);  // mid-slide: both pages are on screen, the leaving one fading out
    const auto leaving = ofKind(dump(), gate ? "GatePage" : "MainPage");
    ASSERT_EQ(leaving.size(), 1u) << gate;
    const double fading = leaving[0].value("opacity", 1.0);
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 1);
    EXPECT_TRUE(hasPage("ManagePage"));
    advance(1);
    EXPECT_FALSE(hasPage(gate ? "GatePage" : "MainPage"));
    controller.close();
    advance(1);
  }
}

TEST_F(PanelPages, RefreshTwiceWhilePendingSendsOneRequestAndTurnsTheArrowOnce) {
  open(viewJson());
  const auto rotation = [this] {
    const auto turned = ofKind(dump(), "rotation");
    return turned.empty() ? 0.0 : turned.at(0)["rotation"].get<double>();
  };
  click("Refresh");
  click("Refresh");
  advance(1);
  EXPECT_EQ(linesSinceOpen(), std::vector<std::string>{"{\"type\":\"refresh\"}\n"});
  EXPECT_DOUBLE_EQ(rotation(), 360);
  advance(4);  // the request times out; a later one turns it again
  click("Refresh");
  advance(1);
  EXPECT_DOUBLE_EQ(rotation(), 720);
}

TEST_F(PanelPages, TheRouterShowsNothingWhileClosedASpinnerBeforeTheFirstViewAndNoPageForAnUnknownDetail) {
  controller.open();
  advance(1);
  EXPECT_TRUE(shows("Loading"));
  apply(viewJson());
  EXPECT_FALSE(shows("Loading"));
  EXPECT_TRUE(hasPage("MainPage"));
  store.go(Page::detail("nowhere"));
  advance(1);
  EXPECT_FALSE(hasPage("MainPage"));
  EXPECT_TRUE(textNode(dump(), "detail: nowhere").empty());
  // Backdrop and border stay.
  const auto border = findAll(dump(), [](const base::Json& n) { return n.value("inside", false); });
  ASSERT_FALSE(border.empty());
  EXPECT_EQ(border.back()["stroke"], ui::toHex(color(Palette::edge).resolve(ui::Appearance::light)));
  controller.close();
  advance(1);
  EXPECT_FALSE(hasPage("MainPage"));
  EXPECT_TRUE(ofKind(dump(), "TubeView").empty());  // no page timers run while closed
}

TEST_F(PanelPages, AGateTakesTheMainPagesPlaceAndClearingItBringsTheMainPageBack) {
  open(viewJson());
  base::Json gated = viewJson();
  gated["gate"] = "signin";
  apply(gated);
  EXPECT_TRUE(hasPage("GatePage"));
  EXPECT_FALSE(hasPage("MainPage"));
  // Missing texts show their keys.
  for (const char* key : {"gateTitle", "gateBody"}) EXPECT_FALSE(textNode(dump(), key).empty()) << key;
  apply(viewJson());
  EXPECT_TRUE(hasPage("MainPage"));
  EXPECT_FALSE(hasPage("GatePage"));
}

TEST_F(PanelPages, TheRemoteCardAndItsHairlineStandBetweenTheWordmarkAndThePersonOnlyWhileControlled) {
  base::Json v = viewJson();
  v["gate"] = "signin";
  open(v);
  const double plain = asked();
  EXPECT_FALSE(shows("remoteControlTitle, remoteControlBody"));
  v["remotelyControlled"] = true;
  apply(v);
  advance(0.1);
  const auto card = content().frameOfLabel("remoteControlTitle, remoteControlBody");
  ASSERT_TRUE(card);
  const auto person = findAll(dump(), [](const base::Json& n) { return n.value("symbol", "") == "person.crop.circle"; });
  ASSERT_EQ(person.size(), 1u);
  EXPECT_GT(frameOf(person[0]).y, card->y + card->height);
  // The page grows by the card, its insets and its hairline.
  EXPECT_NEAR(asked() - plain, card->height + 8 + 4 + 0.5, 1.0);
}

TEST_F(PanelPages, TheMainPageReportsTheCeilingOfItsTopBarContentAndFoot) {
  open(viewJson());
  const double reported = asked();
  EXPECT_EQ(reported, std::floor(reported));
  const auto scroll = ofKind(dump(), "scroll");
  ASSERT_EQ(scroll.size(), 1u);
  const double top = frameOf(scroll[0]).y - 0.5;  // the top bar ends where the edge line starts
  const double contentHeight = scroll[0]["contentHeight"].get<double>();
  const double foot = 8 + 30 + 12;               // the pill is the foot's tallest item
  EXPECT_EQ(reported, std::ceil(top + contentHeight + foot + 1));
  EXPECT_EQ(controller.panel()->frame().height, reported);
}

// Sources without a measurement to the bound beside a measured one, and an expanded activity
// list of as many activities as a view may hold: only the rows that can show are placed;
// scrolling places the rows it brings into sight, tells the page its position (the top bar's
// edge line shows) and leaves the panel's height where it was; a row scrolled into sight does
// what it does; at the end of the column the month card closes it.
TEST_F(PanelPages, OfLongListsOnTheMainPageOnlyTheRowsThatCanShowArePlacedAndScrollingBringsTheNext) {
  struct Case {
    const char* name;
    std::string prefix;  // of the rows' labels, each followed by its number in four digits
    int lastNumber;
    std::function<void(base::Json&)> fill;
    std::function<void()> expand;  // once the panel is open
    std::function<void(int)> opened;  // checks that a tap on row `n` opened what it shows
  };
  auto numbered = [](const std::string& prefix, int i) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", i);
    return prefix + digits;
  };
  const Case cases[] = {
      {"sources without a measurement", "Source ", static_cast<int>(kMaxViewSources) - 2,
       [&numbered](base::Json& v) {
         const base::Json cell = v["sources"][0];
         for (int i = 0; i + 1 < static_cast<int>(kMaxViewSources); ++i) {
           base::Json c = cell;
           c.erase("fill");
           c["id"] = "u" + std::to_string(i);
           c["name"] = numbered("Source ", i);
           c["accessibilityLabel"] = c["name"];
           v["sources"].push_back(c);
         }
       },
       [] {},
       [this](int n) { EXPECT_EQ(store.page.get(), Page::detail("u" + std::to_string(n))); }},
      {"activities, all of them shown", "Activity ", static_cast<int>(kMaxViewTasks) - 1,
       [&numbered](base::Json& v) {
         v["activities"] = base::Json::array();
         for (int i = 0; i < static_cast<int>(kMaxViewTasks); ++i) {
           v["activities"].push_back({{"sessionId", "a" + std::to_string(i)}, {"title", numbered("Activity ", i)},
                                      {"logoSvg", "x"}, {"companion", false}, {"attention", true},
                                      {"phase", "idle"}, {"preview", "p"}, {"status", "s"},
                                      {"lastActivityAtMs", 0}});
         }
         v["attentionCount"] = kMaxViewTasks;
       },
       [this] {
         std::vector<std::string> few{"Activity 0000", "Activity 0001", "Activity 0002"};
         if (store.shortLayout.get()) few.pop_back();
         EXPECT_EQ(testing::placedLabels(dump(), "Activity "), few);
         click("Show all");
       },
       [this](int n) {
         EXPECT_EQ(linesSinceOpen(),
                   (std::vector<std::string>{"{\"sessionId\":\"a" + std::to_string(n) + "\",\"type\":\"open-session\"}\n",
                                             testing::kPanelClosed}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Json v = viewJson();
    v["strings"]["allTasks"] = "Show all";
    c.fill(v);
    output.out.clear();
    open(v);
    c.expand();
    advance(1);
    const double height = controller.panel()->frame().height;
    const std::vector<std::string> first = testing::placedLabels(dump(), c.prefix);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), numbered(c.prefix, 0));
    EXPECT_LT(first.size(), 60u) << "rows far below the panel's foot are not placed";
    auto topEdgeLineShows = [this] {
      const auto lines = findAll(dump(), [](const base::Json& n) {
        return n.value("kind", "") == "shape" && n.contains("frame") && frameOf(n).height == 0.5;
      });
      return !lines.empty() && lines.front().value("opacity", 1.0) > 0;
    };
    EXPECT_FALSE(topEdgeLineShows());

    const platform::Point inside{100, height / 2};
    auto scrollBy = [&](double dy) {
      testing::scrollGesture(content(), inside, dy);
      advance(1);
    };
    scrollBy(-3000);
    const std::vector<std::string> later = testing::placedLabels(dump(), c.prefix);
    ASSERT_FALSE(later.empty());
    EXPECT_LT(later.size(), 60u);
    EXPECT_GT(later.front(), first.back()) << "the rows shown now lie below all those shown before";
    EXPECT_TRUE(topEdgeLineShows());
    EXPECT_EQ(controller.panel()->frame().height, height);
    EXPECT_TRUE(ofKind(dump(), "MonthCard").empty());

    // At the end: the last rows, then the month card.
    scrollBy(-1e6);
    const std::vector<std::string> last = testing::placedLabels(dump(), c.prefix);
    ASSERT_FALSE(last.empty());
    EXPECT_LT(last.size(), 60u);
    EXPECT_EQ(last.back(), numbered(c.prefix, c.lastNumber));
    const auto card = ofKind(dump(), "MonthCard");
    ASSERT_EQ(card.size(), 1u);
    EXPECT_TRUE(shows(last.back()));

    // A row in the middle of those placed lies within the panel.
    const std::string& shown = last[last.size() / 2];
    ASSERT_TRUE(shows(shown));
    click(shown);
    c.opened(std::stoi(shown.substr(c.prefix.size())));
    if (controller.isOpen()) close();
  }
}

// The task overview's rows are rows of the page's column: a tab tap shows the tab's list in the
// column, and the More row shows every activity, then folds them again.
TEST_F(PanelPages, TheColumnFollowsTheTaskTabsAndTheMoreRow) {
  base::Json v = viewJson();
  v["strings"].update({{"tabUnread", "Unread"}, {"tabOngoing", "Ongoing"}, {"tabUsage", "Usage"},
                       {"allTasks", "Show all"}, {"collapseTasks", "Show less"}});
  auto activity = [](const std::string& id, const std::string& phase, bool attention) {
    return base::Json{{"sessionId", id}, {"title", "Activity " + id}, {"logoSvg", "x"},  {"companion", false},
                      {"attention", attention}, {"phase", phase}, {"preview", "p"},   {"status", "s"},
                      {"lastActivityAtMs", 0}};
  };
  v["activities"] = {activity("a", "needs-interaction", true), activity("b", "running", false),
                     activity("c", "idle", true), activity("d", "idle", true), activity("e", "idle", true)};
  v["attentionCount"] = 4;
  open(v);
  const std::size_t few = store.shortLayout.get() ? 2 : 3;
  const std::vector<std::string> unread{"Activity a", "Activity c", "Activity d", "Activity e"};
  const std::vector<std::string> unreadFew(unread.begin(), unread.begin() + static_cast<std::ptrdiff_t>(few));
  struct Step {
    const char* tap;
    std::vector<std::string> activities;
    bool taskRows;
  };
  const Step steps[] = {
      {nullptr, unreadFew, false},
      {"Show all", unread, false},
      {"Show less", unreadFew, false},
      {"Ongoing", {"Activity a", "Activity b"}, false},
      {"Usage", {}, true},
      {"Unread", unreadFew, false},
  };
  for (const Step& step : steps) {
    if (step.tap) {
      click(step.tap);
      advance(1);
    }
    const std::string name = step.tap ? step.tap : "opened";
    EXPECT_EQ(testing::placedLabels(dump(), "Activity "), step.activities) << name;
    EXPECT_EQ(!ofKind(dump(), "TaskRow").empty(), step.taskRows) << name;
    EXPECT_EQ(ofKind(dump(), "MonthCard").size(), 1u) << name;
  }
}

TEST_F(PanelPages, TheGatePageReportsItsMeasuredHeightPlusOneRoundedUpAndThePanelTakesIt) {
  for (const bool controlled : {false, true}) {
    base::Json v = viewJson();
    v["gate"] = "signin";
    v["remotelyControlled"] = controlled;
    open(v);
    const auto gate = ofKind(dump(), "GatePage");
    ASSERT_EQ(gate.size(), 1u) << controlled;
    const double measured = frameOf(gate[0]).height;
    EXPECT_EQ(asked(), std::ceil(measured + 1)) << measured;
    EXPECT_EQ(controller.panel()->frame().height, asked()) << measured;
    controller.close();
    advance(1);
  }
}

// Each page the panel shows asks for its own height through the content, and the panel takes it
// by the page's rule: a detail never shorter than the main page, the usage page its own.
TEST_F(PanelPages, ThePanelTakesTheHeightEachShownPageAsksFor) {
  open(viewJson());
  const double main = asked();
  ASSERT_GT(main, 100);
  struct Case {
    Page page;
    bool atLeastMain;
  };
  for (const Case& c : {Case{Page::usage(), false}, Case{Page::detail("a"), true}, Case{Page::manage(), false}}) {
    store.go(c.page);
    advance(1);
    const double own = asked();
    EXPECT_LT(own, main);  // with this view each page is shorter than the main page, so the rule shows
    EXPECT_EQ(controller.panel()->frame().height, c.atLeastMain ? main : own);
    store.go(Page::main());
    advance(1);
    EXPECT_EQ(asked(), main);
    EXPECT_EQ(controller.panel()->frame().height, main);
  }
}

TEST_F(PanelPages, TheShortLayoutUsesSmallerHeadlinesAndTubes) {
  base::Json v = viewJson();
  v["headlineSecondary"] = "Quota low";
  v["headlineAlert"] = true;
  open(v);
  for (const bool isShort : {false, true}) {
    store.shortLayout.set(isShort);
    advance(1);
    EXPECT_EQ(textNode(dump(), "All good")["font"]["size"], isShort ? 19 : 21);
    const base::Json secondary = textNode(dump(), "Quota low");
    EXPECT_EQ(secondary["font"]["size"], isShort ? 14.5 : 16);
    // The alert dot's bottom sits 2 points (1.5 when short) above the text's baseline.
    const auto dots = findAll(dump(), [](const base::Json& n) {
      return n.value("shape", "") == "circle" && n["fill"].is_string() &&
             n["fill"] == ui::toHex(color(Palette::warn).resolve(ui::Appearance::light));
    });
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(secondary["baseline"].get<double>() - frameOf(dots[0]).maxY(), isShort ? 1.5 : 2, 1e-3);
    const auto liquid = findAll(dump(), [](const base::Json& n) { return n.value("shape", "") == "liquidSurface"; });
    ASSERT_EQ(liquid.size(), 1u);
    EXPECT_EQ(frameOf(liquid[0]).height, liquidHeight(0.5, isShort ? 82 : 104));
  }
}

// Under the source cells the column holds the task overview and then the month card, inset from
// the panel's sides, with the card's bottom inset closing the scrolled content.
TEST_F(PanelPages, TheColumnEndsWithTheTaskOverviewThenTheMonthCard) {
  open(viewJson());
  for (const bool isShort : {false, true}) {
    store.shortLayout.set(isShort);
    advance(1);
    const base::Json d = dump();
    const auto frameOfOne = [&d](const char* kind) {
      const auto nodes = ofKind(d, kind);
      EXPECT_EQ(nodes.size(), 1u) << kind;
      return nodes.empty() ? ui::Rect{} : frameOf(nodes[0]);
    };
    const ui::Rect cell = frameOfOne("CellView"), overview = frameOfOne("TaskOverviewHead"),
                   card = frameOfOne("MonthCard");
    const auto scroll = ofKind(d, "scroll");
    ASSERT_EQ(scroll.size(), 1u);
    const double contentBottom = frameOf(scroll[0]).y + scroll[0]["contentHeight"].get<double>();
    EXPECT_NEAR(overview.y - cell.maxY(), isShort ? 12 : 16, 1e-3) << isShort;
    EXPECT_NEAR(card.y - overview.maxY(), 8, 1e-3) << isShort;
    EXPECT_NEAR(contentBottom - card.maxY(), 12, 1e-3) << isShort;
    EXPECT_NEAR(card.x, 12, 1e-3) << isShort;
    EXPECT_NEAR(frameOf(scroll[0]).maxX() - card.maxX(), 12, 1e-3) << isShort;
  }
}

// A money value far beyond any real one, or sums of them past the largest number, leave the
// main page whole: the cells, the task overview and the month card stand inside the column
// where ordinary values put them.
TEST_F(PanelPages, ExtremeMoneyLeavesTheWholeMainPage) {
  struct Case {
    const char* name;
    std::function<void(base::Json&)> change;
  };
  const double largest = std::numeric_limits<double>::max();
  const Case cases[] = {
      {"task 1e15", [](base::Json& v) { v["tasks"][0]["value"] = 1e15; }},
      {"task 1e308", [](base::Json& v) { v["tasks"][0]["value"] = 1e308; }},
      {"task -1e308", [](base::Json& v) { v["tasks"][0]["value"] = -1e308; }},
      {"tasks summing past the largest number",
       [largest](base::Json& v) {
         v["tasks"][0]["value"] = largest;
         v["tasks"].push_back(v["tasks"][0]);
         v["tasks"][1]["sessionId"] = "s2";
       }},
      {"daily money 1e308", [](base::Json& v) { v["usage"]["scopes"]["all"]["daily"][0]["money"] = {1e308, 1e308, 1e308}; }},
      {"daily money -1e308", [](base::Json& v) { v["usage"]["scopes"]["all"]["daily"][0]["money"] = {-1e308, 0, 0}; }},
      {"paid 1e308", [](base::Json& v) { v["usage"]["scopes"]["all"]["daily"][0]["paid"] = 1e308; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    base::Json json = viewJson();
    c.change(json);
    open(json);
    const base::Json d = dump();
    const auto scroll = ofKind(d, "scroll");
    ASSERT_EQ(scroll.size(), 1u);
    const ui::Rect column = frameOf(scroll[0]);
    for (const char* kind : {"CellView", "TaskOverviewHead", "MonthCard"}) {
      const auto nodes = ofKind(d, kind);
      ASSERT_EQ(nodes.size(), 1u) << kind;
      const ui::Rect r = frameOf(nodes[0]);
      EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))
          << kind;
      EXPECT_GT(r.height, 0) << kind;
      EXPECT_GE(r.x, column.x - 1e-3) << kind;
      EXPECT_LE(r.maxX(), column.maxX() + 1e-3) << kind;
    }
    EXPECT_NEAR(frameOf(ofKind(d, "MonthCard")[0]).x, 12, 1e-3);
    controller.close();
    advance(1);
  }
}

TEST_F(PanelPages, TheAgeLineCountsWholeMinutesHoursAndDays) {
  MBView v;
  v.strings = {{"updatedJustNow", "now"},
               {"updatedMinutes_one", "{{n}} minute"},
               {"updatedMinutes_other", "{{n}} minutes"},
               {"updatedHours_one", "{{n}} hour"},
               {"updatedHours_other", "{{n}} hours"},
               {"updatedDays_one", "{{n}} day"},
               {"updatedDays_other", "{{n}} days"}};
  store.apply(v);
  const platform::WallTime now = platform::VirtualClock::kDefaultStart;
  const double nowMs = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
  struct Case {
    double ageSeconds;
    const char* text;
  };
  for (const Case& c : {Case{-30, "now"}, Case{59.9, "now"}, Case{60, "1 minute"}, Case{3599, "59 minutes"},
                        Case{3600, "1 hour"}, Case{86399, "23 hours"}, Case{86400, "1 day"},
                        Case{10 * 86400 + 5, "10 days"}}) {
    EXPECT_EQ(ageText(store, nowMs - c.ageSeconds * 1000, now), c.text) << c.ageSeconds;
  }
  EXPECT_EQ(ageText(store, std::nullopt, now), "");
}

}  // namespace
}  // namespace statusdock::panel
