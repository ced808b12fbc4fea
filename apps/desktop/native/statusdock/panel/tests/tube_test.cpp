// The level tube: its liquid height and surface outline, the opening wave, ripple and nudge at
// chosen moments, the timed steps on the virtual clock, and what the view draws.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/shapes.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/panel/tube_driver.h"
#include "apps/desktop/native/statusdock/panel/tube_motion.h"
#include "apps/desktop/native/statusdock/panel/tube_view.h"
#include "platform/virtual_clock.h"
#include "ui/tests/host_fixture.h"

namespace statusdock::panel {
namespace {

using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::ofKind;
constexpr double kPi = std::numbers::pi;

Date at(double seconds) { return platform::VirtualClock::kDefaultStart + platform::seconds(seconds); }

TEST(TubeLiquid, HeightFollowsTheFillWithAFloorOfThreePointsAndRoomForTheInset) {
  struct Case {
    std::optional<double> fill;
    double height, expected;
  };
  for (const Case& c : {Case{std::nullopt, 104, 0}, Case{0.0, 104, 0}, Case{-0.2, 104, 0}, Case{0.01, 104, 3},
                        Case{0.5, 104, 49}, Case{1.0, 104, 98}, Case{1.5, 104, 98}, Case{0.5, 82, 38},
                        Case{1.0, 7, 3}}) {
    EXPECT_DOUBLE_EQ(liquidHeight(c.fill, c.height), c.expected) << c.fill.value_or(-99) << " in " << c.height;
  }
}

TEST(TubeSurfacePath, EmptyForAnEmptyRectangleAndAlwaysTheSameElementsOtherwise) {
  EXPECT_TRUE(liquidSurfacePath({0, 0, 0, 30}, 0, 1, 0, 0).empty());
  EXPECT_TRUE(liquidSurfacePath({0, 0, 30, 0}, 0, 1, 0, 0).empty());
  for (const ui::Rect r : {ui::Rect{0, 0, 34, 98}, ui::Rect{3, 50, 10, 3}}) {
    const ui::Path path = liquidSurfacePath(r, 1.2, 1.5, 2, -1);
    const auto& e = path.elements();
    ASSERT_EQ(e.size(), 22u);  // bottom, two rounded corners, 15 interior points, close
    EXPECT_EQ(e.front().kind, ui::Path::Element::Kind::move);
    EXPECT_EQ(e.front().p1, (ui::Point{r.minX(), r.maxY()}));
    EXPECT_EQ(e[2].kind, ui::Path::Element::Kind::cubic);
    EXPECT_EQ(e[19].kind, ui::Path::Element::Kind::cubic);
    EXPECT_EQ(e.back().kind, ui::Path::Element::Kind::close);
  }
}

TEST(TubeSurfacePath, TheWaveIsLimitedToAQuarterOfTheLiquidAndTheLeanRaisesOneEnd) {
  // Amplitude far above a quarter of 20: the top line stays within 2 × 5 points of the top.
  const ui::Rect r{0, 100, 30, 20};
  const ui::Path wavy = liquidSurfacePath(r, 0.7, 100, 0, 0).flattened();
  for (const auto& e : wavy.elements()) {
    if (e.kind == ui::Path::Element::Kind::close || e.p1.y == r.maxY()) continue;
    EXPECT_GE(e.p1.y, r.minY() - 1e-9);
    EXPECT_LE(e.p1.y, r.minY() + 10 + 1e-9);
  }
  // Without a wave, a positive tilt lifts the left end and lowers the right by as much.
  const ui::Path leaning = liquidSurfacePath(r, 0, 0, 3, 0);
  const auto& flat = leaning.elements();
  EXPECT_NEAR(flat[1].p1.y, r.minY() - 3 + 4, 1e-9);   // left end 3 up, then its 4-point corner
  EXPECT_NEAR(flat[19].p3.y, r.minY() + 3 + 4, 1e-9);  // right end 3 down
}

TEST(TubeShapes, HatchLinesStartEverySevenPointsFromMinusTheHeightAcrossTheWidth) {
  const ui::Path path = hatchPath({5, 10, 20, 100});
  const auto& e = path.elements();
  ASSERT_EQ(e.size(), 36u);  // 18 lines: starts -100, -93, ... 19 from the leading edge
  EXPECT_EQ(e[0].p1, (ui::Point{5 - 100, 110}));
  EXPECT_EQ(e[1].p1, (ui::Point{5, 10}));
  EXPECT_EQ(e[2].p1, (ui::Point{5 - 93, 110}));
  EXPECT_EQ(e[34].p1, (ui::Point{5 + 19, 110}));
}

TEST(TubeShapes, BrandPromptRunsThroughItsSevenPointsAndCloses) {
  const ui::Path path = brandPromptPath({10, 20, 7, 11});
  const auto& e = path.elements();
  ASSERT_EQ(e.size(), 8u);
  EXPECT_EQ(e[0].p1, (ui::Point{10, 20}));
  EXPECT_NEAR(e[1].p1.x, 17, 1e-12);
  EXPECT_NEAR(e[1].p1.y, 20 + 0.4354 * 11, 1e-12);
  EXPECT_NEAR(e[5].p1.x, 10 + 0.352 * 7, 1e-12);
  EXPECT_NEAR(e[6].p1.y, 20 + 0.3442 * 11, 1e-12);
  EXPECT_EQ(e[7].kind, ui::Path::Element::Kind::close);
}

TEST(SloshProfileRandom, StaysInItsRangesWithADirectionOfPlusOrMinusOne) {
  Dice dice(42);
  bool sawUp = false, sawDown = false;
  for (int i = 0; i < 2000; ++i) {
    const SloshProfile p = SloshProfile::random(dice);
    ASSERT_TRUE(p.direction == 1 || p.direction == -1);
    (p.direction > 0 ? sawUp : sawDown) = true;
    EXPECT_TRUE(p.strength >= 0.80 && p.strength <= 1.15);
    EXPECT_TRUE(p.period >= 0.82 && p.period <= 1.12);
    EXPECT_TRUE(p.decay >= 1.0 && p.decay <= 1.5);
    EXPECT_TRUE(p.secondRatio >= 0.18 && p.secondRatio <= 0.40);
    EXPECT_TRUE(p.secondPeriodRatio >= 0.40 && p.secondPeriodRatio <= 0.55);
    EXPECT_TRUE(p.arrivalShift >= -0.06 && p.arrivalShift <= 0.08);
  }
  EXPECT_TRUE(sawUp && sawDown);
}

// A tube opened at 0 with a known profile.
TubeMotion opened() {
  TubeMotion m;
  m.openedAt = at(0);
  m.slosh = SloshProfile{-1, 1.0, 1.0, 1.2, 0.3, 0.5, 0.0};
  return m;
}

TEST(TubeMotionAtChosenTimes, PouringRocksTheSurfaceWithAtLeastASmallRipple) {
  const TubeMotion m = opened();
  // A quarter of the 0.34 s rock, a little after the start: direction × e × sin(π/2).
  const double t = 0.085;
  const double e = (0.5 * 0.8 + 0.5) * 1.1 * std::sin(kPi * t / 0.5);
  const SurfaceState s = m.surfaceState(at(t), 0.8, 0);
  EXPECT_NEAR(s.tilt, -e, 1e-9);
  EXPECT_EQ(s.second, 0);
  EXPECT_DOUBLE_EQ(s.ripple, 0.3);
  // The tube at index 5 has not started pouring 0.3 s in, and its wave is 6.5 rad ahead.
  EXPECT_NEAR(m.surfaceState(at(0.29), 0.8, 5).tilt, 0, 1e-12);
  EXPECT_NEAR(surfacePhase(at(3), 5) - surfacePhase(at(3), 0), 6.5, 1e-6);
}

TEST(TubeMotionAtChosenTimes, SettlingDecaysTheRockAndTheSecondModeBackToTheRipple) {
  TubeMotion m = opened();
  const double a = 0.5;
  // Settling starts level: both modes cross zero at u = 0.
  const SurfaceState start = m.surfaceState(at(a), 1.0, 0);
  EXPECT_NEAR(start.tilt, 0, 1e-9);
  EXPECT_NEAR(start.second, 0, 1e-9);
  EXPECT_NEAR(start.ripple, 0.3, 1e-9);
  // A quarter period in: 5 × A × direction × strength × e^(-u/decay).
  const SurfaceState quarter = m.surfaceState(at(a + 0.25), 1.0, 0);
  EXPECT_NEAR(quarter.tilt, -5 * std::exp(-0.25 / 1.2), 1e-9);
  // Low fills still slosh a little: A never below 0.04.
  EXPECT_NEAR(m.surfaceState(at(a + 0.25), 0.0, 0).tilt, -5 * 0.04 * std::exp(-0.25 / 1.2), 1e-9);
  // Long after, only the ripple goal's level is left.
  m.rippleGoal = 1.5;
  const SurfaceState late = m.surfaceState(at(30), 1.0, 0);
  EXPECT_NEAR(late.tilt, 0, 1e-6);
  EXPECT_NEAR(late.second, 0, 1e-6);
  EXPECT_NEAR(late.ripple, 1.5, 1e-9);
}

TEST(TubeMotionAtChosenTimes, RippleEasesUpInPointEightSecondsAndDownInOnePointFour) {
  TubeMotion m;
  m.rippleChangedAt = at(0);
  m.rippleGoal = 1.5;
  EXPECT_DOUBLE_EQ(m.rippleLevel(at(0)), 0);
  EXPECT_NEAR(m.rippleLevel(at(0.4)), 0.75, 1e-12);
  EXPECT_DOUBLE_EQ(m.rippleLevel(at(0.8)), 1.5);
  EXPECT_DOUBLE_EQ(m.rippleLevel(at(5)), 1.5);
  m.rippleFrom = 1.5;
  m.rippleGoal = 0;
  EXPECT_NEAR(m.rippleLevel(at(0.7)), 0.75, 1e-12);
  EXPECT_NEAR(m.rippleLevel(at(1.4)), 0, 1e-12);
  // Without an opening the ripple is the whole state.
  const SurfaceState s = m.surfaceState(at(0.7), 0.5, 0);
  EXPECT_NEAR(s.ripple, 0.75, 1e-12);
  EXPECT_EQ(s.tilt, 0);
}

TEST(TubeMotionAtChosenTimes, ANudgeRocksForTwoPointTwoSecondsInItsDirection) {
  TubeMotion m;
  m.nudgedAt = at(1);
  m.nudgeDirection = -1;
  const double k = 0.65 * 0.5 + 0.35;
  EXPECT_NEAR(m.surfaceState(at(1.18), 0.5, 0).tilt, -1.7 * k * std::exp(-0.36), 1e-9);
  EXPECT_EQ(m.surfaceState(at(0.9), 0.5, 0).tilt, 0);   // not yet
  EXPECT_EQ(m.surfaceState(at(3.2), 0.5, 0).tilt, 0);   // over
  EXPECT_NE(m.surfaceState(at(3.1), 0.5, 0).tilt, 0);
}

// The timed steps, on the virtual clock, with every change they announce.
class TubeSteps : public ::testing::Test {
 protected:
  std::shared_ptr<TubeDriver> driver(TubeDriver::Inputs inputs) {
    auto d = std::make_shared<TubeDriver>(Dice(3), [this](const ui::Transaction& t) { changes.push_back(t); });
    d->setInputs(inputs);
    return d;
  }
  void advance(double s) { ASSERT_TRUE(clock.advance(platform::seconds(s))); }

  platform::VirtualClock clock;
  std::vector<ui::Transaction> changes;
};

TEST_F(TubeSteps, ReplayCollapsesAtOnceThenPoursWithTheStaggeredLiquidAnimation) {
  auto d = driver({.index = 2, .hasFill = true});
  const SloshProfile first = d->motion().slosh;
  d->replay();
  EXPECT_FALSE(d->motion().shown);
  EXPECT_EQ(d->motion().openedAt, at(0));
  EXPECT_NE(d->motion().slosh, first);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_TRUE(changes[0].disablesAnimations);
  advance(0);
  EXPECT_TRUE(d->motion().shown);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].animation, Motion::liquid.delay(0.12));
  advance(5.2 + 0.12 - 0.01);
  EXPECT_TRUE(d->motion().openedAt);
  advance(0.02);
  EXPECT_FALSE(d->motion().openedAt);
}

TEST_F(TubeSteps, ASecondReplayOutlivesTheFirstOpeningsEndStep) {
  auto d = driver({.index = 0, .hasFill = true});
  d->replay();
  advance(1);
  d->replay();
  advance(4.5);  // the first opening's end (5.2 s) has passed
  EXPECT_EQ(d->motion().openedAt, at(1));
  advance(0.75);
  EXPECT_FALSE(d->motion().openedAt);
}

TEST_F(TubeSteps, AnActiveSourceStartsRipplingOnlyWhenTheOpeningEnds) {
  auto d = driver({.index = 0, .hasFill = true, .active = true});
  d->replay();
  d->updateRipple();
  EXPECT_EQ(d->motion().rippleGoal, 0);  // held while the wave runs
  advance(5.25);
  EXPECT_EQ(d->motion().rippleGoal, TubeMotion::kActiveRipple);
  EXPECT_TRUE(d->motion().rippleEasing);
  EXPECT_NEAR(platform::toSeconds(d->motion().rippleChangedAt - at(5.2)), 0, 1e-6);
  advance(0.8 + 0.1);
  EXPECT_FALSE(d->motion().rippleEasing);
  // Going inactive mid-ease continues from the level reached.
  d->setInputs({.index = 0, .hasFill = true, .active = false});
  d->updateRipple();
  EXPECT_NEAR(d->motion().rippleFrom, 1.5, 1e-12);
  EXPECT_EQ(d->motion().rippleGoal, 0);
  advance(1.4 + 0.05);
  EXPECT_TRUE(d->motion().rippleEasing);
  advance(0.1);
  EXPECT_FALSE(d->motion().rippleEasing);
}

TEST_F(TubeSteps, NudgesAreNotRestartedWithinAThirdOfASecondAndEachClearsOnlyItself) {
  auto d = driver({.index = 0, .hasFill = true});
  d->nudge();
  EXPECT_EQ(d->motion().nudgedAt, at(0));
  advance(0.2);
  d->nudge();
  EXPECT_EQ(d->motion().nudgedAt, at(0));
  advance(0.3);
  d->nudge();
  EXPECT_EQ(d->motion().nudgedAt, at(0.5));
  advance(2.25 - 0.5 + 0.01);  // the first nudge's end step finds a newer one
  EXPECT_EQ(d->motion().nudgedAt, at(0.5));
  advance(0.5);
  EXPECT_FALSE(d->motion().nudgedAt);
  // Without a fill there is no surface to rock.
  auto empty = driver({.index = 0, .hasFill = false});
  empty->nudge();
  EXPECT_FALSE(empty->motion().nudgedAt);
}

TEST_F(TubeSteps, ReduceMotionShowsTheLiquidAtOnceWithoutOpeningRippleOrNudge) {
  auto d = driver({.index = 3, .hasFill = true, .active = true, .reduceMotion = true});
  d->replay();
  d->updateRipple();
  d->nudge();
  EXPECT_TRUE(d->motion().shown);
  EXPECT_FALSE(d->motion().openedAt);
  EXPECT_EQ(d->motion().rippleGoal, 0);
  EXPECT_FALSE(d->motion().nudgedAt);
  EXPECT_FALSE(d->motion().moving(false));
}

// The view, on the virtual clock.
class TubeViewTest : public ui::testing::HostTest {
 protected:
  static std::vector<base::Json> shapes(const base::Json& root, const std::string& name) {
    return findAll(root, [&](const base::Json& n) { return n.value("shape", "") == name; });
  }
  // The vertical scale of the liquid: collapsed while hidden, 1 once shown.
  double liquidScale() const {
    const auto scales = ofKind(dump(), "scale");
    return scales.empty() ? -1 : scales.front()["scale"][1].get<double>();
  }
  // Whether the surface follows the clock frame by frame.
  bool surfaceRuns() const { return !ofKind(dump(), "timeline").empty(); }
};

TEST_F(TubeViewTest, WithoutAFillOnlyTheDashedOutlineIsDrawn) {
  show(tubeView({.fill = std::nullopt, .level = "warn", .reserve = true, .hovered = true}), {60, 120});
  settle();
  const base::Json d = dump();
  const auto all = ofKind(d, "shape");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]["dash"], base::Json::parse("[4.0, 3.0]"));
  EXPECT_EQ(all[0]["lineWidth"], 1.5);
  EXPECT_EQ(frameOf(all[0]).width, 40);
  EXPECT_EQ(frameOf(all[0]).height, 104);
}

TEST_F(TubeViewTest, TheLevelColoursTheLiquidAndWarningsGlowUnderTheTube) {
  struct Case {
    const char* level;
    std::optional<ui::Color> liquid;
    bool glow;
  };
  for (const Case& c : {Case{"warn", color(Palette::warn), true}, Case{"error", color(Palette::error), true},
                        Case{"ok", color(Palette::liquid), false}, Case{"", color(Palette::liquid), false}}) {
    show(tubeView({.fill = 0.5, .level = c.level}), {60, 120});
    settle();
    const auto surface = shapes(dump(), "liquidSurface");
    ASSERT_EQ(surface.size(), 1u) << c.level;
    EXPECT_EQ(surface[0]["fill"], ui::toHex(c.liquid->resolve(ui::Appearance::light))) << c.level;
    EXPECT_EQ(frameOf(surface[0]).height, 49) << c.level;
    EXPECT_EQ(shapes(dump(), "ellipse").size(), c.glow ? 1u : 0u) << c.level;
  }
}

TEST_F(TubeViewTest, ReserveHatchingAndTheEmphasizedBorder) {
  show(tubeView({.fill = 0, .reserve = true, .emphasized = true}), {60, 120});
  settle();
  EXPECT_EQ(shapes(dump(), "hatch").size(), 1u);
  const auto surface = shapes(dump(), "liquidSurface");
  ASSERT_EQ(surface.size(), 1u);
  EXPECT_EQ(frameOf(surface[0]).height, 0);
  const auto borders = findAll(dump(), [](const base::Json& n) { return n.value("inside", false); });
  ASSERT_EQ(borders.size(), 1u);
  EXPECT_EQ(borders[0]["lineWidth"], 1);
  EXPECT_EQ(borders[0]["stroke"], ui::toHex(color(Palette::ink2).resolve(ui::Appearance::light)));
}

TEST_F(TubeViewTest, AppearingPoursTheLiquidInAfterTheTubesStaggerAndANewTokenPoursAgain) {
  show(tubeView({.fill = 0.8, .index = 5, .fillToken = 1}), {60, 120});
  settle();
  EXPECT_LT(liquidScale(), 0.01);
  advance(0.29);
  EXPECT_LT(liquidScale(), 0.01);  // index 5 waits 0.3 s
  advance(0.31);
  EXPECT_GT(liquidScale(), 0.5);
  advance(1);
  EXPECT_DOUBLE_EQ(liquidScale(), 1);
  EXPECT_TRUE(surfaceRuns());  // the wave still moves
  advance(4);
  EXPECT_FALSE(surfaceRuns());  // idle tubes cost no frames
  host().setRoot(tubeView({.fill = 0.8, .index = 5, .fillToken = 2}));
  settle();
  EXPECT_LT(liquidScale(), 0.01);
}

TEST_F(TubeViewTest, UnderReduceMotionTheLiquidIsThereAtOnceAndNothingMoves) {
  show(tubeView({.fill = 0.8, .active = true}).environment("reduceMotion",
                                                           [](ui::Environment& e) { e.reduceMotion = true; }),
       {60, 120});
  settle();
  EXPECT_DOUBLE_EQ(liquidScale(), 1);
  EXPECT_FALSE(surfaceRuns());
}

// The drawn liquid of a tube whose level is "warn", read back pixel by pixel: the share of each
// pixel that the orange liquid covers, measured on the blue channel between the well's colour
// and the liquid's, gives the top of the liquid in a column to a fraction of a point.
class DrawnLiquid {
 public:
  DrawnLiquid(const ui::ViewHost& host, ui::Size size)
      : width_(static_cast<int>(size.width * kScale)),
        pixels_(testing::drawnPixels(size, kScale, [&host](cairo_t* cr) { host.draw(cr, kScale); })) {}

  // The top of the liquid in the pixel column under x, between `from` (well) and `to` (liquid).
  double topAt(double x, double from, double to) const {
    const int column = static_cast<int>(x * kScale);
    const int first = static_cast<int>(std::lround(from * kScale)), last = static_cast<int>(std::lround(to * kScale));
    const double well = blue(column, first);
    double covered = 0;
    for (int row = first; row < last; ++row) {
      covered += std::clamp((well - blue(column, row)) / (well - kLiquidBlue), 0.0, 1.0);
    }
    return (last - covered) / kScale;
  }
  // The centre of the pixel column under x.
  static double columnCentre(double x) { return (std::floor(x * kScale) + 0.5) / kScale; }

 private:
  static constexpr double kScale = 4;
  static constexpr double kLiquidBlue = 0x15;  // Palette.warn is #F3A115

  double blue(int column, int row) const {
    return pixels_[static_cast<std::size_t>(row * width_ + column)] & 0xFF;
  }

  int width_;
  std::vector<std::uint32_t> pixels_;
};

// The liquid's top line at u points from its left edge, for a ripple of amplitude `ripple` at
// `t` seconds on the test clock: a wave of 1.35 widths with its 1.7× overtone, travelling with a
// period of 3.6 s counted from 1 January 2001 (a whole number of periods before the clock's
// start), neighbouring tubes 1.3 rad apart.
double expectedTop(const ui::Rect& liquid, double u, double ripple, double t, int index) {
  const double phase = index * 1.3 + 2 * kPi * t / 3.6;
  const double k = 2 * kPi / (1.35 * liquid.width);
  const double wave = 0.65 * std::sin(k * u + phase) + 0.35 * std::sin(1.7 * k * u - 1.3 * phase);
  return liquid.y + (wave + 1) * std::min(ripple, 0.25 * liquid.height);
}

TEST_F(TubeViewTest, TheDrawnLiquidRipplesAtChosenTimesOnceTheOpeningIsOver) {
  const ui::Size size{60, 120};
  Tube tube{.fill = 0.5, .level = "warn", .active = true, .index = 2, .fillToken = 1};
  show(tubeView(tube), size);
  settle();
  // The opening ends 5.2 s after the tube's 0.12 s stagger; only then does the ripple rise
  // toward 1.5 over 0.8 s; going inactive lets it fall back to a flat top over 1.4 s.
  // The moments are whole frames of the surface's 30 Hz clock.
  const auto eased = [](double p) { return p * p * (3 - 2 * p); };
  struct Moment {
    double t;
    bool active;
    double ripple;
  };
  double now = 0;
  for (const Moment& m : {Moment{5.3, true, 0}, Moment{5.7, true, 1.5 * eased((5.7 - 5.32) / 0.8)},
                          Moment{6.6, true, 1.5}, Moment{8.0, true, 1.5}, Moment{8.7, false, 0.75},
                          Moment{9.5, false, 0}}) {
    if (m.active != tube.active) {
      tube.active = m.active;
      host().setRoot(tubeView(tube));
      settle();
    }
    advance(m.t - now);
    now = m.t;
    const auto surfaces = shapes(dump(), "liquidSurface");
    ASSERT_EQ(surfaces.size(), 1u);
    const ui::Rect liquid = frameOf(surfaces[0]);
    EXPECT_EQ(liquid.height, 49) << m.t;
    EXPECT_EQ(liquid.maxY(), (size.height + 104) / 2 - 3) << m.t;
    const DrawnLiquid drawn(host(), size);
    for (double u = 5; u <= liquid.width - 5; u += 2) {
      const double x = DrawnLiquid::columnCentre(liquid.x + u);
      const double top = drawn.topAt(x, liquid.y - 3, liquid.y + 6);
      EXPECT_NEAR(top, expectedTop(liquid, x - liquid.x, m.ripple, m.t, tube.index), 0.3) << "t " << m.t << " u " << u;
    }
  }
}

}  // namespace
}  // namespace statusdock::panel
