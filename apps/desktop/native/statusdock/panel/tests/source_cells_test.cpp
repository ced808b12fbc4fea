// The source cells and the main page's rows of sources without a measurement: spacing, the tube
// each cell asks for, the value and when lines in their faces and colours, hover and press
// feedback, and the tap that opens the source's detail page.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/main_page.h"
#include "apps/desktop/native/statusdock/panel/num_font.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/source_cells.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "ui/text_view.h"
#include "testkit/build_paths.h"

namespace statusdock::panel::source_cells_test {
namespace {

using statusdock::Date;
using testing::PanelHostTest;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::labelled;
using ui::testing::ofKind;
using ui::testing::textNode;

MBCell cell(std::string id) {
  MBCell c;
  c.id = id;
  c.kind = "plan";
  c.logoSvg = "tavik:mark";
  c.name = "Source " + id;
  c.value = "42%";
  c.level = "ok";
  c.fill = 0.42;
  c.when = "3d";
  c.whenLevel = "ok";
  c.accessibilityLabel = "cell " + id;
  return c;
}

// Logos are drawn elsewhere; a cell only gives them their square.
ui::View fakeLogo(const std::string&, ui::Color, double size) { return ui::emptyView().frame(size, size); }

class SourceCells : public PanelHostTest {
 protected:
  SourceCells() : bridge(out.bridge()), fmt([] { return Date{}; }), store(bridge, fmt) {}

  void showCells(const std::vector<MBCell>& measured, bool reduceMotion = false) {
    show(withFonts(cells(store, measured, fakeLogo), reduceMotion), {700, 220});
    settle();
  }
  // The sources as the main page lists them: a row each under the headline.
  void showRows(const std::vector<MBCell>& unmeasured) {
    std::string error;
    std::optional<MBView> view = MBView::fromJson(statusdock::testing::validViewJson(), error);
    ASSERT_TRUE(view) << error;
    view->sources = unmeasured;
    store.apply(*view);
    auto actions = std::make_shared<PanelActions>();
    actions->logo = fakeLogo;
    show(withFonts(mainPage(store, *view), false).environment(kPanelActionsKey, std::shared_ptr<const PanelActions>(actions)),
         {store.narrowWidth.get(), 600});
    settle();
  }
  static ui::View withFonts(ui::View v, bool reduceMotion) {
    return v.environment(kNumFontKey, NumFont::registerFaces(testkit::buildBinDir()))
        .environment("reduceMotion", [reduceMotion](ui::Environment& e) { e.reduceMotion = reduceMotion; });
  }
  base::Json cellDump(const std::string& id) const { return labelled(dump(), "cell " + id); }

  statusdock::testing::CapturedOutput out;
  Bridge bridge;
  Fmt fmt;
  MenubarStore store;
};

TEST_F(SourceCells, SixCellsStandEightApartAndSevenFourApart) {
  for (const auto& [count, gap] : {std::pair{6, 8.0}, std::pair{7, 4.0}}) {
    std::vector<MBCell> row;
    for (int i = 0; i < count; ++i) row.push_back(cell(std::to_string(i)));
    showCells(row);
    EXPECT_DOUBLE_EQ(frame("cell 1").x - frame("cell 0").maxX(), gap) << count;
  }
}

TEST_F(SourceCells, TubesAre104HighOr82InTheShortLayoutAndPaygCellsShowNoLevel) {
  MBCell payg = cell("p");
  payg.kind = "payg";
  payg.fill = 0.7;
  showCells({cell("a"), payg});
  const auto outline = [](const base::Json& c) {
    return findAll(c, [](const base::Json& n) { return n.contains("dash"); });
  };
  EXPECT_EQ(shapesNamed(cellDump("a"), "liquidSurface").size(), 1u);
  EXPECT_TRUE(outline(cellDump("a")).empty());
  ASSERT_EQ(outline(cellDump("p")).size(), 1u);
  EXPECT_TRUE(shapesNamed(cellDump("p"), "liquidSurface").empty());
  EXPECT_EQ(frameOf(outline(cellDump("p"))[0]).height, 104);
  store.shortLayout.set(true);
  showCells({payg});
  EXPECT_EQ(frameOf(outline(cellDump("p"))[0]).height, 82);
}

TEST_F(SourceCells, ValuesCountUpInTheNumberFaceSmallerForBalancesStaticForReserves) {
  MBCell balance = cell("b");
  balance.kind = "balance";
  balance.value = "$12.40";
  balance.valueUnit = "left";
  MBCell reserve = cell("r");
  reserve.reserve = true;
  reserve.value = "$5";
  MBCell empty = cell("e");
  empty.value.reset();
  showCells({cell("a"), balance, reserve, empty});
  advance(2);
  EXPECT_EQ(ofKind(cellDump("a"), "CountUpText").size(), 1u);
  EXPECT_EQ(textNode(cellDump("a"), "42%")["font"]["size"], 18);
  EXPECT_EQ(textNode(cellDump("a"), "42%")["font"]["postScriptName"], "BarlowCondensed-SemiBold");
  EXPECT_EQ(textNode(cellDump("b"), "$12.40")["font"]["size"], 16);
  EXPECT_EQ(textNode(cellDump("b"), "left")["font"]["size"], 11);
  EXPECT_TRUE(ofKind(cellDump("r"), "CountUpText").empty());
  EXPECT_EQ(textNode(cellDump("r"), "$5")["font"]["size"], 15);
  // A cell with neither value nor label keeps its empty 22-point slot above the tube.
  const auto tube = [&](const std::string& id) { return frameOf(shapesNamed(cellDump(id), "liquidSurface").at(0)); };
  EXPECT_DOUBLE_EQ(tube("e").maxY(), tube("a").maxY());
}

TEST_F(SourceCells, AFigureTooWideForItsCellShrinksToThreeQuartersBeforeItIsCut) {
  // Six cells in the main page's 288-point row leave each about 41 points.
  std::vector<MBCell> row;
  for (int i = 0; i < 6; ++i) row.push_back(cell(std::to_string(i)));
  row[1].kind = "balance";
  row[1].value = "$1,234.50";
  row[2].value = "$1,234,567.89";
  show(withFonts(cells(store, row, fakeLogo), false), {288, 220});
  settle();
  advance(2);
  struct Case {
    const char* id;
    const char* text;
    bool cutEvenSmall;  // too long even at three quarters
  };
  for (const Case& c : {Case{"1", "$1,234.50", false}, Case{"2", "$1,234,567.89", true}}) {
    // The invisible final text and the rolled figure over it.
    const auto shown = findAll(cellDump(c.id), [&](const base::Json& n) { return n.value("text", "") == c.text; });
    ASSERT_EQ(shown.size(), 2u) << c.text;
    for (const base::Json& t : shown) {
      EXPECT_LT(t["scale"].get<double>(), 1) << c.text;
      EXPECT_GE(t["scale"].get<double>(), 0.75) << c.text;
      if (c.cutEvenSmall) {
        EXPECT_TRUE(t["truncated"].get<bool>()) << c.text;
      }
    }
  }
}

// A name narrower than the 12-point logo above it once showed as "…".
TEST_F(SourceCells, NamesShowInFullWhetherNarrowerOrWiderThanTheirLogo) {
  std::vector<MBCell> row;
  for (const char* name : {"Pi", "i", "Codex"}) {
    MBCell c = cell(name);
    c.name = name;
    row.push_back(c);
  }
  showCells(row);
  for (const auto& c : row) {
    const base::Json name = textNode(cellDump(c.id), c.name);
    ASSERT_TRUE(name.contains("truncated")) << c.name;
    EXPECT_FALSE(name["truncated"].get<bool>()) << c.name;
    EXPECT_GT(frameOf(name).width, 0) << c.name;
  }
}

TEST_F(SourceCells, WhenLinesUseTheNumberFaceOnlyForFiguresAndTakeTheirLevelsColour) {
  MBCell words = cell("w");
  words.when = "2h 10m";
  words.whenLevel = "warn";
  MBCell figure = cell("f");
  figure.when = "42%";
  figure.value = "7";
  figure.whenLevel = "error";
  showCells({words, figure});
  const base::Json w = textNode(cellDump("w"), "2h 10m");
  EXPECT_EQ(w["font"]["size"], 10);
  EXPECT_EQ(w["font"]["monospacedDigits"], true);
  EXPECT_EQ(w["color"], ui::toHex(color(Palette::warn).resolve(ui::Appearance::light)));
  const base::Json f = textNode(cellDump("f"), "42%");
  EXPECT_EQ(f["font"]["postScriptName"], "BarlowCondensed-Medium");
  EXPECT_EQ(f["font"]["size"], 12);
  EXPECT_EQ(f["color"], ui::toHex(color(Palette::error).resolve(ui::Appearance::light)));
}

TEST_F(SourceCells, HoverLiftsTheCellThreePointsAndNudgesItsTube) {
  showCells({cell("a")});
  advance(6);  // the opening wave is over: the surface rests
  ASSERT_TRUE(ofKind(cellDump("a"), "timeline").empty());
  hover("cell a");
  advance(0.3);
  const auto offsets = ofKind(cellDump("a"), "offset");
  ASSERT_FALSE(offsets.empty());
  EXPECT_EQ(offsets[0]["offset"], base::Json::parse("[0.0, -3.0]"));
  EXPECT_FALSE(ofKind(cellDump("a"), "timeline").empty());  // the nudge moves the surface
  advance(2.5);
  EXPECT_TRUE(ofKind(cellDump("a"), "timeline").empty());
}

TEST_F(SourceCells, PressingShrinksTheCellUnlessReduceMotionIsOn) {
  for (const auto& [reduce, scale] : {std::pair{false, 0.95}, std::pair{true, 1.0}}) {
    showCells({cell("a")}, reduce);
    press("cell a");
    advance(0.3);
    const auto scales = findAll(cellDump("a"), [](const base::Json& n) {
      return n["kind"] == "scale" && n["scale"][0] == n["scale"][1];
    });
    ASSERT_FALSE(scales.empty());
    EXPECT_NEAR(scales[0]["scale"][0].get<double>(), scale, 1e-9) << reduce;
    release("cell a");
  }
}

TEST_F(SourceCells, TappingACellOrAnUnmeasuredRowOpensItsDetailPageWithThePageAnimation) {
  statusdock::testing::Announcements<Page> pages(store, store.page);
  showCells({cell("a")});
  click("cell a");
  MBCell loose = cell("u");
  loose.fill.reset();
  showRows({loose});
  click("cell u");
  ASSERT_EQ(pages.values, (std::vector<Page>{Page::detail("a"), Page::detail("u")}));
  EXPECT_EQ(pages.animations[0], Motion::page);
  EXPECT_EQ(pages.animations[1], Motion::page);
  EXPECT_TRUE(out.out.empty());  // navigation writes no event
}

TEST(UnmeasuredMeta, JoinsThePresentValueLabelAndWhenTextWithAMiddleDot) {
  struct Case {
    std::optional<std::string> valueLabel;
    std::string when;
    std::string meta;
  };
  for (const Case& c : {Case{"—", "", ""}, Case{"Pay as you go", "2d", "Pay as you go · 2d"},
                        Case{std::nullopt, "2d", "2d"}, Case{"", "—", ""}, Case{"Free", "", "Free"}}) {
    MBCell m = cell("x");
    m.valueLabel = c.valueLabel;
    m.when = c.when;
    EXPECT_EQ(unmeasuredMeta(m), c.meta) << c.valueLabel.value_or("(none)") << " / " << c.when;
  }
}

TEST_F(SourceCells, AnUnmeasuredRowShowsItsNameMetaAndChevronAndLightsUpUnderThePointer) {
  MBCell loose = cell("u");
  loose.fill.reset();
  loose.valueLabel = "Pay as you go";
  showRows({loose});
  EXPECT_EQ(textNode(dump(), "Source u")["font"]["size"], 12.5);
  EXPECT_EQ(textNode(dump(), "Pay as you go · 3d")["font"]["size"], 11.5);
  EXPECT_EQ(ofKind(cellDump("u"), "symbol").size(), 1u);
  hover("cell u");
  advance(0.2);
  const auto rounded = shapesNamed(cellDump("u"), "roundedRectangle");
  ASSERT_EQ(rounded.size(), 2u);  // the logo's badge, then the row's background
  EXPECT_EQ(rounded[1]["fill"], ui::toHex(color(Palette::ink5).resolve(ui::Appearance::light)));
}

}  // namespace
}  // namespace statusdock::panel::source_cells_test
