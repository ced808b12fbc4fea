// The provider detail page in the real panel on the virtual clock: its sizes on tall and short
// screens, the summary's separator by locale, the legend and fact grid, the action button, the
// height it asks for, and the rings' fill replayed each time the panel opens.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/list_bounds.h"
#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/detail_page.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/tests/open_panel.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"

namespace statusdock::panel {
namespace {

using testing::kPanelClosed;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::ofKind;
using ui::testing::textNode;

base::Json detailView() {
  base::Json v = statusdock::testing::validViewJson();
  v["strings"] = {{"back", "Back"}, {"settings", "Settings"}, {"openApp", "Open app"}};
  base::Json& d = v["details"]["a"];
  d["rings"] = {{{"fraction", 0.8}, {"color", "claude"}}, {{"fraction", 0.4}, {"color", "codex"}}};
  d["bigValue"] = "80";
  d["bigUnit"] = "%";
  d["bigColor"] = "warn";
  d["legend"] = {{{"label", "Session"}, {"color", "claude"}}, {{"label", "Week"}, {"color", "codex"}}};
  d["sayPrimary"] = "Running low.";
  d["saySecondary"] = "Resets in 2h.";
  d["facts"] = {{{"label", "Resets"}, {"value", "in 2h 10m"}, {"sub", "Tue 14:00"}},
                {{"label", "Plan"}, {"value", "Pro"}, {"sub", "monthly"}}};
  d["action"] = {{"kind", "open-provider"}};
  d["actionLabel"] = "Manage plan";
  return v;
}

class DetailPage : public testing::OpenPanel {
 protected:
  void openDetail(const base::Json& v) { openOn(v, Page::detail("a")); }
  std::vector<double> arcs() {
    std::vector<double> out;
    for (const base::Json& n : ofKind(dump(), "animatableContent")) out.push_back(n["values"][0].get<double>());
    return out;
  }
};

// The rings, the figure and its unit follow the rings' size: 188 points, 160 on a short screen.
TEST_F(DetailPage, RingsAndFigureScaleWithTheShortLayout) {
  struct Case {
    bool isShort;
    bool compact;
    double rings, value, unit;
  };
  for (const Case& c : {Case{false, false, 188, 68, 24}, Case{false, true, 188, 48, 24},
                        Case{true, false, 160, 160.0 * 68 / 188, 160.0 * 24 / 188},
                        Case{true, true, 160, 160.0 * 48 / 188, 160.0 * 24 / 188}}) {
    const std::string name = std::string(c.isShort ? "short" : "tall") + (c.compact ? " compact" : "");
    base::Json v = detailView();
    v["details"]["a"]["bigCompact"] = c.compact;
    openDetail(v);
    store.shortLayout.set(c.isShort);
    advance(1);
    ASSERT_TRUE(hasPage("DetailPage")) << name;
    const ui::Rect rings = frameOf(one("RingsView"));
    EXPECT_EQ(rings.width, c.rings) << name;
    EXPECT_EQ(rings.height, c.rings) << name;
    const base::Json value = textNode(dump(), "80");
    EXPECT_NEAR(value["font"]["size"].get<double>(), c.value, 1e-9) << name;
    EXPECT_EQ(value["color"], ui::toHex(color(Palette::warn).resolve(ui::Appearance::light))) << name;
    EXPECT_NEAR(textNode(dump(), "%")["font"]["size"].get<double>(), c.unit, 1e-9) << name;
    // The figure stands in the rings' middle.
    const ui::Rect figure = frameOf(textNode(dump(), "80"));
    EXPECT_GT(figure.x, rings.x);
    EXPECT_LT(figure.maxX(), rings.maxX());
    EXPECT_GT(figure.y, rings.y);
    EXPECT_LT(figure.maxY(), rings.maxY());
    close();
  }
}

TEST_F(DetailPage, TheSecondSentenceFollowsWithASpaceExceptInChineseAndJapanese) {
  struct Case {
    const char* locale;
    bool secondary;
    const char* shown;
  };
  for (const Case& c : {Case{"en", true, "Running low. Resets in 2h."}, Case{"de", true, "Running low. Resets in 2h."},
                        Case{"zh-CN", true, "Running low.Resets in 2h."}, Case{"ja", true, "Running low.Resets in 2h."},
                        Case{"en", false, "Running low."}}) {
    base::Json v = detailView();
    v["locale"] = c.locale;
    if (!c.secondary) v["details"]["a"].erase("saySecondary");
    openDetail(v);
    const base::Json summary = textNode(dump(), c.shown);
    ASSERT_TRUE(summary.contains("frame")) << c.locale << " " << c.shown;
    EXPECT_EQ(summary["font"]["size"], 15.5);
    close();
  }
  EXPECT_EQ(summarySeparator("ja-JP"), "");
  EXPECT_EQ(summarySeparator("fr"), " ");
}

// Under the rings: the legend 10 points down (none, and no gap, without entries), the summary
// 14 points under that, and the fact grid with 14 points around it even when it is empty.
TEST_F(DetailPage, LegendSummaryAndFactsStackUnderTheRings) {
  struct Case {
    bool legend;
    bool facts;
  };
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    base::Json v = detailView();
    if (!c.legend) v["details"]["a"]["legend"] = base::Json::array();
    if (!c.facts) v["details"]["a"]["facts"] = base::Json::array();
    openDetail(v);
    const ui::Rect rings = frameOf(one("RingsView"));
    const ui::Rect week = frameOf(textNode(dump(), "Week"));
    const ui::Rect summary = frameOf(textNode(dump(), "Running low. Resets in 2h."));
    EXPECT_EQ(shows("Week") || week.width > 0, c.legend);
    if (c.legend) {
      EXPECT_NEAR(week.y - rings.maxY(), 10, 1.5);
      EXPECT_NEAR(summary.y - week.maxY(), 14, 1.5);
    } else {
      EXPECT_NEAR(summary.y - rings.maxY(), 14, 1e-2);
    }
    const base::Json scroll = one("scroll");
    const double contentBottom = frameOf(scroll).y + scroll["contentHeight"].get<double>();
    if (c.facts) {
      const ui::Rect card = frameOf(textNode(dump(), "Resets"));
      EXPECT_NEAR(card.y - summary.maxY(), 14 + 9, 1e-2);
      EXPECT_NEAR(card.x, 14 + 11, 1e-2);
    } else {
      EXPECT_NEAR(contentBottom - summary.maxY(), 28, 1e-2);
    }
    close();
  }
}

TEST_F(DetailPage, FactValuesOfFifteenCharactersOrMoreAreSetSmaller) {
  struct Case {
    const char* value;
    double size;
    double gap;  // above the value
  };
  for (const Case& c : {Case{"12345678901234", 15, 2}, Case{"123456789012345", 12, 4}, Case{"\u00e9t\u00e9 2h", 15, 2}}) {
    base::Json v = detailView();
    v["details"]["a"]["facts"] = {{{"label", "Label"}, {"value", c.value}, {"sub", "Sub"}}};
    openDetail(v);
    const base::Json value = textNode(dump(), c.value);
    EXPECT_EQ(value["font"]["size"], c.size) << c.value;
    EXPECT_EQ(value["font"]["weight"], "semibold") << c.value;
    EXPECT_NEAR(frameOf(value).y - frameOf(textNode(dump(), "Label")).maxY(), c.gap, 1e-2) << c.value;
    EXPECT_NEAR(frameOf(textNode(dump(), "Sub")).y - frameOf(value).maxY(), 1, 1e-2) << c.value;
    close();
  }
}

TEST_F(DetailPage, TheActionHandsTheSourceToTheHostThenClosesUnlessItsKindIsNone) {
  struct Case {
    const char* kind;
    std::vector<std::string> lines;
  };
  const std::string event = "{\"sourceId\":\"a\",\"type\":\"detail-action\"}\n";
  for (const Case& c : {Case{"open-provider", {event, kPanelClosed}}, Case{"", {event, kPanelClosed}},
                        Case{"none", {}}}) {
    base::Json v = detailView();
    v["details"]["a"]["action"]["kind"] = c.kind;
    openDetail(v);
    output.out.clear();
    click("Manage plan");
    advance(1);
    EXPECT_EQ(output.out, c.lines) << c.kind;
    EXPECT_EQ(controller.isOpen(), c.lines.empty()) << c.kind;
    if (controller.isOpen()) close();
  }
}

TEST_F(DetailPage, BackReturnsToTheMainPageWithoutWritingAnything) {
  openDetail(detailView());
  output.out.clear();
  click("Back");
  advance(1);
  EXPECT_TRUE(output.out.empty());
  EXPECT_EQ(store.page.get(), Page::main());
  EXPECT_TRUE(hasPage("MainPage"));
  EXPECT_FALSE(hasPage("DetailPage"));
}

// The page asks for its header, scrolled content and action row plus one point, rounded up; the
// panel never gets shorter than the main page for it. The short page after the tallest one asks
// while the panel still moves to the tallest one's height, and the panel follows it.
TEST_F(DetailPage, AsksForTheCeilingOfHeaderContentAndActionRow) {
  for (const bool isShort : {false, true}) {
    for (const std::size_t facts : {std::size_t{0}, std::size_t{2}, std::size_t{12}}) {
      const std::string name = std::string(isShort ? "short, " : "tall, ") + std::to_string(facts) + " facts";
      base::Json v = detailView();
      base::Json list = base::Json::array();
      for (std::size_t i = 0; i < facts; ++i) list.push_back({{"label", "L"}, {"value", std::to_string(i)}, {"sub", "s"}});
      v["details"]["a"]["facts"] = list;
      apply(v);
      controller.open();
      store.shortLayout.set(isShort);
      advance(1);
      const double main = asked();
      store.go(Page::detail("a"));
      advance(1);
      const base::Json scroll = one("scroll");
      const double header = frameOf(scroll).y - 0.5;  // the edge line lies between
      const double content = scroll["contentHeight"].get<double>();
      const double footer = 32 + 14;
      const double wanted = std::ceil(header + content + footer + 1);
      std::printf("detail, %s: header %.3f + content %.3f + action row %.0f + 1 -> asks %.0f\n", name.c_str(), header,
                  content, footer, asked());
      EXPECT_EQ(asked(), wanted) << name;
      const double height = controller.panel()->frame().height;
      if (facts < 12) {
        EXPECT_EQ(height, std::max(main, wanted)) << name;
      } else {
        // Taller than the screen allows: the panel stops short and the content scrolls.
        EXPECT_LT(height, wanted) << name;
        EXPECT_GE(height, main) << name;
      }
      close();
    }
  }
}

// Facts to the bound: only the rows of cards that can show are placed; scrolling to the end
// places the last cards and no longer the first, leaves the panel's height where it was, and
// the action still hands the source to the host.
TEST_F(DetailPage, OfFactsAtTheBoundOnlyTheRowsThatCanShowArePlacedAndScrollingBringsTheNext) {
  base::Json v = detailView();
  auto factValue = [](std::size_t i) {
    char value[16];
    std::snprintf(value, sizeof value, "Fact %02zu", i);
    return std::string(value);
  };
  base::Json list = base::Json::array();
  for (std::size_t i = 0; i < kMaxDetailParts; ++i) list.push_back({{"label", "L"}, {"value", factValue(i)}, {"sub", "s"}});
  v["details"]["a"]["facts"] = list;
  openDetail(v);
  const double height = controller.panel()->frame().height;
  const std::vector<std::string> first = testing::placedLabels(dump(), "Fact ", "text");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), "Fact 00");
  EXPECT_LT(first.size(), kMaxDetailParts - 10) << "cards far below the action row are not placed";

  const platform::Point inside{100, height / 2};
  testing::scrollGesture(content(), inside, -5000);
  advance(1);
  const std::vector<std::string> later = testing::placedLabels(dump(), "Fact ", "text");
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later.back(), factValue(kMaxDetailParts - 1));
  EXPECT_GT(later.front(), first.front()) << "the first cards have left";
  EXPECT_LT(later.size(), kMaxDetailParts - 10);
  EXPECT_EQ(controller.panel()->frame().height, height);
  output.out.clear();
  click("Manage plan");
  EXPECT_EQ(output.out, (std::vector<std::string>{"{\"sourceId\":\"a\",\"type\":\"detail-action\"}\n", kPanelClosed}));
}

// Each opening of the panel moves the fill token on: the rings shown after it grow in again,
// the outer one first.
TEST_F(DetailPage, TheRingsFillAgainEachTimeThePanelOpens) {
  for (int opening = 0; opening < 2; ++opening) {
    apply(detailView());
    controller.open();
    advance(1);
    store.go(Page::detail("a"));
    advance(0.01);
    const std::vector<double> early = arcs();
    ASSERT_EQ(early.size(), 2u);
    EXPECT_GT(early[0], 0) << opening;
    EXPECT_LT(early[0], 0.8) << opening;
    EXPECT_LT(early[1], 0.4) << opening;
    advance(1);
    EXPECT_EQ(arcs(), (std::vector<double>{0.8, 0.4})) << opening;
    close();
  }
}

}  // namespace
}  // namespace statusdock::panel
