// The idle island in the render tree. Collapsed around a 200-point hardware notch: nothing at
// 201, the name fading in between wings of 44 and 82, the chips right of the notch with their
// inset; collapsed across a plain island: the chips in place of the name once one fits.
// Expanded: the mark in the menu-bar band (with the chips left of the notch, or moved clear of
// the toolbar on a plain island), the create-conversation card that sends "new-message" from
// anywhere on it, and the toolbar at the top right. A collapsed island shows neither.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/top_bar/tests/chrome_fixtures.h"
#include "apps/desktop/native/agent-island/views/expanded/expanded_top_bar.h"
#include "apps/desktop/native/agent-island/views/idle/idle_island_view.h"
#include "apps/desktop/native/agent-island/views/quota/quota_logos.h"
#include "testkit/case_name.h"
#include "ui/observable.h"
#include "ui/tests/host_fixture.h"

namespace notchbar {
namespace {

using testkit::PrintTo;
using namespace notchbar::testing;
using ui::PointerPhase;
using ui::testing::frameOf;

constexpr double kNotch = 200;
constexpr double kMenuBar = 32;
const std::string kName = "Tavik";  // the product's name, with no app name from the host

AgentIslandLayout layout(double width, bool notched, bool expanded) {
  AgentIslandLayout l;
  l.width = width;
  l.height = expanded ? 154 : kMenuBar;
  l.menuBarZoneHeight = kMenuBar;
  l.expanded = expanded;
  l.hasHardwareNotch = notched;
  l.notchWidth = notched ? kNotch : 0;
  return l;
}

class IdleIsland : public ui::testing::HostTest {
 protected:
  void showIdle(AgentIslandLayout l, std::vector<AgentIslandQuotaItem> quota = {},
                AgentIslandStrings strings = chromeStrings()) {
    layout_ = l;
    show(idleIslandView({l, std::move(quota), std::move(strings), true, "default",
                         [this](base::Json e) { events.push_back(std::move(e)); }})
             .frame(l.width, l.height),
         {l.width, l.height});
    settle();
    advance(0.3);  // the toolbar's reveal
  }
  base::Json name() { return ui::testing::textNode(dump(), kName); }
  bool showsName() { return name().contains("frame"); }
  // The idle mascot: the view 16 points square.
  std::optional<ui::Rect> mascot() {
    const auto found = ui::testing::findAll(dump(), [](const base::Json& n) {
      return n.contains("frame") && n["frame"][2] == 16.0 && n["frame"][3] == 16.0;
    });
    if (found.empty()) return std::nullopt;
    return frameOf(found.front());
  }
  std::optional<ui::Rect> chip(const std::string& id) {
    const base::Json c = ui::testing::labelled(dump(), "quota " + id);
    if (!c.contains("frame")) return std::nullopt;
    return frameOf(c);
  }
  void click(ui::Point p) {
    host().pointer({PointerPhase::down, p});
    host().pointer({PointerPhase::up, p});
    settle();
  }

  AgentIslandLayout layout_;
  std::vector<base::Json> events;
};

struct WingCase {
  std::string name;
  double width;
  bool drawn;
  double nameOpacity;
};

class CollapsedAroundTheNotch : public IdleIsland, public ::testing::WithParamInterface<WingCase> {};

TEST_P(CollapsedAroundTheNotch, HidesBehindItThenFadesTheNameInAsTheWingsWiden) {
  const WingCase& c = GetParam();
  showIdle(layout(c.width, true, false));
  if (!c.drawn) {
    EXPECT_FALSE(mascot());
    EXPECT_FALSE(showsName());
    return;
  }
  ASSERT_TRUE(mascot());
  EXPECT_EQ(mascot()->x, 0) << "the mark starts the left wing";
  EXPECT_NEAR(name().value("opacity", -1.0), c.nameOpacity, 1e-9);
  const double side = (c.width - kNotch) / 2;
  std::vector<base::Json> path;
  ASSERT_TRUE(pathTo(dump(), [](const base::Json& n) { return n.value("text", "") == kName; }, path));
  bool clippedToWing = false;
  for (const auto& n : path) clippedToWing |= n["kind"] == "clip" && frameOf(n).width == side;
  EXPECT_TRUE(clippedToWing) << "nothing of the mark is drawn over the notch";
}

INSTANTIATE_TEST_SUITE_P(Widths, CollapsedAroundTheNotch,
                         ::testing::Values(WingCase{"W200Hidden", 200, false, 0}, WingCase{"W201Hidden", 201, false, 0},
                                           WingCase{"W202WingsOf1", 202, true, 0}, WingCase{"Wing44", 288, true, 0},
                                           WingCase{"Wing63Half", 326, true, 0.5}, WingCase{"Wing82Full", 364, true, 1},
                                           WingCase{"Wing120Full", 440, true, 1}),
                         testkit::CaseName());

struct RightWingCase {
  std::string name;
  double chipWidth;
  double inset;  // of the chip from the island's right edge
};

class CollapsedNotchQuota : public IdleIsland, public ::testing::WithParamInterface<RightWingCase> {};

TEST_P(CollapsedNotchQuota, PutsTheChipsRightOfTheNotchAndKeepsTheNameOnTheLeft) {
  const RightWingCase& c = GetParam();
  showIdle(layout(400, true, false), {quotaChip("a", c.chipWidth)});  // wings of 100
  ASSERT_TRUE(chip("a"));
  EXPECT_NEAR(chip("a")->x + chip("a")->width, 400 - c.inset, 0.01);
  EXPECT_GE(chip("a")->x, 100 + kNotch);
  EXPECT_TRUE(showsName()) << "the left wing shows the name, never chips";
}

INSTANTIATE_TEST_SUITE_P(Chips, CollapsedNotchQuota,
                         ::testing::Values(RightWingCase{"FitsIn91Inset9", 64, 9},
                                           // Too wide for 100 − 9, wide enough for 100 − 7.
                                           RightWingCase{"FitsOnlyIn93Inset7", 92.5, 7}),
                         testkit::CaseName());

struct ExpandedNotchCase {
  std::string name;
  double chipWidth;
  bool chipsOnTheLeft;
};

class ExpandedAroundTheNotch : public IdleIsland, public ::testing::WithParamInterface<ExpandedNotchCase> {};

TEST_P(ExpandedAroundTheNotch, LeavesTheRightWingEmptyAndShowsTheChipsLeftWhenTheyFit) {
  const ExpandedNotchCase& c = GetParam();
  showIdle(layout(440, true, true), {quotaChip("a", c.chipWidth)});  // wings of 120, chips get 99
  EXPECT_EQ(chip("a").has_value(), c.chipsOnTheLeft);
  EXPECT_EQ(showsName(), !c.chipsOnTheLeft);
  if (c.chipsOnTheLeft) {
    EXPECT_NEAR(chip("a")->x, 21, 0.01);
  }
  ASSERT_TRUE(mascot());
  EXPECT_NEAR(mascot()->y + 8, kMenuBar / 2, 0.01) << "level with the menu-bar band";
}

INSTANTIATE_TEST_SUITE_P(Chips, ExpandedAroundTheNotch,
                         ::testing::Values(ExpandedNotchCase{"Fits", 64, true}, ExpandedNotchCase{"TooWide", 110, false}),
                         testkit::CaseName());

struct PlainCase {
  std::string name;
  double width;
  std::vector<AgentIslandQuotaItem> quota;
  bool chips;
};

class CollapsedPlain : public IdleIsland, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(CollapsedPlain, ShowsTheChipsInPlaceOfTheNameOnceOneFits) {
  const PlainCase& c = GetParam();
  showIdle(layout(c.width, false, false), c.quota);
  EXPECT_EQ(chip("a").has_value(), c.chips);
  EXPECT_EQ(showsName(), !c.chips);
  ASSERT_TRUE(mascot());
  EXPECT_NEAR(mascot()->y + 8, kMenuBar / 2, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Widths, CollapsedPlain,
                         ::testing::Values(PlainCase{"NoQuota", 210, {}, false},
                                           PlainCase{"ChipFitsIn166", 210, {quotaChip("a", 166)}, true},
                                           PlainCase{"ChipTooWideFor166", 210, {quotaChip("a", 167)}, false}),
                         testkit::CaseName());

struct ShiftCase {
  std::string name;
  std::vector<AgentIslandQuotaItem> quota;
  double dx;
};

class ExpandedPlain : public IdleIsland, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ExpandedPlain, CentresTheMarkUnlessItWouldReachTheToolbar) {
  const ShiftCase& c = GetParam();
  showIdle(layout(440, false, true), c.quota);
  ASSERT_TRUE(mascot());
  double right = 0;
  for (const auto& q : c.quota)
    if (auto r = chip(q.id)) right = std::max(right, r->x + r->width);
  ASSERT_GT(right, 0);
  EXPECT_NEAR((mascot()->x + right) / 2, 220 + c.dx, 0.01);
}

// The chips get 440 − 123 − 21 = 296; the mark may reach 105 points before the right edge.
INSTANTIATE_TEST_SUITE_P(Chips, ExpandedPlain,
                         ::testing::Values(ShiftCase{"Nominal200Centred", {quotaChip("a", 96), quotaChip("b", 96)}, 0},
                                           ShiftCase{"Nominal250Left20_5", {quotaChip("a", 121), quotaChip("b", 121)}, -20.5}),
                         testkit::CaseName());

TEST_F(IdleIsland, TheNameIsTheHostsAppNameElseTheProductsOwn) {
  AgentIslandStrings named = chromeStrings();
  named.appName = "Orbit";
  showIdle(layout(210, false, false), {}, named);
  EXPECT_TRUE(ui::testing::textNode(dump(), "Orbit").contains("frame"));
  AgentIslandStrings unnamed = chromeStrings();
  unnamed.appName.reset();
  showIdle(layout(210, false, false), {}, unnamed);
  const base::Json n = name();
  ASSERT_TRUE(n.contains("frame"));
  EXPECT_EQ(n["runs"][0]["font"]["design"], "monospaced");
  EXPECT_NEAR(alphaOf(n["color"]), 0.24, 0.5 / 255);
}

TEST_F(IdleIsland, ANameTooWideForTheIslandKeepsItsWidthAndIsClipped) {
  AgentIslandStrings s = chromeStrings();
  s.appName = "An application with a very long name indeed";
  showIdle(layout(364, true, false), {}, s);  // wings of 82
  const base::Json n = ui::testing::textNode(dump(), *s.appName);
  ASSERT_TRUE(n.contains("frame"));
  EXPECT_GT(frameOf(n).width, 82 - 21);
  EXPECT_EQ(n["truncated"], false);
}

TEST_F(IdleIsland, CollapsedItShowsNeitherTheCardNorTheToolbar) {
  for (bool notched : {false, true}) {
    showIdle(layout(notched ? 440 : 210, notched, false), {quotaChip("a", 64)});
    EXPECT_FALSE(shows("Start a conversation")) << notched;
    EXPECT_FALSE(shows("Settings")) << notched;
  }
}

TEST_F(IdleIsland, ExpandedTheToolbarSitsTopRightLevelWithTheMark) {
  for (bool notched : {false, true}) {
    showIdle(layout(440, notched, true));
    EXPECT_NEAR(frame("New message").x + 23, 440 - 18, 0.01) << notched;
    EXPECT_NEAR(frame("New message").y + 11.5, kMenuBar / 2, 0.01) << notched;
    EXPECT_EQ(opacity("New message"), 1);
  }
}

TEST_F(IdleIsland, TheCardSendsOneNewMessageFromAnywhereOnIt) {
  showIdle(layout(440, true, true));
  const ui::Rect card = frame("Start a conversation");
  // Below the menu-bar band and 7 more, across the island inside 18 on each side, 64 high.
  EXPECT_EQ(card, (ui::Rect{18, kMenuBar + 7, 440 - 36, 64}));
  EXPECT_EQ(ui::testing::labelled(dump(), "Start a conversation")["hint"], "Ask anything");
  EXPECT_EQ(ui::testing::textNode(dump(), "Start a conversation")["truncated"], false)
      << "the title takes its width before the spacer";
  for (ui::Point p : {ui::Point{card.x + card.width / 2, card.y + card.height / 2},  // the empty middle
                      ui::Point{card.x + 30, card.y + 32},                          // the disc
                      ui::Point{card.x + card.width - 20, card.y + 32}}) {          // the arrow
    events.clear();
    click(p);
    EXPECT_EQ(events, (std::vector<base::Json>{{{"type", "new-message"}}})) << p.x;
  }
  events.clear();
  click({card.x + 1, card.y + 1});  // outside its rounded corner
  click({card.x + card.width / 2, card.y + card.height + 4});
  EXPECT_TRUE(events.empty());
}

TEST_F(IdleIsland, HoveringTheCardBrightensItsColoursAndMovesNothing) {
  showIdle(layout(440, false, true));
  const std::string title = "Start a conversation";
  const ui::Rect card = frame(title);
  // The card's own fill: the shape as large as the card.
  const auto fillAlpha = [&] {
    const auto fills = ui::testing::findAll(ui::testing::labelled(dump(), title), [&](const base::Json& n) {
      return n["kind"] == "shape" && n.contains("fill") && frameOf(n) == card;
    });
    return fills.empty() ? -1.0 : alphaOf(fills.front()["fill"]);
  };
  const auto alpha = [&](const std::string& text) { return alphaOf(ui::testing::textNode(dump(), text)["color"]); };
  const ui::Rect before = frameOf(ui::testing::textNode(dump(), title));
  EXPECT_NEAR(fillAlpha(), 0.045, 0.5 / 255);
  EXPECT_NEAR(alpha(title), 0.76, 0.5 / 255);
  EXPECT_NEAR(alpha("Ask anything"), 0.36, 0.5 / 255);

  host().pointer({PointerPhase::moved, {card.x + card.width / 2, card.y + card.height / 2}});
  settle();
  advance(0.06);
  EXPECT_GT(fillAlpha(), 0.045 + 0.01);
  EXPECT_LT(fillAlpha(), 0.085 - 0.005) << "eased over 0.12 s";
  advance(0.06);
  EXPECT_NEAR(fillAlpha(), 0.085, 0.5 / 255);
  EXPECT_NEAR(alpha(title), 0.88, 0.5 / 255);
  EXPECT_NEAR(alpha("Ask anything"), 0.5, 0.5 / 255);
  EXPECT_EQ(frameOf(ui::testing::textNode(dump(), title)), before);
  EXPECT_EQ(frame(title), card);
  EXPECT_TRUE(events.empty());

  host().pointer({PointerPhase::moved, {card.x + card.width / 2, card.y + card.height + 20}});
  settle();
  advance(0.12);
  EXPECT_NEAR(fillAlpha(), 0.045, 0.5 / 255);
}

// The chips' logos are read once for the whole process: neither the idle island that goes and
// comes back nor the expanded top bar that shows the same chips reads a logo again.
TEST_F(IdleIsland, TheChipsLogosAreReadOnceForTheProcessNotOncePerView) {
  AgentIslandQuotaItem chip = quotaChip("once", 60);
  // A logo no other test shows, so that the process's cache has not read it yet.
  chip.logoSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="7" height="3"/></svg>)";
  enum class Shown { idle, nothing, topBar };
  ui::Signal<> changed;
  ui::Published<Shown> shown{Shown::idle, changed};
  const AgentIslandLayout collapsed = layout(440, false, false);
  const AgentIslandLayout expanded = layout(440, false, true);
  const int before = AgentIslandQuotaLogos::shared().readCount();
  show(ui::component("Island",
                     [&](ui::Component& c) {
                       c.observe(shown);
                       switch (shown.get()) {
                         case Shown::idle:
                           return idleIslandView({collapsed, {chip}, chromeStrings(), true, "default", nullptr});
                         case Shown::nothing:
                           return ui::emptyView();
                         case Shown::topBar:
                           return expandedIslandTopBar({std::nullopt, std::nullopt, {chip}, expanded, chromeStrings(),
                                                        true, "default", ui::Namespace(ui::kRootId, "test"), nullptr});
                       }
                       return ui::emptyView();
                     }),
       {440, 154});
  settle();
  for (const Shown step : {Shown::idle, Shown::nothing, Shown::idle, Shown::topBar, Shown::nothing, Shown::idle}) {
    shown.set(step);
    settle();
    advance(1);
    EXPECT_EQ(shows("quota once"), step != Shown::nothing) << static_cast<int>(step);
    EXPECT_EQ(AgentIslandQuotaLogos::shared().readCount() - before, 1) << "after step " << static_cast<int>(step);
  }
}

}  // namespace
}  // namespace notchbar
