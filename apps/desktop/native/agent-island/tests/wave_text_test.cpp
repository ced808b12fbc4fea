// The running wave text on the virtual clock: the band's way across the text frame by frame,
// its start over when the text's width changes, the texts that show no band (empty, Reduce
// Motion, mascots stopped), the clicks it leaves to the text, and that only the band is placed
// again each frame, with nothing built.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/views/wave_text.h"
#include "testkit/case_name.h"
#include "ui/component.h"
#include "ui/observable.h"
#include "ui/tests/host_fixture.h"

namespace notchbar {
namespace {

using ui::testing::findAll;
using ui::testing::frameOf;

AgentIslandWaveText wave(std::string text, double bandWidth = kAgentIslandTextWaveBandWidth) {
  return {std::move(text), ui::Font::system(11, ui::FontWeight::semibold), ui::Color::rgb(1, 0.4, 0), 0.66,
          1, ui::TruncationMode::tail, 0, bandWidth};
}

// The band: the only gradient the view draws.
std::vector<base::Json> bands(const base::Json& dump) {
  return findAll(dump, [](const base::Json& n) {
    return n.value("kind", "") == "shape" && n.contains("fill") && n["fill"].is_object() &&
           n["fill"].contains("linearGradient");
  });
}

TEST(WaveBandPhase, CrossesFromMinusTheBandToPastTheTrailingEdgeEvery245Seconds) {
  struct Case {
    double elapsed;
    double phase;
  };
  // Band 40 over a text 200 wide: −40 to 240, eased in and out, then back.
  const ui::Animation curve = ui::Animation::easeInOut(2.45);
  const std::vector<Case> cases{
      {0, -40},
      {0.6125, -40 + curve.progress(0.6125) * 280},
      {1.225, 100},  // half way in time is half way in space: the curve is symmetric
      {1.8375, -40 + curve.progress(1.8375) * 280},
      {2.45, -40},  // the next crossing starts over
      {2.45 + 1.225, 100},
      {10 * 2.45 + 0.6125, -40 + curve.progress(0.6125) * 280},
  };
  for (const Case& c : cases) EXPECT_NEAR(waveBandPhase(c.elapsed, 200, 40), c.phase, 1e-9) << "at " << c.elapsed;
  // Eased: slow at both ends, fast in the middle.
  const double firstTenth = waveBandPhase(0.245, 200, 40) + 40;
  const double middleTenth = waveBandPhase(1.3475, 200, 40) - waveBandPhase(1.1025, 200, 40);
  EXPECT_LT(firstTenth * 3, middleTenth);
  EXPECT_NEAR(waveBandPhase(2.45 - 1e-9, 200, 40), 240, 1e-3);
}

class WaveText : public ui::testing::HostTest {
 protected:
  ui::Published<std::string> title{"Refactoring the parser", changed};
  // The room the text is offered.
  ui::Published<double> room{300, changed};
  ui::Signal<> changed;
  int outerBuilds = 0;
  int frames = 0;

  void showWave(ui::Environment environment = {}) {
    // The ancestors are a component of their own, so a rebuild of them would show in the count.
    show(ui::component("Ancestors",
                       [this](ui::Component& c) {
                         c.observe(title);
                         c.observe(room);
                         ++outerBuilds;
                         return ui::vStack({waveText(wave(title.get())).onTap([this] { ++taps; })},
                                           ui::HorizontalAlignment::leading())
                             .frame(room.get(), 20, ui::Alignment::leading())
                             .frame(300, 20, ui::Alignment::leading());
                       }),
         {300, 20});
    host().setEnvironment(environment);
    host().setOnFrame([this] { ++frames; });
    settle();
  }
  // The band's leading edge from the text's, and the text's width.
  double phase() {
    const auto found = bands(dump());
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? -999 : frameOf(found.front()).x - textFrame().x;
  }
  ui::Rect textFrame() { return frameOf(ui::testing::textNode(dump(), title.get())); }
  int taps = 0;
};

TEST_F(WaveText, SweepsFrameByFrameOnItsPeriodBuildingOnlyTheBand) {
  showWave();
  const double width = textFrame().width;
  ASSERT_GT(width, 100);
  EXPECT_DOUBLE_EQ(phase(), -72);
  const int builtBefore = outerBuilds;
  const int bodiesBefore = host().lastBuildStats().bodiesRun;  // the build that showed it
  const int framesBefore = frames;
  double last = phase();
  // One crossing, frame by frame: the band only moves on, never back, and ends past the text.
  for (int frame = 1; frame < 147; ++frame) {
    advance(1.0 / 60);
    const double now = phase();
    EXPECT_GE(now, last) << "frame " << frame;
    last = now;
  }
  EXPECT_GT(last, width + 71);
  // The host placed the band anew as it showed each frame, with no build at all, and woke once
  // per step of 0.06 s: 40 steps begin in those 146 sixtieths of a second.
  EXPECT_EQ(host().lastBuildStats().bodiesRun, bodiesBefore);
  EXPECT_EQ(outerBuilds, builtBefore);
  EXPECT_EQ(frames - framesBefore, 40);
  // Into the second crossing, just after a moment every frame rate in use draws (3.6 s):
  // where the curve puts the band then.
  advance(3.6 - 146.0 / 60 + 0.001);
  EXPECT_NEAR(phase(), waveBandPhase(3.6, width, 72), 0.3);
}

TEST_F(WaveText, StartsOverFromTheLeadingEdgeWhenTheTextsWidthChanges) {
  showWave();
  advance(1.0);
  ASSERT_GT(phase(), 0);
  title.set("Refactoring the parser and the printer");
  settle();
  EXPECT_DOUBLE_EQ(phase(), -72);
  advance(1.2 + 0.001);
  EXPECT_NEAR(phase(), waveBandPhase(1.2, textFrame().width, 72), 0.3);
}

// The same text offered other room: the sweep starts over when the width it is laid out at
// changes (cut short by a narrower island), not when only the room around it does.
struct RoomCase {
  std::string name;
  double room;
  bool startsOver;
};

class WaveTextRoom : public WaveText, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(WaveTextRoom, StartsOverOnlyWhenTheWidthItIsLaidOutAtChanges) {
  const RoomCase& c = GetParam();
  showWave();
  const double natural = textFrame().width;
  ASSERT_GT(natural, 110);
  ASSERT_LT(natural, 250);
  advance(1.0);
  const double before = phase();
  ASSERT_GT(before, 0);
  room.set(c.room);
  settle();
  EXPECT_NEAR(textFrame().width, std::min(natural, c.room), 0.5);
  if (c.startsOver) {
    EXPECT_DOUBLE_EQ(phase(), -72);
    advance(1.2 + 0.001);
    EXPECT_NEAR(phase(), waveBandPhase(1.2, textFrame().width, 72), 0.3);
  } else {
    EXPECT_NEAR(phase(), before, 0.3) << "the same sweep goes on";
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, WaveTextRoom,
                         ::testing::Values(RoomCase{"NarrowerThanTheTextCutsItShort", 100, true},
                                           RoomCase{"StillWiderThanTheText", 260, false}),
                         testkit::CaseName());

TEST_F(WaveText, AnEmptyTextShowsNoBandAndStartsNothing) {
  title.set("");
  showWave();
  EXPECT_TRUE(bands(dump()).empty());
  advance(1);
  const int before = frames;
  advance(5);
  EXPECT_EQ(frames, before);
  EXPECT_FALSE(host().isAnimating());
}

TEST_F(WaveText, StandsStillWithoutABandUnderReduceMotionOrWhileMascotsAreStopped) {
  ui::Environment reduced;
  reduced.reduceMotion = true;
  ui::Environment stopped;
  stopped.set(kAgentIslandMascotAnimationsActive, false);
  for (const ui::Environment& environment : {reduced, stopped}) {
    showWave(environment);
    EXPECT_TRUE(bands(dump()).empty());
    EXPECT_FALSE(ui::testing::textNode(dump(), title.get()).empty());
    advance(1);
    const int before = frames;
    advance(5);
    EXPECT_EQ(frames, before);
  }
}

TEST_F(WaveText, AClickOnTheBandGoesToTheTextBeneath) {
  showWave();
  advance(1.225);  // the band lies over the middle of the text
  const ui::Rect text = textFrame();
  const ui::Point middle{text.x + text.width / 2, text.y + text.height / 2};
  host().pointer({ui::PointerPhase::down, middle});
  host().pointer({ui::PointerPhase::up, middle});
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace notchbar
