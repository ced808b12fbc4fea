// The collapsed island's session and reminder content in the render tree: around a 200-point
// hardware notch (hidden at 201, split at 202, texts fading in between side widths 44 and 82,
// the marks' insets) and across a plain island (padding, the pill from 152, the detail from 190,
// the title's share of a line with a detail, its minimum width), the colours and the wave of
// each phase, and the reminder in place of it all.

#include <gtest/gtest.h>

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/layout/compact_island_metrics.h"
#include "apps/desktop/native/agent-island/views/compact/compact_reminder_view.h"
#include "apps/desktop/native/agent-island/views/compact/compact_session_view.h"
#include "testkit/case_name.h"
#include "graphics/gobject_handles.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_layout.h"

namespace notchbar::compact_views_test {
namespace {

using testkit::PrintTo;
using ui::testing::findAll;
using ui::testing::frameOf;

constexpr double kNotch = 200;
const std::string kTitle = "Refactor the parser";
const std::string kDetail = "3 files changed";

AgentIslandSession session(std::string phase = "completed", std::string detail = kDetail) {
  AgentIslandSession s;
  s.sessionId = "s1";
  s.title = kTitle;
  s.phase = std::move(phase);
  s.compactDetail = std::move(detail);
  return s;
}

AgentIslandPillSnapshot pill() {
  AgentIslandPillSnapshot p;
  p.sessionCount = 1;
  p.unreadCompletedCount = 1;
  p.attentionCount = 7;
  return p;
}

AgentIslandLayout layout(double width, bool notched) {
  AgentIslandLayout l;
  l.width = width;
  l.height = 32;
  l.hasHardwareNotch = notched;
  l.notchWidth = notched ? kNotch : 0;
  return l;
}

// Every node on the way down to the first one `match` takes, outermost first.
bool pathTo(const base::Json& node, const std::function<bool(const base::Json&)>& match, std::vector<base::Json>& path) {
  path.push_back(node);
  if (match(node)) return true;
  if (node.contains("children"))
    for (const auto& c : node["children"])
      if (pathTo(c, match, path)) return true;
  path.pop_back();
  return false;
}

class CompactViews : public ui::testing::HostTest {
 protected:
  void showSession(AgentIslandSession s, AgentIslandLayout l,
                   std::optional<AgentIslandCompactReminder> reminder = std::nullopt,
                   std::optional<ui::Environment> environment = std::nullopt) {
    const ui::Namespace space(ui::kRootId, "test");
    show(compactSessionView({std::move(s), pill(), reminder, l, "default", space}).frame(l.width, l.height),
         {l.width, l.height});
    if (environment) host().setEnvironment(*environment);
    settle();
  }
  base::Json text(const std::string& content) { return ui::testing::textNode(dump(), content); }
  bool showsText(const std::string& content) { return text(content).contains("frame"); }
  // The pill: the frame around its count.
  ui::Rect badge() { return enclosingFrame("7"); }
  // The opacity of what is drawn of a text: the product down to it.
  double opacity(const std::string& content) { return text(content).value("opacity", -1.0); }
  // The status mark: the first view 18 points square.
  ui::Rect dot() {
    const auto dots = findAll(dump(), [](const base::Json& n) {
      return n.contains("frame") && n["frame"][2] == 18.0 && n["frame"][3] == 18.0;
    });
    return dots.empty() ? ui::Rect{} : frameOf(dots.front());
  }
  // The frame the text is laid out in: the nearest frame above it.
  ui::Rect enclosingFrame(const std::string& content) {
    std::vector<base::Json> path;
    if (!pathTo(dump(), [&](const base::Json& n) { return n.value("kind", "") == "text" && n["text"] == content; }, path))
      return {};
    for (auto it = path.rbegin() + 1; it != path.rend(); ++it)
      if ((*it)["kind"] == "frame") return frameOf(*it);
    return {};
  }
  double textFrameWidth(const std::string& content) { return enclosingFrame(content).width; }
  std::size_t waveBands() {
    return findAll(dump(), [](const base::Json& n) {
             return n.contains("fill") && n["fill"].is_object() && n["fill"].contains("linearGradient");
           }).size();
  }
};

struct NotchCase {
  std::string name;
  double width;
  bool drawn;
  double textOpacity;
};

class AroundTheNotch : public CompactViews, public ::testing::WithParamInterface<NotchCase> {};

TEST_P(AroundTheNotch, SplitsTheContentAndFadesTheTextsInBySideWidth) {
  const NotchCase& c = GetParam();
  showSession(session(), layout(c.width, true));
  if (!c.drawn) {
    EXPECT_FALSE(showsText(kTitle));
    EXPECT_FALSE(showsText("7"));
    EXPECT_EQ(dot().width, 0);
    return;
  }
  const NotchSide side = notchSide(layout(c.width, true), 32);
  const double left = (c.width - (2 * side.sideWidth + kNotch)) / 2;  // the split is centred
  // Dot and badge always show; the title left of the notch, the detail right of it.
  EXPECT_DOUBLE_EQ(dot().x, left + side.leadingInset);
  EXPECT_DOUBLE_EQ(dot().width, 18);
  EXPECT_NEAR(badge().x + badge().width, left + 2 * side.sideWidth + kNotch - side.trailingInset, 0.01);
  EXPECT_DOUBLE_EQ(opacity(kTitle), c.textOpacity);
  EXPECT_DOUBLE_EQ(opacity(kDetail), c.textOpacity);
  EXPECT_DOUBLE_EQ(frameOf(text(kTitle)).x, left + side.leadingInset + 18 + 6);
  EXPECT_LE(frameOf(text(kDetail)).x + frameOf(text(kDetail)).width, badge().x - 5 + 0.01);
}

INSTANTIATE_TEST_SUITE_P(Widths, AroundTheNotch,
                         ::testing::Values(NotchCase{"W200Hidden", 200, false, 0}, NotchCase{"W201Hidden", 201, false, 0},
                                           NotchCase{"W202SidesOf32", 202, true, 0},
                                           NotchCase{"S40", 280, true, 0}, NotchCase{"S63Half", 326, true, 0.5},
                                           NotchCase{"S82Full", 364, true, 1}, NotchCase{"S120Full", 440, true, 1}),
                         testkit::CaseName());

TEST_F(CompactViews, ALongTitleIsCutAtTheNotchEdgeAtItsFullWidth) {
  AgentIslandSession s = session();
  s.title = "A very long title that runs well past the notch";
  showSession(s, layout(364, true));
  const ui::Rect title = frameOf(text(s.title));
  EXPECT_GT(title.x + title.width, 82);  // laid out whole, not truncated…
  EXPECT_EQ(text(s.title)["text"], s.title);
  // …and clipped to its side: nothing of it is drawn over the notch.
  std::vector<base::Json> path;
  ASSERT_TRUE(pathTo(dump(), [&](const base::Json& n) { return n.value("text", "") == s.title; }, path));
  bool clippedToSide = false;
  for (const auto& n : path)
    if (n["kind"] == "clip" && frameOf(n).width == 82) clippedToSide = true;
  EXPECT_TRUE(clippedToSide);
}

struct PlainCase {
  std::string name;
  double width;
  double padding;
  bool badge;
  bool detail;
};

class AcrossAPlainIsland : public CompactViews, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(AcrossAPlainIsland, PadsAndDropsThePillAndTheDetailAsItNarrows) {
  const PlainCase& c = GetParam();
  showSession(session(), layout(c.width, false));
  EXPECT_DOUBLE_EQ(dot().x, c.padding);
  EXPECT_EQ(showsText("7"), c.badge);
  EXPECT_EQ(showsText(kDetail), c.detail);
  if (c.badge) {
    EXPECT_NEAR(badge().x + badge().width, c.width - c.padding, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, AcrossAPlainIsland,
                         ::testing::Values(PlainCase{"W96", 96, 7, false, false}, PlainCase{"W97", 97, 11, false, false},
                                           PlainCase{"W151", 151, 11, false, false},
                                           PlainCase{"W152", 152, 11, true, false},
                                           PlainCase{"W189", 189, 11, true, false},
                                           PlainCase{"W190", 190, 11, true, true}, PlainCase{"W360", 360, 11, true, true}),
                         testkit::CaseName());

TEST_F(CompactViews, WithoutADetailAWideIslandShowsNoneAndTheTitleTakesTheLine) {
  showSession(session("completed", ""), layout(360, false));
  EXPECT_TRUE(showsText(kTitle));
  EXPECT_EQ(ui::testing::ofKind(dump(), "text").size(), 2u);  // the title and the pill's count
}

TEST_F(CompactViews, ALineWithADetailGivesTheTitleItsShareOf300Points) {
  // Island 360: padding 11 twice, then the pill (24) and two gaps of 7 leave the line P = 300.
  const ui::Font font = ui::Font::system(11, ui::FontWeight::semibold);
  for (const std::string title : {"Fix", "Refactor the parser", "Refactor the parser, the printer and every test of both"}) {
    AgentIslandSession s = session();
    s.title = title;
    showSession(s, layout(360, false));
    const double measured = ui::measureText({{title, font, std::nullopt}}, {}, font, ui::Proposal::unspecified()).size.width;
    const SubtitleAllocation share = subtitleAllocation(300, 40);
    ASSERT_DOUBLE_EQ(share.titleCap, 117.92);
    EXPECT_NEAR(textFrameWidth(title), share.titleWidth(measured), 0.01) << title;
    // The detail starts one gap after the title's share.
    EXPECT_NEAR(frameOf(text(kDetail)).x, 11 + 18 + 7 + share.titleWidth(measured) + 7, 0.01) << title;
  }
}

TEST_F(CompactViews, ATitleWithCjkMayNarrowTo32AndALatinOneTo40) {
  for (const auto& [title, minimum] : std::vector<std::pair<std::string, double>>{
           {"Refactor the parser", 40}, {"\u30d1\u30fc\u30b5\u30fc\u3092\u76f4\u3059", 32}, {"\ud30c\uc11c \uc218\uc815", 32}}) {
    AgentIslandSession s = session("completed", "");
    s.title = title;
    showSession(s, layout(60, false));  // far too narrow: the title is held at its minimum
    EXPECT_DOUBLE_EQ(textFrameWidth(title), minimum) << title;
  }
}

struct PhaseCase {
  std::string name;
  std::string phase;
  std::string titleColor;
  std::size_t bands;  // title and detail sweep while running
};

class Phases : public CompactViews, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(Phases, ColourTheTitleAndSweepOnlyARunningSession) {
  const PhaseCase& c = GetParam();
  showSession(session(c.phase), layout(360, false));
  EXPECT_NE(text(kTitle).dump().find(c.titleColor), std::string::npos) << text(kTitle).dump();
  EXPECT_EQ(waveBands(), c.bands);
}

INSTANTIATE_TEST_SUITE_P(States, Phases,
                         ::testing::Values(PhaseCase{"Running", "running", "#FF6600A8", 2},
                                           PhaseCase{"NeedsInteraction", "needs-interaction", "#00D9C5FF", 0},
                                           PhaseCase{"Error", "error", "#EF4444FF", 0},
                                           PhaseCase{"Completed", "completed", "#FFFFFFEB", 0}),
                         testkit::CaseName());

struct ReminderCase {
  std::string name;
  double width;
  bool notched;
  std::string phase;
};

class Reminders : public CompactViews, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(Reminders, TakeThePlaceOfTheSessionsContent) {
  const ReminderCase& c = GetParam();
  showSession(session("running"), layout(c.width, c.notched), AgentIslandCompactReminder{c.phase, 1000});
  EXPECT_FALSE(showsText(kTitle));
  EXPECT_FALSE(showsText(kDetail));
  EXPECT_TRUE(showsText("7"));
  const auto warnings = findAll(dump(), [](const base::Json& n) { return n.value("symbol", "") == "exclamationmark.triangle"; });
  EXPECT_EQ(warnings.size(), c.phase == "error" ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Phases, Reminders,
                         ::testing::Values(ReminderCase{"PlainError", 240, false, "error"},
                                           ReminderCase{"PlainRunning", 240, false, "running"},
                                           ReminderCase{"NotchedError", 300, true, "error"},
                                           ReminderCase{"NotchedWaiting", 300, true, "needs-interaction"},
                                           ReminderCase{"NotchedEmptyPhase", 300, true, ""}),
                         testkit::CaseName());

// A running session's band sweeping across its title and detail, frame after frame, drawn by a
// host checking each frame against the frame drawn afresh, on a plain island and around a notch.
TEST_F(CompactViews, EveryFrameOfARunningBandSweepingDrawnCheckedShowsWhatTheFrameDrawnAfreshShows) {
  // A layer painted in a step of its own rounds an edge a level or two apart.
  constexpr int kRounding = 2;
  constexpr double kScale = 2;
  for (const bool notched : {false, true}) {
    SCOPED_TRACE(notched ? "around a notch" : "plain");
    const AgentIslandLayout l = layout(notched ? 420 : 300, notched);
    showSession(session("running", "Running the tests"), l);
    host().setReuse(ui::Reuse::checked);
    for (int frame = 0; frame < 40; ++frame) {
      advance(1.0 / 60);
      graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(l.width * kScale),
                                                        static_cast<int>(l.height * kScale)));
      graphics::CairoPtr cr(cairo_create(surface.get()));
      host().draw(cr.get(), kScale);
      const ui::DrawnApart apart = host().lastDrawnApart();
      EXPECT_LE(apart.largestGap, kRounding) << "frame " << frame << ", first apart at " << apart.firstX << ", "
                                             << apart.firstY;
    }
  }
}

TEST_F(CompactViews, AroundANotchTheReminderInsetsItsMarksAndLeavesTheNotchFree) {
  showSession(session(), layout(300, true), AgentIslandCompactReminder{"error", 1});
  // s = 50: the sign 11 in, the pill 9 in, 200 between the sides.
  const auto warnings = findAll(dump(), [](const base::Json& n) { return n.value("symbol", "") == "exclamationmark.triangle"; });
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_GE(frameOf(warnings.front()).x, 11);
  EXPECT_LE(frameOf(warnings.front()).x + frameOf(warnings.front()).width, 11 + 18);
  EXPECT_NEAR(badge().x + badge().width, 300 - 9, 0.01);
  EXPECT_GE(badge().x, 250);
}

TEST_F(CompactViews, AnIslandHiddenBehindTheNotchShowsNoReminderEither) {
  showSession(session(), layout(201, true), AgentIslandCompactReminder{"error", 1});
  EXPECT_FALSE(showsText("7"));
  EXPECT_TRUE(findAll(dump(), [](const base::Json& n) { return n.contains("symbol"); }).empty());
}

TEST_F(CompactViews, OnAPlainIslandTheReminderKeepsTheWholePillInsetBy11) {
  AgentIslandPillSnapshot wide = pill();
  wide.attentionCount = 123456;
  wide.runningSessionCount = 78;
  const ui::Namespace space(ui::kRootId, "test");
  show(compactReminderView({{"error", 1}, wide, layout(120, false), "default", space}).frame(120, 32), {120, 32});
  settle();
  const ui::Rect pillFrame = enclosingFrame("78");
  EXPECT_NEAR(pillFrame.x + pillFrame.width, 120 - 11, 0.01);
  EXPECT_FALSE(text("123456")["truncated"].get<bool>());
  EXPECT_GE(pillFrame.x, 11 + 18 + 7);  // the sign keeps its room
}

TEST_F(CompactViews, TheReminderDrawsTheSameWhenOnlyItsEndChanges) {
  showSession(session(), layout(300, true), AgentIslandCompactReminder{"needs-interaction", 1});
  const base::Json before = dump();
  showSession(session(), layout(300, true), AgentIslandCompactReminder{"needs-interaction", 99999});
  EXPECT_EQ(dump(), before);
}

// Each update of a running session builds its line again; the sweeping title, whose text and
// width stay, is not set again through the text engine: only the detail that changed is.
TEST_F(CompactViews, ARunningTitleIsSetOnceWhileItsDetailChanges) {
  const AgentIslandLayout l = layout(300, false);
  const ui::Namespace space(ui::kRootId, "test");
  const auto line = [&](const std::string& detail) {
    return compactSessionView({session("running", detail), pill(), std::nullopt, l, "default", space})
        .frame(l.width, l.height);
  };
  show(line("Step 1"), {l.width, l.height});
  settle();
  for (int step = 2; step < 6; ++step) {
    host().setRoot(line("Step " + std::to_string(step)));
    settle();
    EXPECT_EQ(host().lastLayoutStats().textsSet, 1) << "at step " << step;
  }
  EXPECT_TRUE(showsText(kTitle));
}

struct MotionCase {
  std::string name;
  std::string phase;
  std::string title;  // empty: no wave, so only the companion's ring can move
  bool reduceMotion;
  bool moves;
};

class Motion : public CompactViews, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(Motion, TheRingBreathesAndTheTextsSweepOnlyWhileRunningAndAStillIslandDrawsNothing) {
  const MotionCase& c = GetParam();
  AgentIslandSession s = session(c.phase, "");
  s.title = c.title;
  s.companion = AgentIslandCompanion{"Ada", std::nullopt, "teal", std::nullopt, "A", true};
  ui::Environment environment;
  environment.reduceMotion = c.reduceMotion;
  showSession(s, layout(240, false), std::nullopt, environment);
  advance(1);
  // Frame by frame over one breath: the picture changes between frames only while it moves.
  std::vector<base::Json> frames;
  for (int i = 0; i < 4; ++i) {
    frames.push_back(dump());
    advance(0.2);
  }
  bool changed = false;
  for (std::size_t i = 1; i < frames.size(); ++i) changed = changed || frames[i] != frames[i - 1];
  EXPECT_EQ(changed, c.moves);
  EXPECT_EQ(host().isAnimating(), c.moves);
  // Still, it draws nothing at all: no rebuild, no frame.
  int drawn = 0;
  host().setOnFrame([&drawn] { ++drawn; });
  advance(10);
  EXPECT_EQ(drawn > 0, c.moves) << drawn;
}

INSTANTIATE_TEST_SUITE_P(Phases, Motion,
                         ::testing::Values(MotionCase{"RunningBreathes", "running", "", false, true},
                                           MotionCase{"RunningWithATitleSweepsToo", "running", kTitle, false, true},
                                           MotionCase{"CompletedIsStill", "completed", "", false, false},
                                           MotionCase{"WaitingIsStill", "needs-interaction", kTitle, false, false},
                                           MotionCase{"ReduceMotionStillsTheRing", "running", "", true, false},
                                           MotionCase{"ReduceMotionStillsBoth", "running", kTitle, true, false}),
                         testkit::CaseName());

}  // namespace
}  // namespace notchbar::compact_views_test
