// The month card: which scope's data it sums and charts, the card as the render tree shows it
// (the sizes, fonts and colours it is drawn with), its rise under the pointer and its tap, which
// opens the usage page on the model list without a word to the host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/month_card.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"

namespace statusdock::panel {
namespace {

using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::ofKind;
using ui::testing::textNode;

MBDaily spent(double claude, double codex = 0, double pi = 0) { return {{claude, codex, pi}, 0, {}}; }

std::vector<MBDaily> daysSpending(int count, double each) { return std::vector<MBDaily>(count, spent(each)); }

std::vector<std::string> dayTexts(int count) {
  std::vector<std::string> days;
  for (int i = 0; i < count; ++i) days.push_back("2024-04-" + std::to_string(i + 1));
  return days;
}

MBView viewWith(std::string scope, std::map<std::string, MBScopeData> scopes, int days = 30) {
  std::string error;
  MBView view = *MBView::fromJson(statusdock::testing::validViewJson(), error);
  view.settings.scope = std::move(scope);
  view.usage.scopes = std::move(scopes);
  view.usage.days = dayTexts(days);
  return view;
}

MBScopeData scopeOf(std::vector<MBDaily> daily) { return {std::move(daily), {}, ""}; }

TEST(MonthCardData, SumsTheLastThirtyDaysOfTheChosenScopeFallingBackToAll) {
  struct Case {
    const char* name;
    MBView view;
    std::string captionKey;
    std::size_t days, daily;
    double total;
  };
  const Case cases[] = {
      {"local present", viewWith("local", {{"local", scopeOf(daysSpending(3, 2))}, {"all", scopeOf(daysSpending(3, 5))}}),
       "monthScopeLocal", 30, 3, 6},
      {"local missing: the caption follows the setting, the data falls back",
       viewWith("local", {{"all", scopeOf(daysSpending(3, 5))}}), "monthScopeLocal", 30, 3, 15},
      {"no scopes at all", viewWith("all", {}), "monthScopeAll", 30, 0, 0},
      {"neither the scope nor all", viewWith("local", {{"team", scopeOf(daysSpending(3, 5))}}), "monthScopeLocal", 30, 0,
       0},
      {"another scope's own data", viewWith("team", {{"team", scopeOf(daysSpending(2, 4))}, {"all", scopeOf({})}}),
       "monthScopeAll", 30, 2, 8},
      {"45 records: the last 30 count", viewWith("all", {{"all", scopeOf([] {
                                                            auto d = daysSpending(15, 100);
                                                            auto rest = daysSpending(30, 1);
                                                            d.insert(d.end(), rest.begin(), rest.end());
                                                            return d;
                                                          }())}}),
       "monthScopeAll", 30, 30, 30},
      {"exactly 30 used whole", viewWith("all", {{"all", scopeOf(daysSpending(30, 2))}}), "monthScopeAll", 30, 30, 60},
      {"days cut on their own", viewWith("all", {{"all", scopeOf(daysSpending(20, 1))}}, 40), "monthScopeAll", 30, 20,
       20},
      {"every harness counts", viewWith("all", {{"all", scopeOf({spent(1, 2, 3.5)})}}), "monthScopeAll", 30, 1, 6.5},
  };
  for (const Case& c : cases) {
    const MonthCardData data = monthCardData(c.view);
    EXPECT_EQ(data.captionKey, c.captionKey) << c.name;
    EXPECT_EQ(data.days.size(), c.days) << c.name;
    EXPECT_EQ(data.daily.size(), c.daily) << c.name;
    EXPECT_DOUBLE_EQ(data.total, c.total) << c.name;
  }
  // Cutting keeps the newest: day texts end with the view's last one.
  EXPECT_EQ(monthCardData(viewWith("all", {}, 40)).days.front(), "2024-04-11");
}

class MonthCardView : public testing::PanelHostTest {
 protected:
  void SetUp() override {
    base::Json json = statusdock::testing::validViewJson();
    json["strings"] = {{"monthScopeAll", "Last 30 days"}, {"expand", "Details"}, {"expandUsage", "Open usage"}};
    std::string error;
    view = *MBView::fromJson(json, error);
    view.usage.days = dayTexts(30);
    view.usage.scopes = {{"all", scopeOf(daysSpending(30, 0.5))}};
    store.apply(view);
  }
  void showCard(ui::Appearance appearance = ui::Appearance::light) {
    show(ui::zStack({monthCard(store, view).frame(344, std::nullopt).position(180, 40)}).appearance(appearance),
         {360, 80});
    advance(2);  // the amount has counted up
  }
  base::Json card() { return ofKind(dump(), "MonthCard").front(); }
  static base::Json only(const std::vector<base::Json>& nodes) { return nodes.size() == 1 ? nodes.front() : base::Json{}; }
  // Frames in the dump are given to a thousandth of a point.
  static double rounded(double v) { return std::round(v * 100) / 100; }
  static std::string hex(const PanelColor& c, ui::Appearance a) { return ui::toHex(color(c).resolve(a)); }

  statusdock::testing::CapturedOutput output;
  Bridge bridge = output.bridge();
  Fmt fmt{[] { return Date{}; }};
  MenubarStore store{bridge, fmt};
  MBView view;
};

// The numbers the card is drawn with, in both appearances.
TEST_F(MonthCardView, TheCardsSizesFontsAndColours) {
  for (const ui::Appearance a : {ui::Appearance::light, ui::Appearance::dark}) {
    showCard(a);
    const base::Json c = card();
    const ui::Rect outer = frameOf(c);
    const base::Json padding = only(ofKind(c, "padding"));
    const base::Json row = ofKind(c, "hStack").front();
    const ui::Rect summary = frameOf(ofKind(row, "vStack").front());
    const ui::Rect chart = frameOf(only(ofKind(c, "geometryReader")));
    const ui::Rect expand = frameOf(ofKind(row, "hStack").back());
    const base::Json caption = textNode(c, "Last 30 days");
    const base::Json details = textNode(c, "Details");
    const base::Json arrow = only(ofKind(c, "symbol"));
    const std::vector<base::Json> shapes = ofKind(c, "shape");
    ASSERT_EQ(shapes.size(), 2u);
    const std::string mode = a == ui::Appearance::light ? "light" : "dark";
    // The amount's rolling copy is hidden too; the chart must be under a hidden node of its own.
    const auto hidden = ofKind(c, "accessibilityHidden");
    const auto hiddenCharts = std::count_if(hidden.begin(), hidden.end(), [](const base::Json& n) {
      return !ofKind(n, "geometryReader").empty();
    });
    struct Row {
      const char* what;
      base::Json shown, expected;
    };
    const Row rows[] = {
        {"padding", padding["insets"], {9, 12, 9, 12}},
        {"spacing", row["spacing"], 12},
        {"chart height", chart.height, 28},
        {"chart after the summary", rounded(chart.minX() - summary.maxX()), 12},
        {"expand after the chart", rounded(expand.minX() - chart.maxX()), 12},
        {"expand at the trailing inset", rounded(outer.maxX() - expand.maxX()), 12},
        {"chart hidden from accessibility", hiddenCharts, 1},
        {"caption size", caption["font"]["size"], 10.5},
        {"caption weight", caption["font"]["weight"], "regular"},
        {"caption colour", caption["color"], hex(Palette::ink3, a)},
        {"caption lines", caption["lines"], 1},
        {"amount", textNode(c, "$15.00").value("text", ""), "$15.00"},
        {"expand size", details["font"]["size"], 11.5},
        {"expand weight", details["font"]["weight"], "semibold"},
        {"expand colour", details["color"], hex(Palette::ink2, a)},
        {"arrow", arrow["symbol"], "arrow.up.right"},
        {"arrow size", arrow["pointSize"], 8.5},
        {"arrow weight", arrow["weight"], "semibold"},
        {"tile", shapes[0]["fill"], hex(Palette::tile, a)},
        {"border", shapes[1]["stroke"], hex(Palette::line, a)},
        {"border width", shapes[1]["lineWidth"], 0.5},
        {"border inside", shapes[1]["inside"], true},
        {"the whole card is the labelled button", frameOf(ui::testing::labelled(c, "Open usage")) == outer, true},
    };
    for (const Row& r : rows) EXPECT_EQ(r.shown, r.expected) << mode << ": " << r.what;
  }
}

TEST_F(MonthCardView, WithoutScopeDataTheAmountIsZeroAndTheChartKeepsItsPlace) {
  view.usage.scopes.clear();
  showCard();
  EXPECT_EQ(textNode(card(), "$0.00").value("text", ""), "$0.00");
  EXPECT_EQ(frameOf(only(ofKind(card(), "geometryReader"))).height, 28);
}

TEST_F(MonthCardView, RisesOnePointUnderThePointerAndSettlesWhenItLeaves) {
  showCard();
  const auto offset = [&] { return only(ofKind(card(), "offset"))["offset"]; };
  EXPECT_EQ(offset(), base::Json({0, 0}));
  hover("Open usage");
  advance(0.5);
  EXPECT_EQ(offset(), base::Json({0, -1}));
  moveTo({2, 2});
  advance(0.5);
  EXPECT_EQ(offset(), base::Json({0, 0}));
}

TEST_F(MonthCardView, ATapOpensTheUsagePageOnTheModelListAndTellsTheHostNothing) {
  showCard();
  store.usageList.set(UsageList::tasks);
  settle();
  // Outside the rounded corner, inside the card's rectangle: nothing happens.
  const ui::Rect r = frameOf(card());
  host().pointer({ui::PointerPhase::down, {r.x + 1, r.y + 1}});
  host().pointer({ui::PointerPhase::up, {r.x + 1, r.y + 1}});
  settle();
  EXPECT_EQ(store.page.get(), Page::main());
  // In the gap between the summary and the chart, as anywhere inside the outline, it opens.
  const ui::Rect chart = frameOf(only(ofKind(card(), "geometryReader")));
  const ui::Point gap{chart.minX() - 6, chart.midY()};
  host().pointer({ui::PointerPhase::down, gap});
  host().pointer({ui::PointerPhase::up, gap});
  settle();
  EXPECT_EQ(store.page.get(), Page::usage());
  EXPECT_EQ(store.usageList.get(), UsageList::models);
  EXPECT_TRUE(output.out.empty());
}

}  // namespace
}  // namespace statusdock::panel
