// The expanded island's top bar in the render tree: its toolbar's three buttons (symbols, help,
// opacities at rest and hovered, the disc that takes the click, the events they send), the
// toolbar hidden and deaf to clicks until its reveal delay has passed on the virtual clock, and
// again each time it comes on screen; the mascot, the title and the quota chips across a plain
// bar (centred, pushed clear of the toolbar) and beside a hardware notch (in the left wing).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/expanded_top_bar.h"
#include "apps/desktop/native/agent-island/views/expanded/top_bar/tests/chrome_fixtures.h"
#include "apps/desktop/native/agent-island/views/expanded/top_bar/toolbar_button.h"
#include "apps/desktop/native/agent-island/views/expanded/top_bar/toolbar_controls.h"
#include "testkit/case_name.h"
#include "ui/tests/host_fixture.h"

namespace notchbar {
namespace {

using testkit::PrintTo;
using namespace notchbar::testing;
using ui::PointerPhase;
using ui::testing::frameOf;

constexpr double kRevealed = 0.14 + 0.12;  // the delay, then the fade

class Chrome : public ui::testing::HostTest {
 protected:
  EventSink sink() {
    return [this](base::Json e) { events.push_back(std::move(e)); };
  }
  void showView(ui::View view, ui::Size size) {
    show(std::move(view).frame(size.width, size.height), size);
    settle();
  }
  ui::Point centreOf(const std::string& label) {
    const ui::Rect r = frame(label);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void click(ui::Point p) {
    host().pointer({PointerPhase::down, p});
    host().pointer({PointerPhase::up, p});
    settle();
  }
  void hover(ui::Point p) {
    host().pointer({PointerPhase::moved, p});
    settle();
  }

  std::vector<base::Json> events;
};

// ---- The toolbar

class Toolbar : public Chrome {
 protected:
  void showToolbar(bool soundEnabled) {
    showView(expandedIslandToolbarControls({chromeStrings(), soundEnabled, sink()}), {79, 23});
  }
};

struct ButtonCase {
  std::string name;
  bool soundEnabled;
  std::optional<double> iconOpacity;  // a button of its own rather than one of the toolbar's
  std::string label;
  std::string symbol;
  double rest;
  double hovered;
};

class ToolbarButtons : public Toolbar, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ToolbarButtons, ShowTheirSymbolAndHelpAndBrightenWhileHovered) {
  const ButtonCase& c = GetParam();
  if (c.iconOpacity) {
    showView(expandedIslandToolbarButton({"gearshape.fill", c.label, *c.iconOpacity, [] {}}), {23, 23});
  } else {
    showToolbar(c.soundEnabled);
    advance(kRevealed);
  }
  const base::Json symbol = symbolIn(dump(), c.label);
  EXPECT_EQ(symbol["symbol"], c.symbol);
  EXPECT_EQ(symbol["known"], true);
  EXPECT_EQ(symbol["pointSize"], 10.5);
  EXPECT_EQ(symbol["weight"], "semibold");
  EXPECT_NEAR(alphaOf(symbol["color"]), c.rest, 0.5 / 255);
  const auto helps = ui::testing::findAll(ui::testing::labelled(dump(), c.label),
                                         [](const base::Json& n) { return n.contains("help"); });
  ASSERT_EQ(helps.size(), 1u);
  EXPECT_EQ(helps[0]["help"], c.label) << "the tooltip";
  const ui::Rect before = frame(c.label);
  EXPECT_EQ(before.width, 23);
  EXPECT_EQ(before.height, 23);

  hover(centreOf(c.label));
  advance(0.12);
  EXPECT_NEAR(alphaOf(symbolIn(dump(), c.label)["color"]), c.hovered, 0.5 / 255);
  EXPECT_EQ(frame(c.label), before) << "hovering changes only colours";
  hover({-50, -50});
  advance(0.12);
  EXPECT_NEAR(alphaOf(symbolIn(dump(), c.label)["color"]), c.rest, 0.5 / 255);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ToolbarButtons,
    ::testing::Values(ButtonCase{"SoundOn", true, std::nullopt, "Mute", "speaker.wave.2.fill", 0.64, 0.82},
                      ButtonCase{"SoundOff", false, std::nullopt, "Unmute", "speaker.slash.fill", 0.48, 0.66},
                      ButtonCase{"Settings", true, std::nullopt, "Settings", "gearshape.fill", 0.6, 0.78},
                      ButtonCase{"NewMessage", true, std::nullopt, "New message", "square.and.pencil", 0.6, 0.78},
                      ButtonCase{"BrightenedNoFurtherThan082", true, 0.7, "Bright", "gearshape.fill", 0.7, 0.82}),
    testkit::CaseName());

TEST_F(Toolbar, EachButtonSendsItsEventAndNothingElseWhateverTheSoundSetting) {
  for (bool sound : {true, false}) {
    events.clear();
    showToolbar(sound);
    advance(kRevealed);
    for (const char* label : {sound ? "Mute" : "Unmute", "Settings", "New message"}) click(centreOf(label));
    EXPECT_EQ(events, (std::vector<base::Json>{{{"type", "toggle-sound"}}, {{"type", "open-settings"}}, {{"type", "new-message"}}}))
        << "sound " << sound;
    // The host decides: the button shows the setting it was given until the host sends another.
    EXPECT_TRUE(ui::testing::labelled(dump(), sound ? "Mute" : "Unmute").contains("frame"));
  }
}

TEST_F(Toolbar, TheDiscTakesTheClickAndItsSquareCornersDoNot) {
  showToolbar(true);
  advance(kRevealed);
  const ui::Rect r = frame("Settings");
  click({r.x + 1, r.y + 1});
  click({r.x + r.width - 1, r.y + r.height - 1});
  EXPECT_TRUE(events.empty());
  click({r.x + r.width / 2, r.y + 2});
  EXPECT_EQ(events, (std::vector<base::Json>{{{"type", "open-settings"}}}));
}

TEST_F(Toolbar, StaysHiddenAndDeafUntilItsDelayThenFadesIn) {
  showToolbar(true);
  const ui::Point settings = centreOf("Settings");
  EXPECT_EQ(opacity("Settings"), 0);
  click(settings);
  advance(0.13);
  EXPECT_EQ(opacity("Settings"), 0);
  click(settings);
  EXPECT_TRUE(events.empty()) << "clicks in the first 0.14 s do nothing";
  advance(0.01 + 0.06);
  EXPECT_GT(opacity("Settings"), 0);
  EXPECT_LT(opacity("Settings"), 1) << "fading in over 0.12 s";
  advance(0.06);
  EXPECT_EQ(opacity("Settings"), 1);
  click(settings);
  EXPECT_EQ(events, (std::vector<base::Json>{{{"type", "open-settings"}}}));
}

TEST_F(Toolbar, ComingOnScreenAgainRepeatsTheReveal) {
  const auto shownIf = [this](bool shown) {
    return ui::zStack({shown ? expandedIslandToolbarControls({chromeStrings(), true, sink()}) : ui::emptyView()})
        .frame(79, 23);
  };
  showView(shownIf(true), {79, 23});
  advance(kRevealed);
  ASSERT_EQ(opacity("Settings"), 1);
  host().setRoot(shownIf(false));
  settle();
  advance(1);
  host().setRoot(shownIf(true));
  settle();
  EXPECT_EQ(opacity("Settings"), 0);
  click(centreOf("Settings"));
  EXPECT_TRUE(events.empty());
  advance(kRevealed);
  EXPECT_EQ(opacity("Settings"), 1);
}

// ---- The bar

AgentIslandLayout barLayout(double width, bool notched) {
  AgentIslandLayout l;
  l.width = width;
  l.height = 128;
  l.menuBarZoneHeight = 32;
  l.expanded = true;
  l.hasHardwareNotch = notched;
  l.notchWidth = notched ? 200 : 0;
  return l;
}

class TopBar : public Chrome {
 protected:
  // The bar as the expanded list places it: inside the card's padding of 18 on each side.
  void showBar(std::optional<std::string> title, bool mascot, std::vector<AgentIslandQuotaItem> quota, bool notched,
               double layoutWidth = 440) {
    const ui::Namespace space(ui::kRootId, "test");
    ExpandedIslandTopBar bar{std::move(title),
                             mascot ? std::optional(AgentIslandMascotAnimationState::working) : std::nullopt,
                             std::move(quota),
                             barLayout(layoutWidth, notched),
                             chromeStrings(),
                             true,
                             "default",
                             space,
                             sink()};
    width_ = layoutWidth - 36;
    showView(expandedIslandTopBar(bar), {width_, 24});
    advance(kRevealed);
  }
  // The mascot icon: the view 18 points square.
  std::optional<ui::Rect> mascot() {
    const auto found = ui::testing::findAll(dump(), [](const base::Json& n) {
      return n.contains("frame") && n["frame"][2] == 18.0 && n["frame"][3] == 18.0;
    });
    if (found.empty()) return std::nullopt;
    return frameOf(found.front());
  }
  // From the first chip's left edge to the last one's right edge.
  std::optional<std::pair<double, double>> chips(const std::vector<std::string>& ids) {
    std::optional<std::pair<double, double>> span;
    for (const auto& id : ids) {
      const base::Json chip = ui::testing::labelled(dump(), "quota " + id);
      if (!chip.contains("frame")) continue;
      const ui::Rect r = frameOf(chip);
      if (!span) span = std::pair(r.x, r.x + r.width);
      span->first = std::min(span->first, r.x);
      span->second = std::max(span->second, r.x + r.width);
    }
    return span;
  }

  double width_ = 0;
};

struct CentredCase {
  std::string name;
  bool mascot;
  std::vector<AgentIslandQuotaItem> quota;
  double dx;  // of the chips' centre from the bar's
};

class CentredQuota : public TopBar, public ::testing::WithParamInterface<CentredCase> {};

TEST_P(CentredQuota, SitsOverTheBarsMiddleUnlessItWouldRunIntoTheToolbar) {
  const CentredCase& c = GetParam();
  showBar(std::nullopt, c.mascot, c.quota, false);
  std::vector<std::string> ids;
  for (const auto& q : c.quota) ids.push_back(q.id);
  const auto span = chips(ids);
  ASSERT_TRUE(span);
  EXPECT_NEAR((span->first + span->second) / 2, width_ / 2 + c.dx, 0.01);
  // The toolbar stays at the right end; the mascot, when there is one, at the left.
  EXPECT_NEAR(frame("New message").x + 23, width_, 0.01);
  if (c.mascot) {
    ASSERT_TRUE(mascot());
    EXPECT_EQ(mascot()->x, 0);
  }
}

// Island 440: the bar is 404, the toolbar and its gap keep 87.
INSTANTIATE_TEST_SUITE_P(
    Widths, CentredQuota,
    ::testing::Values(
        // Chosen for 291: 280 wide, left edge 62, 25 past the toolbar's room.
        CentredCase{"MascotChips280MoveLeft25", true, {quotaChip("a", 136), quotaChip("b", 136)}, -25},
        CentredCase{"MascotChips100StayCentred", true, {quotaChip("a", 100)}, 0},
        CentredCase{"NoMascotChips280MoveLeft25", false, {quotaChip("a", 136), quotaChip("b", 136)}, -25},
        // The third would make 400: it is left out, and the two stay centred.
        CentredCase{"ChipsThatDoNotFitAreLeftOut", true, {quotaChip("a", 100), quotaChip("b", 100), quotaChip("c", 184)}, 0}),
    testkit::CaseName());

TEST_F(TopBar, ATitleFollowsTheMascotAndKeepsTheQuotaOutOfAPlainBar) {
  showBar("Sessions", true, {quotaChip("a", 64)}, false);
  const base::Json title = ui::testing::textNode(dump(), "Sessions");
  ASSERT_TRUE(title.contains("frame"));
  ASSERT_TRUE(mascot());
  EXPECT_NEAR(frameOf(title).x, mascot()->x + 18 + 8, 0.01);
  EXPECT_EQ(title["runs"][0]["font"]["design"], "monospaced");
  EXPECT_NEAR(alphaOf(title["color"]), 0.34, 0.5 / 255);
  EXPECT_FALSE(chips({"a"}));
}

TEST_F(TopBar, WithoutMascotTitleOrQuotaOnlyTheToolbarShows) {
  showBar(std::nullopt, false, {}, false);
  EXPECT_FALSE(mascot());
  EXPECT_EQ(ui::testing::ofKind(dump(), "text").size(), 0u);
  EXPECT_NEAR(frame("Mute").x, width_ - 79, 0.01);
  EXPECT_NEAR(frame("Mute").y, (24 - 23) / 2.0, 0.01);
}

TEST_F(TopBar, BesideANotchTheChipsFollowTheMascotInTheLeftWing) {
  // Bar 404, notch 200: wings of 102; the chips get 102 − 26 = 76.
  showBar(std::nullopt, true, {quotaChip("a", 60), quotaChip("b", 60)}, true);
  ASSERT_TRUE(mascot());
  EXPECT_EQ(mascot()->x, 0);
  const auto span = chips({"a", "b"});
  ASSERT_TRUE(span);
  EXPECT_NEAR(span->first, 26, 0.01);
  EXPECT_FALSE(chips({"b"})) << "the second does not fit in the wing";
  EXPECT_NEAR(frame("New message").x + 23, width_, 0.01);
  EXPECT_EQ(narrowestClip(dump(), "quota a"), 102);
  EXPECT_EQ(narrowestClip(dump(), "Mute"), 102);
}

TEST_F(TopBar, BesideANotchWithNothingToLeadTheLeftWingIsEmpty) {
  showBar(std::nullopt, false, {}, true);
  EXPECT_FALSE(mascot());
  EXPECT_EQ(ui::testing::ofKind(dump(), "text").size(), 0u);
  EXPECT_NEAR(frame("New message").x + 23, width_, 0.01);
  EXPECT_GE(frame("Mute").x, 102 + 200) << "the toolbar stays right of the notch";
}

TEST_F(TopBar, ABarNarrowerThanTheNotchClipsBothWingsToNothing) {
  showBar("Sessions", true, {}, true, 200);  // a bar of 164 beside a 200-point notch
  EXPECT_EQ(narrowestClip(dump(), "Mute"), 0);
  std::vector<base::Json> path;
  ASSERT_TRUE(pathTo(dump(), [](const base::Json& n) { return n.value("text", "") == "Sessions"; }, path));
  bool clippedAway = false;
  for (const auto& n : path) clippedAway |= n["kind"] == "clip" && frameOf(n).width == 0;
  EXPECT_TRUE(clippedAway);
  click(centreOf("Mute"));
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace notchbar
