// The agents' marks: which vendor a session names, the store that parses each drawing once
// (and tries a failed one again), and the icon: its tint by state, its frame by vendor, and
// its breath while the session runs and marks may move.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/tests/marks_fixtures.h"
#include "apps/desktop/native/agent-island/views/marks/vendor_icon.h"
#include "apps/desktop/native/agent-island/views/marks/vendor_marks.h"
#include "testkit/case_name.h"
#include "ui/image.h"
#include "ui/render.h"

namespace notchbar::testing {
namespace {

using testkit::PrintTo;
using ui::testing::frameOf;
using ui::testing::ofKind;
using V = AgentIslandSessionVendor;

TEST(SessionVendor, CodexAnywhereInAnyCaseThenExactlyPiElseTheDefaultMark) {
  const std::vector<std::pair<std::string, V>> cases{
      {"codex", V::codex},       {"CODEX", V::codex},  {"openai-Codex-cli", V::codex}, {"mycodexagent", V::codex},
      {"pi", V::pi},             {"PI", V::pi},        {"Pi", V::pi},
      {"pi-agent", V::cc},       {"pilot", V::cc},     {" pi", V::cc},               {"claude-code", V::cc},
      {"", V::cc},               {"gemini", V::cc},    {"cod ex", V::cc},
  };
  for (const auto& [kind, vendor] : cases) {
    EXPECT_EQ(agentIslandSessionVendor(sessionIn("running", false, kind)), vendor) << '"' << kind << '"';
  }
}

TEST(VendorMarkStore, EachMarkIsParsedOnceAndAFailedOneIsTriedAgain) {
  int parses = 0;
  AgentIslandVendorMarkImageStore store([&parses](std::string_view svg) {
    ++parses;
    return AgentIslandVendorMarkImageStore::parseMark(svg);
  });
  const auto first = store.image(V::codex);
  const auto again = store.image(V::codex);
  ASSERT_TRUE(first && again);
  EXPECT_TRUE(first->isSameImage(*again));
  EXPECT_EQ(parses, 1);

  int broken = 0;
  AgentIslandVendorMarkImageStore failing(
      [&broken](std::string_view svg) {
        ++broken;
        return AgentIslandVendorMarkImageStore::parseMark(svg);
      },
      [](V) { return std::string_view("<svg not closed"); });
  EXPECT_FALSE(failing.image(V::pi));
  EXPECT_FALSE(failing.image(V::pi));
  EXPECT_EQ(broken, 2);
}

TEST(VendorMarkStore, EveryMarkIsA24PointDrawingInBlackOnly) {
  for (V vendor : {V::cc, V::codex, V::pi}) {
    const std::string_view svg = vendorMarkSVG(vendor);
    const auto image = AgentIslandVendorMarkImageStore::shared().image(vendor);
    ASSERT_TRUE(image) << svg;
    EXPECT_EQ(image->size(), (ui::Size{24, 24}));
    EXPECT_NE(svg.find(R"(viewBox="0 0 24 24")"), std::string_view::npos);
    // Black and nothing else, so the picture is only a shape to tint.
    for (std::string_view colour : {"#fff", "#FFF", "white", "rgb(", "fill=\"#1", "url("}) {
      EXPECT_EQ(svg.find(colour), std::string_view::npos) << colour;
    }
  }
}

// The cc mark's figure, as its drawing fills the 24-point grid: ink where the figure is, none in
// its gaps.
TEST(VendorMarkStore, TheDefaultMarkIsAFigureWithTwoEyeGapsAnArmAtEachSideAndFourLegs) {
  const std::string_view svg = vendorMarkSVG(V::cc);
  EXPECT_EQ(svg.find("<path"), svg.rfind("<path")) << "one path";
  EXPECT_NE(svg.find(R"(fill-rule="evenodd")"), std::string_view::npos);
  EXPECT_NE(svg.find(R"(clip-rule="evenodd")"), std::string_view::npos);
  const auto mark = AgentIslandVendorMarkImageStore::shared().image(V::cc);
  ASSERT_TRUE(mark);
  constexpr double kScale = 4;
  const ui::Bitmap drawn =
      ui::RenderTree::layout(ui::image(*mark, {.resizable = true, .contentMode = std::nullopt}).frame(24, 24), {24, 24}).rasterize(kScale);
  struct Spot {
    const char* where;
    double x, y;
    bool inked;
  };
  const std::vector<Spot> spots{
      {"head", 12, 5, true},          {"between the eyes", 12, 8.5, true}, {"left eye", 8, 8.5, false},
      {"right eye", 16, 8.5, false},  {"under the eyes", 8, 12, true},     {"left arm", 2, 11.5, true},
      {"right arm", 22, 11.5, true},  {"above the left arm", 2, 8, false}, {"below the right arm", 22, 15, false},
      {"first leg", 6, 18, true},     {"second leg", 10, 18, true},        {"third leg", 14, 18, true},
      {"fourth leg", 18, 18, true},   {"between the first two legs", 8, 18, false},
      {"between the middle legs", 12, 18, false},                           {"between the last two legs", 16, 18, false},
      {"above the head", 12, 2, false}, {"below the feet", 12, 22, false},
  };
  for (const Spot& s : spots) {
    const double alpha = drawn.at(static_cast<int>(s.x * kScale), static_cast<int>(s.y * kScale)).a;
    EXPECT_EQ(alpha > 0.5, s.inked) << s.where << " at (" << s.x << ", " << s.y << "): alpha " << alpha;
  }
}

// ---- The icon.

struct IconCase {
  std::string name;
  std::string kind;
  bool running;
  bool highlighted;
  double size;
  std::string tint;
  double markSide;
};

class VendorIconTint : public MarksHost, public ::testing::WithParamInterface<IconCase> {};

TEST_P(VendorIconTint, TintedByStateAndSizedByVendor) {
  const IconCase& c = GetParam();
  show(sessionVendorIcon(sessionIn(c.running ? "running" : "completed", c.highlighted, c.kind), c.running,
                         c.highlighted, c.size),
       {c.size, c.size});
  setAnimationsActive(false);
  advance(1);
  const auto images = ofKind(dump(), "image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]["tint"], c.tint);
  EXPECT_EQ(images[0]["format"], "svg");
  const ui::Rect mark = frameOf(images[0]);
  EXPECT_NEAR(mark.width, c.markSide, 1e-9);
  EXPECT_NEAR(mark.x, (c.size - c.markSide) / 2, 1e-9) << "centred";
  EXPECT_NEAR(mark.y, (c.size - c.markSide) / 2, 1e-9);
  EXPECT_EQ(frameOf(dump()), (ui::Rect{0, 0, c.size, c.size}));
  EXPECT_EQ(images[0]["opacity"], 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    States, VendorIconTint,
    ::testing::Values(IconCase{"RunningOrange", "claude-code", true, false, 20, "#FF6600FF", 13},
                      IconCase{"RunningWinsOverHighlight", "claude-code", true, true, 20, "#FF6600FF", 13},
                      IconCase{"FinishedUnreadGreen", "codex", false, true, 20, "#22C55EFF", 12},
                      IconCase{"FinishedQuietSoftWhite", "pi", false, false, 20, "#FFFFFF85", 12},
                      IconCase{"ClaudeMarkAt28", "claude-code", true, false, 28, "#FF6600FF", 18.2},
                      IconCase{"CodexMarkAt28", "codex", true, false, 28, "#FF6600FF", 16.8}),
    testkit::CaseName());

class VendorIconBreath : public MarksHost {
 protected:
  void showIcon(bool running) {
    show(iconFor(running), {20, 20});
    setAnimationsActive(animationsActive);
  }
  ui::View iconFor(bool running) { return sessionVendorIcon(sessionIn("running"), running, false); }
  // The mark's own opacity times the pulse its layer plays, as drawn now.
  double markOpacity() {
    const base::Json shown = dump();
    const auto layers = ofKind(shown, "layerAnimation");
    const double layer = layers.empty() ? 1.0 : layers.at(0).value("layerOpacity", 1.0);
    return ofKind(shown, "image").at(0)["opacity"].get<double>() * layer;
  }
  bool animationsActive = true;
};

TEST_F(VendorIconBreath, ARunningMarkPulsesBetweenDimAndFullOnlyWhileMascotsAnimate) {
  animationsActive = false;
  showIcon(true);
  advance(1);
  EXPECT_EQ(markOpacity(), 1.0) << "orange and still with mascot animations off";
  EXPECT_FALSE(host().isAnimating());

  setAnimationsActive(true);
  EXPECT_NEAR(markOpacity(), 0.3, 1e-9);
  advance(0.375);
  EXPECT_NEAR(markOpacity(), 0.65, 0.01);
  EXPECT_FALSE(host().isAnimating()) << "the mark's layer plays the pulse, not the host";
  advance(0.375);
  EXPECT_NEAR(markOpacity(), 1.0, 0.01);
  advance(0.75);
  EXPECT_NEAR(markOpacity(), 0.3, 0.01);

  setAnimationsActive(false);
  advance(1);
  EXPECT_EQ(markOpacity(), 1.0);
  EXPECT_FALSE(host().isAnimating());
}

// How a breath ends: from where the pulse stood, back to full opacity under the ordinary short
// ease played on the mark's layer, or at once where the person asked for less motion.
enum class BreathStop { mascotsStop, sessionStops, reduceMotion };

struct BreathEndCase {
  std::string name;
  BreathStop by;
  bool eases;
};

class VendorIconBreathEnds : public VendorIconBreath, public ::testing::WithParamInterface<BreathEndCase> {};

TEST_P(VendorIconBreathEnds, FromWhereThePulseStoodBackToFullOpacity) {
  const BreathEndCase& c = GetParam();
  showIcon(true);
  advance(0.375);
  const double stood = markOpacity();
  ASSERT_NEAR(stood, 0.65, 0.01) << "half way up";
  switch (c.by) {
    case BreathStop::mascotsStop: setAnimationsActive(false); break;
    case BreathStop::sessionStops:
      host().setRoot(iconFor(false));
      settle();
      break;
    case BreathStop::reduceMotion: setReduceMotion(true); break;
  }
  if (c.eases) {
    EXPECT_NEAR(markOpacity(), stood, 0.01) << "no jump when the breath ends";
    advance(0.175);
    EXPECT_NEAR(markOpacity(), (stood + 1) / 2, 0.01) << "half way back at half the ease";
    EXPECT_FALSE(host().isAnimating()) << "played on the mark's layer";
    advance(0.175);
  }
  EXPECT_EQ(markOpacity(), 1.0);
  advance(2);
  EXPECT_EQ(markOpacity(), 1.0) << "and there it stays";
  EXPECT_FALSE(host().isAnimating());
}

INSTANTIATE_TEST_SUITE_P(Stops, VendorIconBreathEnds,
                         ::testing::Values(BreathEndCase{"MascotsStopAnimating", BreathStop::mascotsStop, true},
                                           BreathEndCase{"SessionStopsRunning", BreathStop::sessionStops, true},
                                           BreathEndCase{"ReduceMotionTurnedOn", BreathStop::reduceMotion, false}),
                         testkit::CaseName());

TEST_F(VendorIconBreath, AStillMarkStartsBreathingWhenItsSessionStartsRunning) {
  showIcon(false);
  advance(1);
  EXPECT_EQ(markOpacity(), 1.0);
  EXPECT_FALSE(host().isAnimating());
  host().setRoot(iconFor(true));
  settle();
  advance(0.75);
  EXPECT_NEAR(markOpacity(), 1.0, 0.01);
  advance(0.75);
  EXPECT_NEAR(markOpacity(), 0.3, 0.01);
  host().setRoot(iconFor(false));
  settle();
  advance(1);
  EXPECT_EQ(markOpacity(), 1.0);
  EXPECT_FALSE(host().isAnimating());
}

TEST_F(VendorIconBreath, ReduceMotionKeepsARunningMarkStill) {
  showIcon(true);
  setReduceMotion(true);
  advance(1);
  EXPECT_EQ(markOpacity(), 1.0);
  EXPECT_FALSE(host().isAnimating());
}

}  // namespace
}  // namespace notchbar::testing
