// Swiping a completed session's card away, through the view host's own input on the virtual
// clock: by mouse drag, by a phase-less wheel and by trackpad scroll, each way, short of and past
// the arming distance; the haptic tick as the world records it; Escape; the commit's request
// and its timing; and the host's answer bringing the card back or leaving the row folded.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/scene/completion_action_result.h"
#include "apps/desktop/native/agent-island/views/expanded/completed_session_swipe_row.h"
#include "base/uuid.h"
#include "testkit/case_name.h"
#include "testkit/sim_desktop.h"
#include "ui/accessibility.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/windowed_list.h"

namespace notchbar {
namespace {

constexpr double kCardHeight = 60;

struct Sent {
  std::string action;
  std::string requestId;
};

// A row of `width` holding a plain grey card, above empty space, in a host on virtual time.
class SwipeRow : public ui::testing::HostTest {
 protected:
  void showRow(double width = 300, bool canArchive = true, bool reduceMotion = false,
               AgentIslandStrings strings = AgentIslandStrings::fallback()) {
    width_ = width;
    CompletedSessionSwipeRow row;
    row.strings = std::move(strings);
    row.canArchive = canArchive;
    row.onFocus = [this] { ++focused_; };
    row.onAction = [this](const std::string& action, const std::string& requestId) { sent_.push_back({action, requestId}); };
    row.content = ui::fillRect(ui::Color::white(0.3)).frame(std::nullopt, kCardHeight).accessibilityLabel("Card");
    show(ui::vStack({completedSessionSwipeRow(std::move(row))
                                 .accessibilityLabel("Row")
                                 .accessibilityElement(ui::AccessibilityChildren::contain), ui::spacer(0)},
                    ui::HorizontalAlignment::center(), 0)
             .frame(width, 200, ui::Alignment::top()),
         {width, 200});
    ui::Environment environment;
    environment.reduceMotion = reduceMotion;
    host().setEnvironment(environment);
    settle();
    hapticMark_ = testkit::simLog().size();
  }

  // Where the card is drawn now, against where it rests.
  double offset() const { return frame("Card").x; }
  double rowHeight() const { return frame("Row").height; }
  int haptics() const {
    int n = 0;
    const auto log = testkit::simLog();
    for (std::size_t i = hapticMark_; i < log.size(); ++i) {
      if (log[i]["log"] != "haptic") continue;
      EXPECT_EQ(log[i]["pattern"], "alignment");
      EXPECT_EQ(log[i]["performanceTime"], "now");
      ++n;
    }
    return n;
  }

  // A press at `x` in the middle of the card, moved through `path` (each an offset from the
  // press), then released where it ended.
  void drag(double x, const std::vector<ui::Point>& path, bool release = true) {
    const double y = kCardHeight / 2;
    host().pointer({ui::PointerPhase::down, {x, y}});
    ui::Point last{0, 0};
    for (const ui::Point& p : path) {
      host().pointer({ui::PointerPhase::dragged, {x + p.x, y + p.y}});
      last = p;
      settle();
    }
    if (release) host().pointer({ui::PointerPhase::up, {x + last.x, y + last.y}});
    settle();
  }
  void click(double x) { drag(x, {}); }
  void scroll(double dx, double dy, ui::ScrollPhase phase = ui::ScrollPhase::none,
              ui::ScrollPhase momentum = ui::ScrollPhase::none) {
    host().scroll({.location = {width_ / 2, kCardHeight / 2}, .dx = dx, .dy = dy, .phase = phase, .momentumPhase = momentum});
    settle();
  }
  // The host's answer, as the program posts it on the application's centre.
  void answer(const std::string& requestId, bool success) {
    postCompletionActionResult(requestId, success);
    settle();
  }
  // Past every settle and fold.
  void rest() { advance(2); }

  double width_ = 300;
  int focused_ = 0;
  std::vector<Sent> sent_;
  std::size_t hapticMark_ = 0;
};

// ---- Swiping by hand

enum class Input { drag, wheel, trackpad };

struct SwipeCase {
  std::string name;
  Input input;
  double width;
  bool canArchive;
  double distance;  // to the right when positive
  double atRelease;  // where the card is before the release
  int haptics;
  std::optional<std::string> action;  // what is asked of the host; none leaves the card at `settled`
  double settled;
};

class Swipes : public SwipeRow, public ::testing::WithParamInterface<SwipeCase> {
 protected:
  // Moves the card by `distance` in steps of at most 20 points, by the case's means, without
  // ending the gesture; the end follows in `finish`.
  void move(const SwipeCase& c) {
    const int steps = static_cast<int>(std::ceil(std::fabs(c.distance) / 20));
    const double step = c.distance / steps;
    switch (c.input) {
      case Input::drag: {
        std::vector<ui::Point> path;
        for (int i = 1; i <= steps; ++i) path.push_back({step * i, 0});
        drag(150, path, false);
        break;
      }
      case Input::wheel:
        for (int i = 0; i < steps; ++i) scroll(step, 0);
        break;
      case Input::trackpad:
        scroll(0, 0, ui::ScrollPhase::began);
        for (int i = 0; i < steps; ++i) scroll(step, 0, ui::ScrollPhase::changed);
        break;
    }
  }
  void finish(const SwipeCase& c) {
    switch (c.input) {
      case Input::drag:
        host().pointer({ui::PointerPhase::up, {150 + c.distance, kCardHeight / 2}});
        settle();
        break;
      case Input::wheel: advance(0.15); break;  // the wheel rests
      case Input::trackpad: scroll(0, 0, ui::ScrollPhase::ended); break;
    }
  }
};

TEST_P(Swipes, TheCardFollowsArmsWithOneTickAndSettlesOrAsksTheHost) {
  const SwipeCase& c = GetParam();
  showRow(c.width, c.canArchive);
  move(c);
  EXPECT_DOUBLE_EQ(offset(), c.atRelease);
  EXPECT_EQ(haptics(), c.haptics);
  finish(c);
  if (c.input == Input::wheel) {
    // Ended only once the wheel has rested for its whole delay.
    EXPECT_TRUE(sent_.empty());
  }
  rest();
  EXPECT_EQ(focused_, 0);
  if (!c.action) {
    EXPECT_TRUE(sent_.empty());
    EXPECT_NEAR(offset(), c.settled, 0.01);
    EXPECT_DOUBLE_EQ(rowHeight(), kCardHeight);
    return;
  }
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].action, *c.action);
  EXPECT_EQ(base::canonicalUuid(sent_[0].requestId), sent_[0].requestId) << "an upper-case UUID";
  EXPECT_DOUBLE_EQ(rowHeight(), 0) << "folded away";
}

INSTANTIATE_TEST_SUITE_P(
    ByEveryMeans, Swipes,
    ::testing::Values(
        SwipeCase{"DragRightShortOfOpeningCloses", Input::drag, 300, true, 20, 20, 0, std::nullopt, 0},
        SwipeCase{"DragRightOpensHalfway", Input::drag, 300, true, 30, 30, 0, std::nullopt, 80},
        SwipeCase{"DragLeftOpensHalfway", Input::drag, 300, true, -30, -30, 0, std::nullopt, -80},
        SwipeCase{"DragLeftWithoutArchivingStaysShut", Input::drag, 300, false, -230, 0, 0, std::nullopt, 0},
        SwipeCase{"DragRightJustShortOfArmingOpens", Input::drag, 300, true, 215, 215, 0, std::nullopt, 80},
        SwipeCase{"DragRightPastArmingMarksRead", Input::drag, 300, true, 216, 216, 1, "mark-read", 0},
        SwipeCase{"DragLeftPastArmingArchives", Input::drag, 300, true, -230, -230, 1, "archive", 0},
        SwipeCase{"DragBeyondTheRowStopsAtItsEdge", Input::drag, 300, true, 500, 300, 1, "mark-read", 0},
        SwipeCase{"NarrowRowArmsAt140Not108", Input::drag, 150, true, 139, 139, 0, std::nullopt, 80},
        SwipeCase{"NarrowRowArmedAt140", Input::drag, 150, true, 140, 140, 1, "mark-read", 0},
        SwipeCase{"WheelRightShortOfOpeningCloses", Input::wheel, 300, true, 20, 20, 0, std::nullopt, 0},
        SwipeCase{"WheelLeftOpensHalfway", Input::wheel, 300, true, -30, -30, 0, std::nullopt, -80},
        SwipeCase{"WheelRightPastArmingMarksRead", Input::wheel, 300, true, 240, 240, 1, "mark-read", 0},
        SwipeCase{"WheelLeftPastArmingArchives", Input::wheel, 300, true, -240, -240, 1, "archive", 0},
        SwipeCase{"WheelLeftWithoutArchivingStaysShut", Input::wheel, 300, false, -240, 0, 0, std::nullopt, 0},
        SwipeCase{"TrackpadRightOpensHalfway", Input::trackpad, 300, true, 40, 40, 0, std::nullopt, 80},
        SwipeCase{"TrackpadLeftPastArmingArchives", Input::trackpad, 300, true, -220, -220, 1, "archive", 0},
        SwipeCase{"TrackpadRightPastArmingMarksRead", Input::trackpad, 300, true, 260, 260, 1, "mark-read", 0}),
    testkit::CaseName());

TEST_F(SwipeRow, CrossingTheArmingDistanceTicksEachTimeItIsCrossedInwards) {
  showRow();
  drag(20, {{100, 0}, {220, 0}, {250, 0}, {200, 0}, {230, 0}, {260, 0}}, false);
  EXPECT_EQ(haptics(), 2);
  // Drawn brighter while armed: the strip at full strength.
  host().pointer({ui::PointerPhase::dragged, {20 + 100, kCardHeight / 2}});
  settle();
  EXPECT_EQ(haptics(), 2);
  host().pointer({ui::PointerPhase::up, {20 + 100, kCardHeight / 2}});
  rest();
  EXPECT_TRUE(sent_.empty()) << "released unarmed";
  EXPECT_NEAR(offset(), 80, 0.01);
}

struct PressCase {
  std::string name;
  std::vector<ui::Point> path;
  double expectedOffset;  // while held
  bool focuses;           // on release, from a card at rest
};

class Presses : public SwipeRow, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Presses, SixPointsDecideTheAxisAndAnUpAndDownStartLeavesTheCardAlone) {
  const PressCase& c = GetParam();
  showRow();
  drag(150, c.path, false);
  EXPECT_DOUBLE_EQ(offset(), c.expectedOffset);
  const ui::Point last = c.path.empty() ? ui::Point{0, 0} : c.path.back();
  host().pointer({ui::PointerPhase::up, {150 + last.x, kCardHeight / 2 + last.y}});
  rest();
  EXPECT_EQ(focused_, c.focuses ? 1 : 0);
  EXPECT_TRUE(sent_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Movements, Presses,
    ::testing::Values(PressCase{"StillIsAClick", {}, 0, true},
                      PressCase{"FivePointsIsStillAClick", {{5, 0}}, 0, true},
                      PressCase{"SixPointsAcrossSwipes", {{6, 0}}, 6, false},
                      PressCase{"SixPointsDownIsInertThereafter", {{0, 6}, {200, 6}}, 0, false},
                      PressCase{"ADiagonalTieIsUpAndDown", {{6, 6}, {200, 6}}, 0, false}),
    testkit::CaseName());

// ---- Clicking an open card

struct ClickCase {
  std::string name;
  double open;  // the side dragged to before the click
  double x;
  std::optional<std::string> action;  // none: the card closes
};

class OpenClicks : public SwipeRow, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(OpenClicks, AClickOnTheUncoveredStripCommitsAndElsewhereCloses) {
  const ClickCase& c = GetParam();
  showRow();
  drag(150, {{c.open, 0}});
  rest();
  ASSERT_NEAR(offset(), c.open > 0 ? 80 : -80, 0.01);
  click(c.x);
  rest();
  EXPECT_EQ(focused_, 0);
  if (c.action) {
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].action, *c.action);
    EXPECT_DOUBLE_EQ(rowHeight(), 0);
  } else {
    EXPECT_TRUE(sent_.empty());
    EXPECT_NEAR(offset(), 0, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(OnEitherSide, OpenClicks,
                         ::testing::Values(ClickCase{"MarkReadStrip", 30, 50, "mark-read"},
                                           ClickCase{"CardBesideTheMarkReadStrip", 30, 120, std::nullopt},
                                           ClickCase{"ArchiveStrip", -30, 250, "archive"},
                                           ClickCase{"CardBesideTheArchiveStrip", -30, 200, std::nullopt}),
                         testkit::CaseName());

// ---- A frame of a swipe

// Once the card moves, each step of the drag changes its offset alone: the row's body runs
// again, while the gesture layer over the card and the strip's label are kept as they were built.
TEST_F(SwipeRow, AStepOfADragRunsTheRowsBodyAlone) {
  showRow();
  const double y = kCardHeight / 2;
  host().pointer({ui::PointerPhase::down, {150, y}});
  host().pointer({ui::PointerPhase::dragged, {160, y}});
  settle();
  ASSERT_DOUBLE_EQ(offset(), 10);
  for (double step : {20.0, 30.0, 40.0, 50.0}) {
    host().pointer({ui::PointerPhase::dragged, {150 + step, y}});
    settle();
    ASSERT_DOUBLE_EQ(offset(), step);
    EXPECT_EQ(host().lastBuildStats().bodiesRun, 1) << "at " << step;
    EXPECT_EQ(host().lastLayoutStats().textsSet, 0) << "at " << step;
  }
  host().pointer({ui::PointerPhase::up, {200, y}});
  rest();
  EXPECT_NEAR(offset(), 80, 0.01);
}

// ---- Cancelling

TEST_F(SwipeRow, EscapeCancelsAnArmedDragAndTheReleaseThenLeavesItShut) {
  showRow();
  drag(20, {{100, 0}, {230, 0}}, false);
  EXPECT_EQ(haptics(), 1);
  EXPECT_TRUE(host().key(ui::Key::escape));
  host().pointer({ui::PointerPhase::up, {250, kCardHeight / 2}});
  rest();
  EXPECT_TRUE(sent_.empty());
  EXPECT_NEAR(offset(), 0, 0.01);
  // The row pressed last takes Escape at rest too, and stays at rest.
  EXPECT_TRUE(host().key(ui::Key::escape));
  rest();
  EXPECT_NEAR(offset(), 0, 0.01);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(SwipeRow, EscapeClosesAnOpenCard) {
  showRow();
  drag(150, {{-40, 0}});
  rest();
  ASSERT_NEAR(offset(), -80, 0.01);
  EXPECT_TRUE(host().key(ui::Key::escape));
  rest();
  EXPECT_NEAR(offset(), 0, 0.01);
}

TEST_F(SwipeRow, ACancelledTrackpadSwipeClosesEvenWhenArmedAndItsGlideIsSwallowed) {
  showRow();
  scroll(0, 0, ui::ScrollPhase::began);
  for (int i = 0; i < 12; ++i) scroll(20, 0, ui::ScrollPhase::changed);
  EXPECT_EQ(haptics(), 1);
  scroll(0, 0, ui::ScrollPhase::cancelled);
  // The glide after the fingers lift would move the card again.
  for (int i = 0; i < 5; ++i) scroll(30, 0, ui::ScrollPhase::none, ui::ScrollPhase::changed);
  rest();
  EXPECT_TRUE(sent_.empty());
  EXPECT_NEAR(offset(), 0, 0.01);
}

TEST_F(SwipeRow, AWheelThatKeepsTurningHasNotEndedYet) {
  showRow();
  for (int i = 0; i < 12; ++i) {
    scroll(20, 0);
    advance(0.1);
  }
  EXPECT_TRUE(sent_.empty()) << "each tick puts the end off";
  EXPECT_DOUBLE_EQ(offset(), 240);
  advance(0.15);
  advance(0.22);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].action, "mark-read");
}

TEST_F(SwipeRow, AnUpAndDownWheelNeverMovesTheCard) {
  showRow();
  for (int i = 0; i < 10; ++i) scroll(0, 30);
  scroll(0, 0, ui::ScrollPhase::began);
  for (int i = 0; i < 10; ++i) scroll(2, 30, ui::ScrollPhase::changed);
  scroll(0, 0, ui::ScrollPhase::ended);
  rest();
  EXPECT_DOUBLE_EQ(offset(), 0);
  EXPECT_EQ(haptics(), 0);
}

// ---- Two rows in a list that scrolls

// Two swipe rows, "A" above "B", at the top of a windowed list that scrolls up and down, as the
// expanded island lists its sessions.
class SwipeRowsInList : public ui::testing::HostTest {
 protected:
  void SetUp() override {
    auto row = [](const std::string& name) {
      if (name == "below") return ui::fillRect(ui::Color::white(0.1)).frame(std::nullopt, 400);
      CompletedSessionSwipeRow swipe;
      swipe.strings = AgentIslandStrings::fallback();
      swipe.canArchive = true;
      swipe.onFocus = [] {};
      swipe.onAction = [](const std::string&, const std::string&) {};
      swipe.content = ui::fillRect(ui::Color::white(0.3)).frame(std::nullopt, kCardHeight).accessibilityLabel(name);
      return completedSessionSwipeRow(std::move(swipe));
    };
    show(ui::windowedList<std::string>({"A", "B", "below"}, [](const std::string& name) { return name; }, row,
                                       {.expectedViewportHeight = 200}),
         {300, 200});
    settle();
  }
  // Where row `name`'s card is drawn across, against where it rests.
  double offset(const std::string& name) const { return frame(name).x; }
  double listOffset() const { return ui::testing::ofKind(dump(), "scroll").at(0).value("offset", 0.0); }
  // A point in the middle of row `name`'s card.
  ui::Point on(const std::string& name) const {
    const ui::Rect r = frame(name);
    return {150, r.y + r.height / 2};
  }
  void scroll(const std::string& name, double dx, double dy, ui::ScrollPhase phase) {
    host().scroll({.location = on(name), .dx = dx, .dy = dy, .phase = phase});
    settle();
  }
  void dragOpen(const std::string& name, double dx) {
    const ui::Point p = on(name);
    host().pointer({ui::PointerPhase::down, p});
    host().pointer({ui::PointerPhase::dragged, {p.x + dx, p.y}});
    host().pointer({ui::PointerPhase::up, {p.x + dx, p.y}});
    settle();
    advance(2);
  }
};

// A gesture over a row goes on to the list until it has gone 6 points, and then to the card
// alone when it went sideways: where it starts does not decide it.
struct ScrollSplit {
  std::string name;
  std::vector<ui::Point> steps;  // deltas, in order
  bool trackpad;                 // else the ticks of a wheel without phases
  double card;                   // where row A's card is then
  double list;                   // how far the list has scrolled
};

class ScrollsOverARow : public SwipeRowsInList, public ::testing::WithParamInterface<ScrollSplit> {};

TEST_P(ScrollsOverARow, TheCardOrTheListIsChosenOnceTheGestureHasGoneSixPoints) {
  const ScrollSplit& c = GetParam();
  if (c.trackpad) scroll("A", 0, 0, ui::ScrollPhase::began);
  for (const ui::Point& d : c.steps) scroll("A", d.x, d.y, c.trackpad ? ui::ScrollPhase::changed : ui::ScrollPhase::none);
  EXPECT_DOUBLE_EQ(offset("A"), c.card);
  EXPECT_DOUBLE_EQ(listOffset(), c.list);
  EXPECT_DOUBLE_EQ(offset("B"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ScrollsOverARow,
    ::testing::Values(
        ScrollSplit{"UpAndDownScrollsTheList", {{0, -10}, {0, -10}, {0, -10}}, true, 0, 30},
        ScrollSplit{"SidewaysMovesTheCard", {{10, 0}, {10, 0}, {10, 0}}, true, 30, 0},
        // The first event leans up and down, but the gesture has gone sideways by 6 points.
        ScrollSplit{"ASmallUpAndDownStartThatTurnsSidewaysMovesTheCard", {{1, -3}, {10, 0}, {10, 0}}, true, 21, 3},
        // The first event leans sideways, but the gesture has gone up and down by 6 points.
        ScrollSplit{"ASmallSidewaysStartThatTurnsUpAndDownScrollsTheList", {{3, -1}, {0, -10}, {0, -10}}, true, 0, 20},
        // A wheel's ticks make one gesture until it rests: one that went down stays with the list.
        ScrollSplit{"AWheelTurnedDownThenSidewaysLeavesTheCard", {{0, -10}, {0, -10}, {15, 0}}, false, 0, 20}),
    testkit::CaseName());

// Escape reaches the row pressed last, as keys reach the view that took the focus, and cancels
// there; a row that was only scrolled hears none.
enum class Opened { byDragThenPressOnB, byDrag, byTrackpad };

struct EscapeCase {
  std::string name;
  Opened opened;
  bool taken;
  double cardAfter;  // row A's card, open at +80 before Escape
};

class EscapeOverRows : public SwipeRowsInList, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeOverRows, GoesToTheRowPressedLast) {
  const EscapeCase& c = GetParam();
  if (c.opened == Opened::byTrackpad) {
    scroll("A", 0, 0, ui::ScrollPhase::began);
    scroll("A", 40, 0, ui::ScrollPhase::changed);
    scroll("A", 0, 0, ui::ScrollPhase::ended);
    advance(2);
  } else {
    dragOpen("A", 40);
  }
  if (c.opened == Opened::byDragThenPressOnB) {
    host().pointer({ui::PointerPhase::down, on("B")});
    host().pointer({ui::PointerPhase::up, on("B")});
    settle();
  }
  ASSERT_NEAR(offset("A"), 80, 0.01);
  EXPECT_EQ(host().key(ui::Key::escape), c.taken);
  advance(2);
  EXPECT_NEAR(offset("A"), c.cardAfter, 0.01);
  EXPECT_NEAR(offset("B"), 0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Rows, EscapeOverRows,
                         ::testing::Values(EscapeCase{"TheOpenRowPressedLastShuts", Opened::byDrag, true, 0},
                                           EscapeCase{"AnotherRowPressedSinceTakesIt", Opened::byDragThenPressOnB, true, 80},
                                           EscapeCase{"ARowOnlyScrolledHearsNone", Opened::byTrackpad, false, 80}),
                         testkit::CaseName());

// ---- The commit and the host's answer

TEST_F(SwipeRow, ACommitSlidesOutFoldsAndAsksTheHostAfterItsDelay) {
  showRow();
  drag(20, {{100, 0}, {240, 0}});
  // Sliding out over 0.12 s, then folding over the next 0.1 s; asked at 0.22 s.
  advance(0.119);
  EXPECT_GT(offset(), 240);
  EXPECT_LT(offset(), 300);
  EXPECT_DOUBLE_EQ(rowHeight(), kCardHeight);
  advance(0.051);
  EXPECT_NEAR(offset(), 300, 0.01);
  EXPECT_GT(rowHeight(), 0);
  EXPECT_LT(rowHeight(), kCardHeight);
  EXPECT_TRUE(sent_.empty());
  advance(0.05);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_DOUBLE_EQ(rowHeight(), 0);
  // One action per row at a time: the folded row takes no more input.
  drag(20, {{240, 0}});
  click(50);
  rest();
  EXPECT_EQ(sent_.size(), 1u);
  EXPECT_EQ(focused_, 0);
}

TEST_F(SwipeRow, UnderReduceMotionTheHostIsAskedOnTheNextTurnAndNothingMoves) {
  showRow(300, true, true);
  drag(20, {{100, 0}, {240, 0}});
  ASSERT_EQ(sent_.size(), 1u) << "asked without the delay";
  EXPECT_FALSE(host().isAnimating());
  EXPECT_DOUBLE_EQ(rowHeight(), 0);
  // A released half swipe lands open at once too.
  answer(sent_[0].requestId, false);
  drag(150, {{40, 0}});
  EXPECT_FALSE(host().isAnimating());
  EXPECT_DOUBLE_EQ(offset(), 80);
}

struct AnswerCase {
  std::string name;
  bool ownRequest;  // the answer names the row's own request; otherwise one the row never made
  bool success;
  bool restored;
};

class Answers : public SwipeRow, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, OnlyAFailureOfTheRowsOwnRequestBringsTheCardBack) {
  const AnswerCase& c = GetParam();
  showRow();
  drag(150, {{-100, 0}, {-240, 0}});
  rest();
  ASSERT_EQ(sent_.size(), 1u);
  answer(c.ownRequest ? sent_[0].requestId : base::randomUuidString(), c.success);
  rest();
  if (!c.restored) {
    EXPECT_DOUBLE_EQ(rowHeight(), 0);
    // Still waiting: no input reaches it.
    click(50);
    rest();
    EXPECT_EQ(focused_, 0);
    return;
  }
  EXPECT_DOUBLE_EQ(rowHeight(), kCardHeight);
  EXPECT_DOUBLE_EQ(offset(), 0);
  // Back at rest and unarmed: it takes clicks and swipes again, with a new request.
  click(50);
  EXPECT_EQ(focused_, 1);
  drag(20, {{100, 0}, {240, 0}});
  rest();
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[1].action, "mark-read");
  EXPECT_NE(sent_[1].requestId, sent_[0].requestId);
  // A second answer for the first request is no longer the row's.
  answer(sent_[0].requestId, false);
  rest();
  EXPECT_DOUBLE_EQ(rowHeight(), 0);
}

INSTANTIATE_TEST_SUITE_P(FromTheHost, Answers,
                         ::testing::Values(AnswerCase{"OwnFailureRestores", true, false, true},
                                           AnswerCase{"OwnSuccessStaysFolded", true, true, false},
                                           AnswerCase{"UnknownFailureIsIgnored", false, false, false},
                                           AnswerCase{"UnknownSuccessIsIgnored", false, true, false}),
                         testkit::CaseName());

TEST_F(SwipeRow, ARowAtRestIgnoresEveryAnswer) {
  showRow();
  drag(150, {{40, 0}});
  rest();
  answer(base::randomUuidString(), false);
  rest();
  EXPECT_NEAR(offset(), 80, 0.01) << "still open";
}

TEST_F(SwipeRow, ARowThatLeavesBeforeItsDelaySendsItsActionWhenTheDelayEnds) {
  showRow();
  drag(20, {{100, 0}, {240, 0}});
  advance(0.05);
  EXPECT_TRUE(sent_.empty());
  host().setRoot(ui::emptyView());
  settle();
  EXPECT_TRUE(sent_.empty()) << "not before its moment";
  advance(0.165);
  EXPECT_TRUE(sent_.empty());
  advance(0.01);
  ASSERT_EQ(sent_.size(), 1u) << "0.22 s after the commit, the row gone";
  EXPECT_EQ(sent_[0].action, "mark-read");
  advance(1);
  EXPECT_EQ(sent_.size(), 1u) << "asked once";
}

// ---- The strip

// What the strip draws: its word's opacity, and the fill that the card has uncovered.
struct StripLook {
  double wordOpacity = -1;
  std::optional<std::string> fill;
  double uncovered = -1;
};

StripLook stripLook(const base::Json& dump, const std::string& word) {
  StripLook look;
  const auto texts =
      ui::testing::findAll(dump, [&word](const base::Json& n) { return n["kind"] == "text" && n["text"] == word; });
  if (!texts.empty()) look.wordOpacity = texts.front()["opacity"].get<double>();
  auto stripFill = [](const base::Json& n) {
    const std::string fill = n.value("fill", "");
    return fill.starts_with("#00D9C5") || fill.starts_with("#3B82F6");
  };
  // The narrowest clip around the strip's fill is the part the card has uncovered (the strip
  // within keeps the row's size and its rounded outline).
  for (const base::Json& clip : ui::testing::ofKind(dump, "clip")) {
    const auto fills = ui::testing::findAll(clip, stripFill);
    if (fills.empty()) continue;
    look.fill = fills.front()["fill"].get<std::string>();
    const double width = ui::testing::frameOf(clip).width;
    if (look.uncovered < 0 || width < look.uncovered) look.uncovered = width;
  }
  return look;
}

TEST_F(SwipeRow, TheStripShowsWhatTheCardUncoversInItsSideColourBrighterWhenArmed) {
  AgentIslandStrings strings = AgentIslandStrings::fallback();
  strings.markRead = "Gelesen";
  strings.archive = "";
  showRow(300, true, false, strings);
  std::shared_ptr<const ui::RenderNode> shown;
  host().setOnPresented([&shown](std::shared_ptr<const ui::RenderNode> root) { shown = std::move(root); });
  auto pressable = [&shown](const std::string& label) {
    return shown ? platform::app::frameOfLabel(ui::accessibilityElements(*shown), label) : std::nullopt;
  };

  EXPECT_EQ(stripLook(dump(), "Gelesen").wordOpacity, 0) << "invisible at rest";
  EXPECT_FALSE(pressable("Gelesen")) << "and hidden from assistive technology";

  drag(150, {{40, 0}});
  rest();
  StripLook look = stripLook(dump(), "Gelesen");
  EXPECT_EQ(look.wordOpacity, 1);
  EXPECT_EQ(look.fill, "#00D9C5CC");
  EXPECT_DOUBLE_EQ(look.uncovered, 80);
  const ui::Rect word = frame("Gelesen");
  EXPECT_LT(word.x + word.width, 80) << "inside the uncovered part, on the left";

  // From the open card: 80 to the right, then 310 to the left.
  drag(150, {{-100, 0}, {-310, 0}}, false);
  look = stripLook(dump(), "");
  EXPECT_EQ(look.fill, "#3B82F6FF") << "the archive colour, armed";
  EXPECT_DOUBLE_EQ(look.uncovered, 230);
  EXPECT_EQ(look.wordOpacity, 1) << "an empty archive word is shown as it is";
  EXPECT_EQ(stripLook(dump(), "Gelesen").wordOpacity, -1);
  host().pointer({ui::PointerPhase::up, {150 - 310, kCardHeight / 2}});
  rest();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].action, "archive");
}

TEST_F(SwipeRow, AssistiveTechnologyPressesTheUncoveredStrip) {
  showRow();
  std::shared_ptr<const ui::RenderNode> shown;
  host().setOnPresented([&shown](std::shared_ptr<const ui::RenderNode> root) { shown = std::move(root); });
  drag(150, {{40, 0}});
  rest();
  ASSERT_TRUE(shown);
  const auto elements = ui::accessibilityElements(*shown);
  std::optional<std::vector<std::size_t>> path;
  for (std::size_t i = 0; i < elements.size() && !path; ++i) {
    if (elements[i].label == "Mark as read") path = std::vector<std::size_t>{i};
    for (std::size_t j = 0; j < elements[i].children.size() && !path; ++j)
      if (elements[i].children[j].label == "Mark as read") path = std::vector<std::size_t>{i, j};
  }
  ASSERT_TRUE(path) << "the open strip is offered as a button";
  EXPECT_TRUE(ui::performAccessibilityAction(*shown, *path, "AXPress"));
  rest();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].action, "mark-read");
}

// ---- Pictures

// Three rows on the island's black: one left open, one pulled right and one pulled left past
// arming, held. NOTCHBAR_SNAPSHOT_DIR keeps the picture (scripts/demo sets it).
TEST_F(SwipeRow, PictureOfOpenPulledAndArmedRows) {
  constexpr double kGap = 8;
  std::vector<ui::View> rows;
  for (int i = 0; i < 3; ++i) {
    CompletedSessionSwipeRow row;
    row.strings = AgentIslandStrings::fallback();
    row.canArchive = true;
    row.content = ui::fill(ui::Shape::roundedRectangle(12, ui::CornerStyle::continuous), ui::Color::white(0.16))
                      .frame(std::nullopt, kCardHeight)
                      .accessibilityLabel("Card " + std::to_string(i));
    rows.push_back(completedSessionSwipeRow(std::move(row)));
  }
  const double height = 3 * kCardHeight + 4 * kGap;
  show(ui::zStack({ui::fillRect(ui::Color::black()), ui::vStack(std::move(rows), ui::HorizontalAlignment::center(), kGap)
                                                         .padding(kGap)}),
       {300, height});
  settle();
  auto pull = [this](int row, double dx, bool release) {
    const double y = kGap + row * (kCardHeight + kGap) + kCardHeight / 2;
    host().pointer({ui::PointerPhase::down, {150, y}});
    host().pointer({ui::PointerPhase::dragged, {150 + dx / 2, y}});
    host().pointer({ui::PointerPhase::dragged, {150 + dx, y}});
    if (release) host().pointer({ui::PointerPhase::up, {150 + dx, y}});
    rest();
  };
  pull(0, 40, true);
  pull(1, 150, false);
  pull(2, -240, false);
  EXPECT_NEAR(frame("Card 0").x, kGap + 80, 0.01);
  EXPECT_NEAR(frame("Card 1").x, kGap + 150, 0.01);
  EXPECT_NEAR(frame("Card 2").x, kGap - 240, 0.01);
  const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
  const std::string path = std::string(keep ? keep : ::testing::TempDir().c_str()) + "/notchbar-swipe.png";
  std::string error;
  EXPECT_TRUE(host().writePng(path, 2, &error)) << error;
}

}  // namespace
}  // namespace notchbar
