// The quota row: which chips fit into its width (the lowest first, the walk that stops at the
// first chip too wide, the one-chip fallback without a logo) and how wide it says it will be;
// the logo images made once per SVG text; and the chips as drawn, with their level colours,
// stale fading, fallback text, logo room and animation.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/agent-island/layout/quota_selection.h"
#include "apps/desktop/native/agent-island/views/quota/quota_logos.h"
#include "apps/desktop/native/agent-island/views/quota/quota_row.h"
#include "testkit/case_name.h"
#include "ui/component.h"
#include "ui/observable.h"
#include "ui/tests/host_fixture.h"

namespace notchbar::quota_row_test {
namespace {

using testkit::PrintTo;
namespace Row = AgentIslandQuotaRow;

const std::string kLogo =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="4"/></svg>)";

AgentIslandQuotaItem chip(std::string id, double width, bool lowest = false, double textWidth = 0) {
  AgentIslandQuotaItem item;
  item.id = id;
  item.text = id + " 42%";
  item.accessibilityLabel = id + " quota";
  item.logoSvg = kLogo;
  item.width = width;
  item.textWidth = textWidth;
  item.lowest = lowest;
  return item;
}

struct SelectionCase {
  std::string name;
  double maxWidth;
  std::vector<AgentIslandQuotaItem> items;
  std::vector<std::string> chosen;  // ids, in the order shown
  bool logoHidden;
};

class QuotaSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(QuotaSelection, FitsTheLowestFirstAndStopsAtTheFirstChipTooWide) {
  const SelectionCase& c = GetParam();
  const Row::Selection s = Row::selection(c.items, c.maxWidth);
  std::vector<std::string> ids;
  for (const auto& item : s.items) ids.push_back(item.id);
  EXPECT_EQ(ids, c.chosen);
  EXPECT_EQ(s.logoHidden, c.logoHidden);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, QuotaSelection,
    ::testing::Values(
        SelectionCase{"LowestFirstShownInHostOrder", 100, {chip("B", 40), chip("A", 50, true), chip("C", 20)}, {"B", "A"}, false},
        SelectionCase{"WalkStopsAtTheLowestFallbackWithoutLogo", 30, {chip("X", 50, true, 28), chip("Y", 20)}, {"X"}, true},
        SelectionCase{"FallbackTextTooWide", 30, {chip("X", 50, true, 31), chip("Y", 20)}, {}, false},
        SelectionCase{"FallbackTextExactlyAtTheSlack", 30, {chip("X", 50, true, 30.5), chip("Y", 20)}, {"X"}, true},
        SelectionCase{"NoLowestNoFallback", 30, {chip("Y", 40), chip("Z", 20)}, {}, false},
        SelectionCase{"TotalEqualToTheLimitFits", 99.5, {chip("P", 46), chip("Q", 46)}, {"P", "Q"}, false},
        SelectionCase{"HalfAPointMoreDoesNot", 99.4, {chip("P", 46), chip("Q", 46)}, {"P"}, false},
        SelectionCase{"FirstLowestIsTheFallback", 10, {chip("L1", 50, true, 8), chip("L2", 50, true, 4)}, {"L1"}, true},
        SelectionCase{"Empty", 300, {}, {}, false}),
    testkit::CaseName());

// Chips are chosen by id: a chip the walk chose brings every chip of its id along, also one the
// walk never reached or one standing after the chip that stopped it. Each case shows more chips
// than choosing chip by chip would.
struct SharedIdCase {
  std::string name;
  double maxWidth;
  std::vector<AgentIslandQuotaItem> items;
  std::vector<std::pair<std::string, double>> shown;  // id and width, in the host's order
  bool logoHidden;
};

class QuotaSelectionSharedIds : public ::testing::TestWithParam<SharedIdCase> {};

TEST_P(QuotaSelectionSharedIds, ChipsThatShareAnIdComeAndGoTogether) {
  const SharedIdCase& c = GetParam();
  const Row::Selection s = Row::selection(c.items, c.maxWidth);
  std::vector<std::pair<std::string, double>> shown;
  for (const auto& item : s.items) shown.emplace_back(item.id, item.width);
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(s.logoHidden, c.logoHidden);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, QuotaSelectionSharedIds,
    ::testing::Values(
        // The lowest A fits (30); the other A would make 58 and stops the walk, yet shows.
        SharedIdCase{"TheLowestBringsItsTwinThatStoppedTheWalk", 40, {chip("A", 20), chip("A", 30, true)}, {{"A", 20}, {"A", 30}}, false},
        // A (30) and B (58) fit; the second A would make 106 and stops the walk, yet shows.
        SharedIdCase{"ATwinBeyondTheRoomShows",
                     60,
                     {chip("B", 20), chip("A", 30, true), chip("A", 40)},
                     {{"B", 20}, {"A", 30}, {"A", 40}},
                     false},
        // C stops the walk before the narrow A is reached; that A shows, C does not.
        SharedIdCase{"ATwinAfterTheStopShowsAndTheStopperDoesNot",
                     40,
                     {chip("A", 30, true), chip("C", 20), chip("A", 5)},
                     {{"A", 30}, {"A", 5}},
                     false},
        // The fallback is one chip: its twin stays out.
        SharedIdCase{"TheFallbackStaysAlone", 30, {chip("X", 50, true, 28), chip("X", 10)}, {{"X", 50}}, true}),
    testkit::CaseName());

struct WidthCase {
  std::string name;
  Row::Selection selection;
  double nominalWidth;
};

class NominalWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(NominalWidth, IsTheChipsWithSpacingOrTheFallbacksTextWidth) {
  EXPECT_DOUBLE_EQ(GetParam().selection.nominalWidth(), GetParam().nominalWidth);
}

INSTANTIATE_TEST_SUITE_P(Selections, NominalWidth,
                         ::testing::Values(WidthCase{"Empty", {}, 0},
                                           WidthCase{"Fallback", {{chip("X", 50, true, 28)}, true}, 28},
                                           WidthCase{"Three", {{chip("A", 40), chip("B", 50), chip("C", 60)}, false}, 166}),
                         testkit::CaseName());

TEST(QuotaLogos, AValidSvgIsReadOnceAndABadOneIsTriedAgain) {
  AgentIslandQuotaLogos logos;
  const std::optional<ui::ImageData> first = logos.image(kLogo);
  ASSERT_TRUE(first);
  EXPECT_TRUE(logos.image(kLogo)->isSameImage(*first));
  EXPECT_EQ(logos.readCount(), 1);
  EXPECT_FALSE(logos.image("<svg"));
  EXPECT_FALSE(logos.image("<svg"));
  EXPECT_EQ(logos.readCount(), 3);
  EXPECT_FALSE(logos.image(std::string("\xff\xfe", 2)));
  EXPECT_TRUE(logos.image(kLogo)->isSameImage(*first));
}

// A host that sends three new 100 KB logos with every update: the cache keeps the latest within
// its limits, and a logo asked for again in the next update is not read again.
TEST(QuotaLogos, NewLogosInEveryUpdateKeepTheCacheWithinItsLimits) {
  AgentIslandQuotaLogos logos;
  const std::string filler(100 * 1024, 'x');
  const auto logoOf = [&](int update, int chip) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><!-- " + std::to_string(update) + "." +
           std::to_string(chip) + filler + " --><rect width=\"10\" height=\"10\"/></svg>";
  };
  for (int update = 0; update < 40; ++update) {
    for (int chip = 0; chip < 3; ++chip) ASSERT_TRUE(logos.image(logoOf(update, chip)));
    EXPECT_LE(logos.count(), AgentIslandQuotaLogos::kLimits.entries) << "update " << update;
    EXPECT_LE(logos.bytes(), AgentIslandQuotaLogos::kLimits.bytes) << "update " << update;
  }
  const int reads = logos.readCount();
  for (int chip = 0; chip < 3; ++chip) ASSERT_TRUE(logos.image(logoOf(39, chip)));
  EXPECT_EQ(logos.readCount(), reads);
}

class QuotaRowView : public ui::testing::HostTest {
 protected:
  ui::Signal<> changed;
  ui::Published<std::vector<AgentIslandQuotaItem>> items{{}, changed};
  ui::Published<double> width{300, changed};
  AgentIslandQuotaLogos logos;

  void showRow(std::vector<AgentIslandQuotaItem> first) {
    items.set(std::move(first));
    show(ui::component("Row",
                       [this](ui::Component& c) {
                         c.observe(items);
                         c.observe(width);
                         return quotaRow(items.get(), width.get(), logos);
                       }),
         {320, 40});
    settle();
  }
  base::Json chipNode(const std::string& label) { return ui::testing::labelled(dump(), label); }
  base::Json textOf(const std::string& label) {
    auto texts = ui::testing::findAll(chipNode(label), [](const base::Json& n) { return n.contains("text"); });
    return texts.empty() ? base::Json::object() : texts.front();
  }
};

TEST_F(QuotaRowView, ColoursEachChipByItsExactLevel) {
  struct Case {
    std::string level;
    std::string color;
  };
  const std::vector<Case> cases{{"warn", "#FF6600FF"}, {"error", "#EF4444FF"}, {"Warn", "#FFFFFF9E"}, {"", "#FFFFFF9E"}};
  std::vector<AgentIslandQuotaItem> list;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    list.push_back(chip("c" + std::to_string(i), 60));
    list.back().level = cases[i].level;
  }
  showRow(list);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(textOf("c" + std::to_string(i) + " quota").dump().find(cases[i].color) != std::string::npos, true)
        << cases[i].level << ": " << textOf("c" + std::to_string(i) + " quota").dump();
  }
}

TEST_F(QuotaRowView, TheFallbackShowsItsCompactTextWithoutLogoAndStaleChipsFade) {
  AgentIslandQuotaItem x = chip("X", 400, true, 40);
  x.compactText = "";
  x.stale = true;
  showRow({x});
  const base::Json node = chipNode("X quota");
  ASSERT_TRUE(node.contains("frame"));
  EXPECT_DOUBLE_EQ(node["opacity"].get<double>(), 0.55);
  EXPECT_EQ(textOf("X quota")["text"], "");  // an empty compact text is still the one shown
  EXPECT_TRUE(ui::testing::ofKind(node, "image").empty());

  x.compactText.reset();
  x.stale = false;
  items.set({x});
  advance(1);  // the chip's change of look animates
  EXPECT_EQ(textOf("X quota")["text"], "X 42%");
  EXPECT_DOUBLE_EQ(chipNode("X quota")["opacity"].get<double>(), 1);
}

TEST_F(QuotaRowView, ALogoThatMakesNoImageKeepsItsRoom) {
  AgentIslandQuotaItem good = chip("G", 80);
  AgentIslandQuotaItem bad = chip("B", 80);
  bad.logoSvg = "not svg";
  showRow({good, bad});
  const ui::Rect goodText = ui::testing::frameOf(textOf("G quota"));
  const ui::Rect badText = ui::testing::frameOf(textOf("B quota"));
  EXPECT_DOUBLE_EQ(goodText.x - ui::testing::frameOf(chipNode("G quota")).x, 13);  // 10 of logo, 3 of gap
  EXPECT_DOUBLE_EQ(badText.x - ui::testing::frameOf(chipNode("B quota")).x, 13);
  EXPECT_EQ(ui::testing::ofKind(chipNode("G quota"), "image").size(), 1u);
  EXPECT_TRUE(ui::testing::ofKind(chipNode("B quota"), "image").empty());
}

TEST_F(QuotaRowView, AnimatesOnlyWhenTheChosenChipsChange) {
  showRow({chip("A", 80), chip("B", 80)});
  advance(1);
  std::vector<AgentIslandQuotaItem> next{chip("A", 80), chip("B", 80)};
  // A third chip that does not fit leaves the selection as it was: nothing moves.
  next.push_back(chip("C", 200));
  items.set(next);
  settle();
  EXPECT_FALSE(host().isAnimating());
  EXPECT_FALSE(chipNode("C quota").contains("frame"));
  // Room for it: it scales and fades in.
  width.set(400);
  settle();
  EXPECT_TRUE(host().isAnimating());
  advance(0.1);
  const double midway = chipNode("C quota")["opacity"].get<double>();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1);
  advance(1);
  EXPECT_DOUBLE_EQ(chipNode("C quota")["opacity"].get<double>(), 1);
}

}  // namespace
}  // namespace notchbar::quota_row_test
