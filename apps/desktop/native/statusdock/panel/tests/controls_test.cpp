// The shared controls: icon buttons and the ink pill with its prompt mark, press and hover
// feedback and separators; and the remote-control card.

#include <gtest/gtest.h>

#include <vector>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/remote_control_card.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

using testing::PanelHostTest;
using ui::testing::findAll;
using ui::testing::labelled;
using ui::testing::ofKind;

std::string hex(const PanelColor& c, ui::Appearance a = ui::Appearance::light) {
  return ui::toHex(color(c).resolve(a));
}

class Controls : public PanelHostTest {};

TEST_F(Controls, IconButtonRunsItsActionAndShowsItsCircleUnderThePointer) {
  int presses = 0;
  show(iconButton({.systemName = "gearshape", .label = "Settings", .action = [&] { ++presses; }}), {100, 60});
  settle();
  const auto circleFill = [this] { return shapesNamed(labelled(dump(), "Settings"), "circle").at(0)["fill"]; };
  EXPECT_EQ(frame("Settings").width, 28);
  EXPECT_EQ(circleFill(), ui::toHex(ui::Color::clear().resolve(ui::Appearance::light)));
  hover("Settings");
  advance(0.25);
  EXPECT_EQ(circleFill(), hex(Palette::ink5));
  EXPECT_EQ(ofKind(dump(), "symbol").at(0)["color"], hex(Palette::ink));
  click("Settings");
  EXPECT_EQ(presses, 1);
}

TEST_F(Controls, ADisabledPillTakesNoPressesAndIsDrawnAtFortyPercent) {
  int presses = 0;
  show(inkPillButton({.title = "Open app", .disabled = true, .action = [&] { ++presses; }}), {200, 60});
  settle();
  click("Open app");
  EXPECT_EQ(presses, 0);
  EXPECT_NEAR(ui::testing::textNode(dump(), "Open app")["opacity"].get<double>(), 0.4, 1e-9);
}

TEST_F(Controls, AnEmptyShortcutStillTakesItsPlaceAndAnAbsentOneDoesNot) {
  const auto texts = [this](std::optional<std::string> shortcut) {
    show(inkPillButton({.title = "Open", .shortcut = shortcut, .action = [] {}}), {200, 60});
    settle();
    return ofKind(labelled(dump(), "Open"), "text").size();
  };
  EXPECT_EQ(texts(std::nullopt), 1u);
  EXPECT_EQ(texts(""), 2u);
  EXPECT_EQ(texts("⌘O"), 2u);
}

TEST_F(Controls, APressedPillShrinksAndSpringsBack) {
  show(inkPillButton({.title = "Open", .action = [] {}}), {200, 60});
  settle();
  const auto scale = [this] { return ofKind(labelled(dump(), "Open"), "scale").at(0)["scale"][0].get<double>(); };
  EXPECT_EQ(scale(), 1);
  press("Open");
  advance(0.2);
  EXPECT_NEAR(scale(), 0.97, 1e-9);
  release("Open");
  advance(0.2);
  EXPECT_NEAR(scale(), 1, 1e-9);
}

// The prompt mark's opacity: 0 while hidden, 1 once in place.
class PromptMark : public PanelHostTest {
 protected:
  void showMark(int token, bool reduceMotion = false) {
    reduceMotion_ = reduceMotion;
    show(mark(token), {40, 40});
  }
  void setMark(int token) { host().setRoot(mark(token)); }
  ui::View mark(int token) const {
    return brandPromptMark(token).environment("reduceMotion",
                                              [r = reduceMotion_](ui::Environment& e) { e.reduceMotion = r; });
  }
  double markOpacity() const { return shapesNamed(dump(), "brandPrompt").at(0).value("opacity", 1.0); }
  bool reduceMotion_ = false;
};

TEST_F(PromptMark, EachNewTokenHidesTheMarkAtOnceAndSlidesItBackAfterItsDelay) {
  showMark(1);
  settle();
  EXPECT_EQ(markOpacity(), 0);
  advance(0.44);
  EXPECT_EQ(markOpacity(), 0);
  advance(0.35);
  EXPECT_GT(markOpacity(), 0.5);
  advance(0.5);
  EXPECT_EQ(markOpacity(), 1);
  setMark(1);  // the same token replays nothing
  settle();
  EXPECT_EQ(markOpacity(), 1);
  setMark(2);
  settle();
  EXPECT_EQ(markOpacity(), 0);
  advance(1.2);
  EXPECT_EQ(markOpacity(), 1);
}

TEST_F(PromptMark, UnderReduceMotionTheMarkIsSimplyThere) {
  showMark(1, true);
  settle();
  EXPECT_EQ(markOpacity(), 1);
  setMark(2);
  settle();
  EXPECT_EQ(markOpacity(), 1);
}

TEST_F(Controls, AnEdgeLineKeepsItsHalfPointWhileHidden) {
  show(ui::vStack({edgeLine(false), ui::text("below")}, ui::HorizontalAlignment::center(), 0), {100, 60});
  settle();
  const auto rects = ofKind(dump(), "shape");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(ui::testing::frameOf(rects[0]).height, 0.5);
  EXPECT_EQ(rects[0]["opacity"], 0);
  EXPECT_EQ(rects[0]["fill"], hex(Palette::line));
}

TEST_F(Controls, TheHelpOfAnIconButtonIsItsHelpOrElseItsLabelAndACardsIsItsSecondLineThenItsAction) {
  struct Case {
    const char* name;
    ui::View view;
    std::string help;
  };
  const std::vector<Case> cases{
      {"icon button with help",
       iconButton({.systemName = "gearshape", .label = "Settings", .help = "Settings \u2318,", .action = [] {}}),
       "Settings \u2318,"},
      {"icon button without help", iconButton({.systemName = "chevron.left", .label = "Back", .action = [] {}}), "Back"},
      {"card naming who controls",
       remoteControlStatus({.title = "Controlled", .detail = "Body", .names = {"Ann", "Bo"}, .actionLabel = "Settings"}),
       "Ann \u00B7 Bo\nSettings"},
      {"card without names", remoteControlStatus({.title = "Controlled", .detail = "Body", .actionLabel = "Settings"}),
       "Body\nSettings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.view, {320, 80});
    settle();
    const auto helps = ofKind(dump(), "help");
    ASSERT_EQ(helps.size(), 1u);
    EXPECT_EQ(helps[0]["help"], c.help);
  }
}

class RemoteCard : public PanelHostTest {};

TEST_F(RemoteCard, NamesReplaceTheDetailJoinedByMiddleDots) {
  RemoteControlCard card{.title = "Controlled", .detail = "Someone is here", .actionLabel = "Settings"};
  EXPECT_EQ(card.secondLine(), "Someone is here");
  card.names = {"Ann", "Bo", "Cy"};
  EXPECT_EQ(card.secondLine(), "Ann · Bo · Cy");
  EXPECT_EQ(card.accessibilityLabel(), "Controlled, Ann · Bo · Cy");
}

TEST_F(RemoteCard, AClickRunsTheActionAndTheSecondLineWrapsToTwoLinesAtMost) {
  int clicks = 0;
  RemoteControlCard card{.title = "Controlled",
                         .detail = "",
                         .names = std::vector<std::string>(12, "A rather long controller name"),
                         .actionLabel = "Settings",
                         .action = [&] { ++clicks; }};
  const std::string label = card.accessibilityLabel();
  show(remoteControlStatus(card), {320, 200});
  settle();
  const base::Json second = ui::testing::textNode(dump(), card.secondLine());
  EXPECT_EQ(second["lines"], 2);
  EXPECT_EQ(second["truncated"], true);
  EXPECT_EQ(frame(label).width, 320);  // the card takes the whole width
  // The remote-control dot sits on the badge's top-trailing corner.
  const auto dots = findAll(dump(), [](const base::Json& n) {
    return n.contains("fill") && n["fill"].is_string() && n["fill"] == hex(Palette::remoteControl);
  });
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(ui::testing::frameOf(dots[0]).width, 6);
  click(label);
  EXPECT_EQ(clicks, 1);
  hover(label);
  advance(0.25);
  const auto backgrounds = shapesNamed(labelled(dump(), label), "roundedRectangle");
  ASSERT_FALSE(backgrounds.empty());
  EXPECT_EQ(backgrounds[0]["fill"], hex(Palette::ink5));
}

}  // namespace
}  // namespace statusdock::panel
