// The companions' marks: the hue palette, one companion's avatar (photo, initial or emoji), the
// group avatar's placement of its members, and the status avatar's ring and badge, with the
// ring breathing on the virtual clock only while its session runs and marks may move.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/marks_fixtures.h"
#include "apps/desktop/native/agent-island/views/marks/companion_avatar.h"
#include "apps/desktop/native/agent-island/views/marks/companion_avatar_store.h"
#include "apps/desktop/native/agent-island/views/marks/mark_colors.h"
#include "testkit/case_name.h"

namespace notchbar::testing {
namespace {

using testkit::PrintTo;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::labelled;

TEST(CompanionHue, EachNamedHueHasItsShadeAndAnyOtherSpellingTheVioletGrey) {
  struct Case {
    const char* hue;
    int red, green, blue;
  };
  const std::vector<Case> cases{
      {"red", 74, 46, 42},   {"orange", 74, 53, 39}, {"amber", 71, 58, 34}, {"green", 38, 64, 42},
      {"teal", 33, 64, 62},  {"blue", 38, 52, 73},   {"pink", 69, 43, 57},  {"graphite", 60, 60, 58},
      {"Red", 50, 43, 72},   {"", 50, 43, 72},       {"violet", 50, 43, 72}, {"teal ", 50, 43, 72},
  };
  for (const Case& c : cases) {
    const ui::Rgba got = agentIslandCompanionHueColor(c.hue).resolve(ui::Appearance::dark);
    EXPECT_NEAR(got.r * 255, c.red, 1e-9) << '"' << c.hue << '"';
    EXPECT_NEAR(got.g * 255, c.green, 1e-9) << '"' << c.hue << '"';
    EXPECT_NEAR(got.b * 255, c.blue, 1e-9) << '"' << c.hue << '"';
    EXPECT_EQ(got.a, 1);
  }
}

// ---- Group placement, as the numbers of the layout rules give it.

struct PlacementCase {
  std::string name;
  std::size_t companions;
  double size;
  std::size_t shown;
  double side;
  double ring;
  std::vector<ui::Point> offsets;  // of the members given; empty: not checked
};

class GroupPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(GroupPlacement, MembersSitWhereTheOrbitPutsThem) {
  const PlacementCase& c = GetParam();
  const GroupAvatarPlacement p = groupAvatarPlacement(c.companions, c.size);
  EXPECT_EQ(p.shown, c.shown);
  if (c.shown < 2) {
    EXPECT_TRUE(p.offsets.empty());
    return;
  }
  EXPECT_DOUBLE_EQ(p.memberSide, c.side);
  EXPECT_DOUBLE_EQ(p.ringWidth, c.ring);
  ASSERT_EQ(p.offsets.size(), c.shown);
  for (std::size_t i = 0; i < c.offsets.size(); ++i) {
    EXPECT_NEAR(p.offsets[i].x, c.offsets[i].x, 0.01) << "member " << i;
    EXPECT_NEAR(p.offsets[i].y, c.offsets[i].y, 0.01) << "member " << i;
  }
  // Every member lies on the orbit of radius (size - side) / 2 about the group's centre.
  const double r = (c.size - c.side) / 2;
  for (std::size_t i = 0; c.shown >= 3 && i < c.shown; ++i) {
    EXPECT_NEAR(std::hypot(p.offsets[i].x - r, p.offsets[i].y - r), r, 1e-9) << "member " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    OneToEight, GroupPlacement,
    ::testing::Values(
        PlacementCase{"None", 0, 40, 0, 0, 0, {}},
        PlacementCase{"One", 1, 40, 1, 0, 0, {}},
        PlacementCase{"TwoAt40", 2, 40, 2, 24, 2, {{16, 16}, {0, 0}}},
        PlacementCase{"TwoAt10RingNotThinnerThanOne", 2, 10, 2, 6, 1, {{4, 4}, {0, 0}}},
        PlacementCase{"ThreeAt20", 3, 20, 3, 12, 1, {{2.96, 7.86}, {7.86, 2.96}, {1.17, 1.17}}},
        PlacementCase{"FourAt40", 4, 40, 4, 22, 2, {{2.64, 15.36}, {15.36, 15.36}, {15.36, 2.64}, {2.64, 2.64}}},
        PlacementCase{"FiveAt40", 5, 40, 5, 20, 2, {{1.09, 14.54}, {11.56, 19.88}, {19.88, 11.56}, {14.54, 1.09}, {2.93, 2.93}}},
        PlacementCase{"SixShowFive", 6, 40, 5, 20, 2, {{1.09, 14.54}}},
        PlacementCase{"SevenShowFive", 7, 40, 5, 20, 2, {{1.09, 14.54}}},
        PlacementCase{"EightShowFiveAtHalf", 8, 40, 5, 20, 2, {{1.09, 14.54}}}),
    testkit::CaseName());

// ---- The views, through the render-tree dump.

AgentIslandGroupChat groupOf(std::size_t n) {
  AgentIslandGroupChat g;
  for (std::size_t i = 0; i < n; ++i) g.avatars.push_back(companionNamed("C" + std::to_string(i)));
  return g;
}

// The stroked circle of a colour, if one is shown.
base::Json strokeOf(const base::Json& root, const std::string& hex) {
  auto found = findAll(root, [&](const base::Json& n) { return n.value("stroke", "") == hex; });
  return found.empty() ? base::Json::object() : found.front();
}
base::Json fillOf(const base::Json& root, const std::string& hex) {
  auto found = findAll(root, [&](const base::Json& n) { return n.value("fill", "") == hex; });
  return found.empty() ? base::Json::object() : found.front();
}

class CompanionViews : public MarksHost {
 protected:
  void SetUp() override { AgentIslandCompanionAvatarStore::shared().clear(); }
  void TearDown() override { AgentIslandCompanionAvatarStore::shared().clear(); }
};

TEST_F(CompanionViews, GroupMembersAreDrawnFromTheLastSoTheFirstLiesOnTopAtTheirOffsets) {
  showMark(groupAvatar(groupOf(3), 20), 20);
  const auto labels = findAll(dump(), [](const base::Json& n) { return n.contains("label"); });
  std::vector<std::string> order;
  for (const auto& n : labels) order.push_back(n["label"]);
  EXPECT_EQ(order, (std::vector<std::string>{"C2", "C1", "C0"}));
  const std::vector<ui::Point> expected{{2.96, 7.86}, {7.86, 2.96}, {1.17, 1.17}};
  for (std::size_t i = 0; i < 3; ++i) {
    const ui::Rect f = frame("C" + std::to_string(i));
    EXPECT_NEAR(f.x, expected[i].x, 0.01) << i;
    EXPECT_NEAR(f.y, expected[i].y, 0.01) << i;
    EXPECT_DOUBLE_EQ(f.width, 12);
  }
  EXPECT_EQ(findAll(dump(), [](const base::Json& n) { return n.value("stroke", "") == "#000000FF"; }).size(), 3u);
}

TEST_F(CompanionViews, GroupOfSevenShowsFiveAndAnEmptyGroupTheTwoPersonSymbol) {
  showMark(groupAvatar(groupOf(7), 40), 40);
  EXPECT_TRUE(shows("C4"));
  EXPECT_FALSE(shows("C5"));
  EXPECT_FALSE(shows("C6"));
  EXPECT_DOUBLE_EQ(frame("C0").width, 20);

  showMark(groupAvatar(groupOf(0), 20), 20);
  const auto symbols = ui::testing::ofKind(dump(), "symbol");
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0]["symbol"], "person.2.fill");
  EXPECT_EQ(symbols[0]["pointSize"], 12.0);
  EXPECT_EQ(symbols[0]["color"], "#FFFFFFB3");

  showMark(groupAvatar(groupOf(1), 20), 20);
  EXPECT_EQ(frame("C0"), (ui::Rect{0, 0, 20, 20}));
}

TEST_F(CompanionViews, AnInitialIsHalfTheSizeInSoftWhiteAndAnEmojiLargerInTheInheritedColour) {
  struct Case {
    const char* name;
    bool initial;
    double fontSize;
    const char* color;
  };
  for (const Case& c : {Case{"initial", true, 20, "#FFFFFFEB"}, Case{"emoji", false, 23.2, "#336699FF"}}) {
    SCOPED_TRACE(c.name);
    showMark(companionAvatar(companionNamed("Ada", "pink", c.initial ? "A" : "🦊", c.initial), 40)
                 .foregroundColor(ui::Color::hex(0x336699)),
             40);
    const auto texts = ui::testing::ofKind(dump(), "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0]["font"]["size"].get<double>(), c.fontSize, 1e-9);
    EXPECT_EQ(texts[0]["color"], c.color);
    EXPECT_EQ(fillOf(dump(), "#452B39FF")["shape"], "circle") << "the pink hue behind it";
    EXPECT_EQ(frame("Ada"), (ui::Rect{0, 0, 40, 40}));
  }
}

TEST_F(CompanionViews, APhotoFillsTheCircleAndABrokenOneFallsBackToTheGlyph) {
  AgentIslandCompanion withPhoto = companionNamed("Ada");
  withPhoto.imageJpeg = base64Of(jpegBytes(16, 8));
  showMark(companionAvatar(withPhoto, 30), 30);
  const auto images = ui::testing::ofKind(dump(), "image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]["format"], "jpeg");
  EXPECT_EQ(images[0]["contentMode"], "fill");
  EXPECT_EQ(frameOf(images[0]), (ui::Rect{-15, 0, 60, 30})) << "filled, overflowing the circle that clips it";
  EXPECT_TRUE(ui::testing::ofKind(dump(), "text").empty());

  AgentIslandCompanion broken = withPhoto;
  broken.imageJpeg = base64Of("not a picture at all");
  showMark(companionAvatar(broken, 30), 30);
  EXPECT_TRUE(ui::testing::ofKind(dump(), "image").empty());
  EXPECT_EQ(ui::testing::textNode(dump(), "A")["text"], "A");
}

// ---- The status avatar's ring and badge at rest (marks not animating).

struct StatusAvatarCase {
  std::string name;
  std::string phase;
  bool attention;
  double size;
  double ringOpacity;
  double ringWidth;
  std::string badge;  // fill colour, empty: none
  double badgeSide;
  double badgeEdge;
};

class StatusAvatarAtRest : public CompanionViews, public ::testing::WithParamInterface<StatusAvatarCase> {};

TEST_P(StatusAvatarAtRest, RingAndBadgeFollowThePhase) {
  const StatusAvatarCase& c = GetParam();
  AgentIslandSession s = sessionIn(c.phase, c.attention);
  s.companion = companionNamed("Ada");
  show(companionStatusAvatar(s, *s.companion, c.size), {c.size, c.size});
  setAnimationsActive(false);
  advance(1);
  const base::Json ring = strokeOf(dump(), "#FF6600FF");
  EXPECT_NEAR(ring["opacity"].get<double>(), c.ringOpacity, 1e-9);
  EXPECT_EQ(ring["lineWidth"], c.ringWidth);
  EXPECT_EQ(ring["inside"], true);
  EXPECT_EQ(frameOf(ring), (ui::Rect{0, 0, c.size, c.size}));
  if (c.badge.empty()) {
    EXPECT_EQ(fillOf(dump(), "#00D9C5FF").size(), 0u);
    EXPECT_TRUE(strokeOf(dump(), "#000000FF").empty());
    return;
  }
  const base::Json badge = fillOf(dump(), c.badge);
  ASSERT_FALSE(badge.empty());
  EXPECT_NEAR(frameOf(badge).width, c.badgeSide, 1e-9);
  EXPECT_NEAR(frameOf(badge).x + c.badgeSide, c.size, 1e-9) << "at the bottom-trailing corner";
  EXPECT_NEAR(frameOf(badge).y + c.badgeSide, c.size, 1e-9);
  const base::Json edge = strokeOf(dump(), "#000000FF");
  EXPECT_EQ(edge["lineWidth"], c.badgeEdge);
  EXPECT_EQ(edge["inside"], true);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, StatusAvatarAtRest,
    ::testing::Values(
        StatusAvatarCase{"RunningAt28", "running", false, 28, 0.85, 2, "", 0, 0},
        StatusAvatarCase{"RunningAt20ThinnerRing", "running", false, 20, 0.85, 1.5, "", 0, 0},
        StatusAvatarCase{"UnknownPhaseRuns", "thinking", false, 28, 0.85, 2, "", 0, 0},
        StatusAvatarCase{"CompletedQuiet", "completed", false, 28, 0, 2, "", 0, 0},
        StatusAvatarCase{"CompletedUnreadAt28", "completed", true, 28, 0, 2, "#22C55EFF", 8.4, 1.5},
        StatusAvatarCase{"CompletedUnreadAt20", "completed", true, 20, 0, 1.5, "#22C55EFF", 6, 1.2},
        StatusAvatarCase{"NeedsInteraction", "needs-interaction", false, 28, 0, 2, "#00D9C5FF", 8.4, 1.5},
        StatusAvatarCase{"ErrorAt40BadgeCappedAt10", "error", false, 40, 0, 2, "#EF4444FF", 10, 1.5}),
    testkit::CaseName());

// ---- Breathing on the virtual clock.

class Breathing : public CompanionViews {
 protected:
  void showAvatar(const std::string& phase) {
    show(avatarIn(phase), {28, 28});
    setAnimationsActive(animationsActive);
  }
  void changePhase(const std::string& phase) {
    host().setRoot(avatarIn(phase));
    settle();
  }
  ui::View avatarIn(const std::string& phase) {
    AgentIslandSession s = sessionIn(phase);
    s.companion = companionNamed("Ada");
    return companionStatusAvatar(s, *s.companion, 28);
  }
  double ring() { return strokeOf(dump(), "#FF6600FF")["opacity"].get<double>(); }
  // The ring's opacity at each quarter of a breath, from now on.
  std::vector<double> quarters(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      advance(0.1875);
      out.push_back(ring());
    }
    return out;
  }
  // How many frames the host draws over `seconds`.
  int framesOver(double seconds) {
    int frames = 0;
    host().setOnFrame([&frames] { ++frames; });
    advance(seconds);
    host().setOnFrame({});
    return frames;
  }
  bool animationsActive = true;
};

TEST_F(Breathing, ARunningSessionsRingSwingsBetweenDimAndBrightEveryThreeQuartersOfASecond) {
  showAvatar("running");
  EXPECT_NEAR(ring(), 0.3, 1e-9) << "it sets out from dim";
  const std::vector<double> q = quarters(8);
  EXPECT_NEAR(q[1], 0.625, 0.01) << "half way up at 0.375 s";
  EXPECT_NEAR(q[3], 0.95, 0.01) << "bright at 0.75 s";
  EXPECT_NEAR(q[5], 0.625, 0.01) << "on its way back";
  EXPECT_NEAR(q[7], 0.3, 0.01) << "dim again at 1.5 s";
  EXPECT_TRUE(host().isAnimating());
}

TEST_F(Breathing, FinishingStopsTheBreathAndThenNothingWakes) {
  showAvatar("running");
  advance(0.3);
  changePhase("completed");
  advance(1);
  EXPECT_EQ(ring(), 0);
  EXPECT_FALSE(host().isAnimating());
  EXPECT_EQ(framesOver(5), 0);
}

TEST_F(Breathing, StillWhereMarksDoNotMove) {
  struct Case {
    const char* name;
    std::string phase;
    bool animationsActive;
    bool reduceMotion;
    double ring;
  };
  for (const Case& c : {Case{"mascots still", "running", false, false, 0.85},
                        Case{"reduce motion", "running", true, true, 0.85},
                        Case{"waiting for input", "needs-interaction", true, false, 0}}) {
    SCOPED_TRACE(c.name);
    show(avatarIn(c.phase), {28, 28});
    setReduceMotion(c.reduceMotion);
    setAnimationsActive(c.animationsActive);
    advance(1);
    EXPECT_NEAR(ring(), c.ring, 1e-9);
    EXPECT_FALSE(host().isAnimating());
    EXPECT_EQ(framesOver(3), 0);
    setReduceMotion(false);
  }
}

TEST_F(Breathing, TurningMascotAnimationsOnStartsTheBreathAndOffStopsIt) {
  animationsActive = false;
  showAvatar("running");
  advance(1);
  EXPECT_NEAR(ring(), 0.85, 1e-9);
  setAnimationsActive(true);
  const std::vector<double> q = quarters(4);
  EXPECT_NEAR(q[3], 0.95, 0.01);
  EXPECT_LT(q[0], q[3]);
  setAnimationsActive(false);
  advance(1);
  EXPECT_NEAR(ring(), 0.85, 1e-9);
  EXPECT_FALSE(host().isAnimating());
}

TEST_F(Breathing, ASessionThatStartsRunningAgainBreathesAgain) {
  showAvatar("needs-interaction");
  advance(1);
  EXPECT_EQ(ring(), 0);
  changePhase("running");
  const std::vector<double> q = quarters(4);
  EXPECT_NEAR(q[3], 0.95, 0.01);
  EXPECT_TRUE(host().isAnimating());
}

}  // namespace
}  // namespace notchbar::testing
