// The harness bar's capsule lengths (shares, the 6-point minimum, gaps, nothing to draw), drawn
// whole from the first frame; the usage task row's dot, accessibility label, hover highlight and
// tap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/harness_bar.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"

namespace statusdock::panel {
namespace {

using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::labelled;
using ui::testing::ofKind;

struct SegmentCase {
  const char* name;
  std::vector<HarnessAmount> values;
  double width;
  std::vector<HarnessSegment> segments;
};

class HarnessSegments : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(HarnessSegments, ShareTheWidthBetweenTheGapsWithASixPointMinimum) {
  const std::vector<HarnessSegment> got = harnessSegments(GetParam().values, GetParam().width);
  ASSERT_EQ(got.size(), GetParam().segments.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].key, GetParam().segments[i].key) << i;
    EXPECT_NEAR(got[i].length, GetParam().segments[i].length, 0.005) << i;
  }
}

const SegmentCase kSegmentCases[] = {
    // 296 points between two gaps; raw 266.4, 26.64, 2.96: the pi part takes 3.04 from the others.
    {"small_share_raised_to_six", {{"codex", 90}, {"claude-code", 9}, {"pi", 1}}, 300,
     {{"codex", 263.6366}, {"claude-code", 26.3634}, {"pi", 6}}},
    {"two_small_shares", {{"codex", 1}, {"claude-code", 1}, {"pi", 98}}, 100,
     {{"codex", 6}, {"claude-code", 6}, {"pi", 84}}},
    {"zero_and_negative_amounts_are_left_out", {{"codex", 0}, {"claude-code", 3}, {"pi", -2}}, 120,
     {{"claude-code", 120}}},
    {"nothing_to_draw", {{"codex", 0}, {"claude-code", -1}, {"pi", 0}}, 120, {}},
    {"narrower_than_its_gaps", {{"codex", 5}, {"claude-code", 3}, {"pi", 1}}, 3,
     {{"codex", 6}, {"claude-code", 6}, {"pi", 6}}},
    {"even_split", {{"codex", 2}, {"claude-code", 2}}, 102, {{"codex", 50}, {"claude-code", 50}}},
};

INSTANTIATE_TEST_SUITE_P(Amounts, HarnessSegments, ::testing::ValuesIn(kSegmentCases), statusdock::testing::CaseName());

class HarnessBarDrawing : public testing::PanelHostTest {
 protected:
  ui::View bar(bool reduceMotion) {
    return harnessBar({{"codex", 3}, {"claude-code", 1}, {"pi", 0}})
        .frame(302, 4)
        .environment("reduceMotion", [reduceMotion](ui::Environment& e) { e.reduceMotion = reduceMotion; });
  }
  // The capsules' frames now, left to right.
  std::vector<ui::Rect> capsuleFrames() {
    std::vector<ui::Rect> out;
    for (const base::Json& n : shapesNamed(dump(), "capsule")) out.push_back(frameOf(n));
    return out;
  }
};

// codex takes 3/4 of the 300 points beside the gap and claude-code 1/4, from the first frame on,
// with or without Reduce Motion: the bar has no motion of its own, on appearing or when the
// panel opens again.
TEST_F(HarnessBarDrawing, DrawsItsCapsulesAtFullLengthFromTheFirstFrame) {
  for (const bool reduceMotion : {false, true}) {
    SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
    show(bar(reduceMotion), {302, 4});
    std::vector<ui::Rect> frames = capsuleFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_NEAR(frames[0].x, 0, 1e-6);
    EXPECT_NEAR(frames[0].width, 225, 1e-6);
    EXPECT_NEAR(frames[1].x - frames[0].maxX(), 2, 1e-6);
    EXPECT_NEAR(frames[1].width, 75, 1e-6);
    EXPECT_EQ(frames[0].height, 4);
    EXPECT_FALSE(host().isAnimating());
    advance(0.1);
    EXPECT_EQ(capsuleFrames().size(), 2u);
    EXPECT_NEAR(capsuleFrames()[0].width, 225, 1e-6);
    const auto capsules = shapesNamed(dump(), "capsule");
    EXPECT_EQ(capsules[0]["fill"], ui::toHex(color(Palette::codex).resolve(ui::Appearance::light)));
    EXPECT_EQ(capsules[1]["fill"], ui::toHex(color(Palette::claude).resolve(ui::Appearance::light)));
  }
}

MBTask task(bool running) {
  MBTask t;
  t.sessionId = "s1";
  t.title = "Fix the login";
  t.harness = "pi";
  t.value = 2.5;
  t.running = running;
  return t;
}

TEST(UsageTaskLabel, NamesTheRunningStateOnlyWhileTheTaskRuns) {
  EXPECT_EQ(usageTaskLabel(task(true), "Running", "$2.50"), "Fix the login, Running, $2.50");
  EXPECT_EQ(usageTaskLabel(task(false), "Running", "$2.50"), "Fix the login, $2.50");
}

class UsageTaskRowView : public testing::PanelHostTest {
 protected:
  void showRow(bool running, bool reduceMotion) {
    show(usageTaskRow(task(running), "Running", "$2.50", [this] { ++taps; })
             .environment("reduceMotion", [reduceMotion](ui::Environment& e) { e.reduceMotion = reduceMotion; }),
         {300, 40});
    settle();
  }
  int taps = 0;
};

// Running, the dot breathes; under Reduce Motion it stands still inside an 11-point ring of the
// harness colour at half opacity; a task that is not running has a plain dot.
TEST_F(UsageTaskRowView, TheDotBreathesWhileRunningAndWearsARingUnderReduceMotion) {
  const std::string half = ui::toHex(color(Palette::pi).opacity(0.5).resolve(ui::Appearance::light));
  struct Case {
    bool running, reduceMotion;
    bool breathing, ring;
  };
  for (const Case& c : {Case{true, false, true, false}, Case{true, true, false, true}, Case{false, false, false, false},
                        Case{false, true, false, false}}) {
    showRow(c.running, c.reduceMotion);
    EXPECT_EQ(!ofKind(dump(), "BreathingDot").empty(), c.breathing) << c.running << c.reduceMotion;
    const auto rings = findAll(dump(), [&](const base::Json& n) { return n.value("inside", false); });
    EXPECT_EQ(rings.size(), c.ring ? 1u : 0u) << c.running << c.reduceMotion;
    if (!rings.empty()) {
      EXPECT_EQ(rings[0]["stroke"], half);
      EXPECT_EQ(rings[0]["lineWidth"], 1.5);
      EXPECT_EQ(frameOf(rings[0]).width, 11);
    }
    const auto dots = findAll(dump(), [](const base::Json& n) { return n.value("shape", "") == "circle" && n.contains("fill"); });
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(frameOf(dots[0]).width, 6);
  }
}

TEST_F(UsageTaskRowView, ThePointerShowsAFadingHighlightAndATapRunsTheAction) {
  showRow(false, false);
  const std::string label = "Fix the login, $2.50";
  const ui::Rect row = frame(label);
  EXPECT_EQ(row.height, 26);
  const auto helped = findAll(labelled(dump(), label), [](const base::Json& n) { return n.contains("help"); });
  ASSERT_EQ(helped.size(), 1u);
  EXPECT_EQ(helped[0]["help"], "Fix the login");
  auto highlight = [&] { return shapesNamed(dump(), "roundedRectangle").at(0)["fill"].get<std::string>(); };
  const std::string ink5 = ui::toHex(color(Palette::ink5).resolve(ui::Appearance::light));
  EXPECT_EQ(highlight(), "#00000000");
  hover(label);
  settle();
  advance(0.1);
  EXPECT_NE(highlight(), ink5);  // on its way
  advance(0.2);
  EXPECT_EQ(highlight(), ink5);
  moveTo({299, 39});
  advance(0.3);
  EXPECT_EQ(highlight(), "#00000000");
  click(label);
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace statusdock::panel
