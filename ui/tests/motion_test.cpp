// Curves and springs against their closed forms, and the view host moving between trees on the
// virtual clock: transactions, transitions, matched geometry, interrupted springs.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ui/animation.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"
#include "ui/text_view.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/transition.h"

namespace ui {
namespace {

using testing::HostTest;
using testing::labelled;

TEST(Spring, CriticallyDampedFollowsItsClosedForm) {
  const Animation a = Animation::spring(0.5, 1.0);
  const double w = 2 * std::numbers::pi / 0.5;
  for (double t : {0.0, 0.05, 0.1, 0.2, 0.4, 0.8}) {
    EXPECT_NEAR(a.progress(t), 1 - std::exp(-w * t) * (1 + w * t), 1e-12) << "t=" << t;
  }
}

TEST(Spring, UnderdampedOvershootsAndSolvesItsEquationOfMotion) {
  const Animation a = Animation::spring(0.4, 0.5);
  const double w = 2 * std::numbers::pi / 0.4, z = 0.5;
  double peak = 0;
  // x'' + 2ζω x' + ω² x = 0, checked by finite differences along the way.
  const double h = 1e-4;
  for (double t = 0.01; t < 1.0; t += 0.01) {
    const double x0 = a.springDisplacement(1, 2, t - h), x1 = a.springDisplacement(1, 2, t),
                 x2 = a.springDisplacement(1, 2, t + h);
    const double v = (x2 - x0) / (2 * h), acc = (x2 - 2 * x1 + x0) / (h * h);
    EXPECT_NEAR(acc + 2 * z * w * v + w * w * x1, 0, 1e-3 * w * w) << "t=" << t;
    EXPECT_NEAR(a.springVelocity(1, 2, t), v, 1e-4 * w) << "t=" << t;
    peak = std::max(peak, a.progress(t));
  }
  EXPECT_NEAR(a.springDisplacement(1, 2, 0), 1, 1e-12);
  EXPECT_NEAR(a.springVelocity(1, 2, 0), 2, 1e-9);
  // The first overshoot of a damped oscillator: exp(-ζπ/√(1-ζ²)).
  EXPECT_NEAR(peak - 1, std::exp(-z * std::numbers::pi / std::sqrt(1 - z * z)), 2e-3);
}

TEST(Spring, OverdampedCreepsWithoutOvershootAndSettles) {
  const Animation a = Animation::spring(0.3, 1.5);
  double last = 0;
  for (double t = 0.01; t < 2; t += 0.01) {
    const double p = a.progress(t);
    EXPECT_GE(p, last - 1e-12);
    EXPECT_LE(p, 1 + 1e-12);
    last = p;
  }
  EXPECT_FALSE(a.isFinished(0.1));
  EXPECT_TRUE(a.isFinished(3));
}

TEST(TimingCurve, StandardCurvesAndCustomControlPointsMeetTheirBezier) {
  EXPECT_NEAR(Animation::linear(2).progress(0.5), 0.25, 1e-9);
  EXPECT_NEAR(Animation::easeInOut(1).progress(0.5), 0.5, 1e-6);
  EXPECT_LT(Animation::easeIn(1).progress(0.25), 0.25);
  EXPECT_GT(Animation::easeOut(1).progress(0.25), 0.25);
  // A point of the cubic at parameter s lies on the curve the animation samples.
  const CubicCurve c{0.22, 1.0, 0.36, 1.0};
  for (double s : {0.1, 0.3, 0.6, 0.9}) {
    const double u = 1 - s;
    const double x = 3 * u * u * s * c.x1 + 3 * u * s * s * c.x2 + s * s * s;
    const double y = 3 * u * u * s * c.y1 + 3 * u * s * s * c.y2 + s * s * s;
    EXPECT_NEAR(Animation::timingCurve(0.22, 1.0, 0.36, 1.0, 0.5).progress(0.5 * x), y, 1e-7) << "s=" << s;
  }
  EXPECT_EQ(Animation::easeOut(0.2).progress(0.2), 1);
  EXPECT_TRUE(Animation::easeOut(0.2).isFinished(0.2));
}

TEST(TimingCurve, DelaysAndRepetitionsShiftAndFoldTime) {
  const Animation delayed = Animation::linear(1).delay(0.5);
  EXPECT_EQ(delayed.progress(0.4), 0);
  EXPECT_NEAR(delayed.progress(1.0), 0.5, 1e-9);
  const Animation pulse = Animation::linear(1).repeatForever(true);
  EXPECT_NEAR(pulse.progress(0.25), 0.25, 1e-9);
  EXPECT_NEAR(pulse.progress(1.25), 0.75, 1e-9) << "the second run goes back";
  EXPECT_NEAR(pulse.progress(2.25), 0.25, 1e-9);
  EXPECT_FALSE(pulse.isFinished(1000));
  const Animation loop = Animation::linear(1).repeatForever(false);
  EXPECT_NEAR(loop.progress(1.25), 0.25, 1e-9);
  const Animation twice = Animation::linear(1).repeatCount(2, false);
  EXPECT_FALSE(twice.isFinished(1.5));
  EXPECT_TRUE(twice.isFinished(2));
}

// A square whose place is state; `how` is the transaction its moves are made with.
class MotionTest : public HostTest {
 protected:
  std::optional<State<double>> x;
  std::optional<State<bool>> shown;

  View square() { return fill(Shape::rectangle(), Color::hex(0x0a84ff)).frame(20, 20); }
  View mover(std::function<View(View, double)> wrap = [](View v, double) { return v; }) {
    return component("Mover", [this, wrap](Component& c) {
      x = c.state("x", 0.0);
      return wrap(square().accessibilityLabel("square").offset(**x, 0), **x).frame(200, 100, Alignment::topLeading());
    });
  }
};

struct TransactionCase {
  std::string name;
  std::optional<Animation> setWith;                    // the state change's own animation
  std::function<View(View, double)> wrap;              // rules of the tree around it
  bool animates;
};

class Transactions : public MotionTest, public ::testing::WithParamInterface<TransactionCase> {};

TEST_P(Transactions, MoveHalfwayOrLandAtOnce) {
  const TransactionCase& c = GetParam();
  show(mover(c.wrap));
  if (c.setWith) x->set(100, *c.setWith);
  else x->set(100);
  settle();
  advance(0.5);
  const double at = frame("square").x;
  if (c.animates) {
    EXPECT_GT(at, 5);
    EXPECT_LT(at, 95);
  } else {
    EXPECT_EQ(at, 100);
  }
  advance(1);
  EXPECT_EQ(frame("square").x, 100);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Transactions,
    ::testing::Values(
        TransactionCase{"animated", Animation::linear(1), [](View v, double) { return v; }, true},
        TransactionCase{"plain", std::nullopt, [](View v, double) { return v; }, false},
        TransactionCase{"disabledByARule", Animation::linear(1),
                        [](View v, double) {
                          return v.transaction([](Transaction& tr) { tr.animation.reset(); });
                        },
                        false},
        TransactionCase{"forcedByARule", std::nullopt,
                        [](View v, double) {
                          return v.transaction([](Transaction& tr) { tr.animation = Animation::linear(1); });
                        },
                        true},
        TransactionCase{"keyedOnTheValueThatChanged", std::nullopt,
                        [](View v, double value) { return v.animation(Animation::linear(1), value); }, true},
        TransactionCase{"keyedOnAValueThatStayed", std::nullopt,
                        [](View v, double) { return v.animation(Animation::linear(1), "same"); }, false}),
    [](const auto& p) { return p.param.name; });

// Each of a view's animated values on its own: a change of any one, made with an animation,
// moves the view, and a rebuild that changes none of them leaves nothing moving. The host tells
// unchanged views apart without listing their values, so a value it forgot to compare would
// land at once instead of moving.
struct ChannelCase {
  std::string name;
  std::function<View(bool)> build;
  bool moves;
};

class Channels : public HostTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(Channels, AnyOneValueThatChangesMovesAndNoneThatStaysDoes) {
  const ChannelCase& c = GetParam();
  std::optional<State<bool>> on;
  show(component("One", [&](Component& comp) {
    on = comp.state("on", false);
    return c.build(**on).frame(200, 200, Alignment::topLeading());
  }));
  on->set(true, Animation::linear(1));
  settle();
  EXPECT_EQ(host().isAnimating(), c.moves);
  advance(1.5);
  EXPECT_FALSE(host().isAnimating());
}

View dot(Color color = Color::rgb(0, 0, 0)) { return fill(Shape::rectangle(), color).frame(20, 20); }

INSTANTIATE_TEST_SUITE_P(
    OneAtATime, Channels,
    ::testing::Values(
        ChannelCase{"nothing", [](bool) { return dot(); }, false},
        ChannelCase{"place", [](bool on) { return dot().offset(on ? 10 : 0, 0); }, true},
        ChannelCase{"size", [](bool on) { return dot().frame(on ? 30 : 20, 20); }, true},
        ChannelCase{"opacity", [](bool on) { return dot().opacity(on ? 0.5 : 1); }, true},
        ChannelCase{"scale", [](bool on) { return dot().scaleEffect(on ? 2 : 1); }, true},
        ChannelCase{"rotation", [](bool on) { return dot().rotationEffect(on ? 45 : 30); }, true},
        ChannelCase{"colour", [](bool on) { return dot(on ? Color::rgb(1, 1, 1) : Color::rgb(0, 0, 0)); }, true},
        ChannelCase{"shape", [](bool on) { return fill(Shape::circle().trimmed(0, on ? 1 : 0.5), Color::rgb(0, 0, 0)).frame(20, 20); },
                    true}),
    [](const auto& p) { return p.param.name; });

TEST_F(MotionTest, LinearMoveIsWhereItsCurveSaysAtEachMoment) {
  show(mover());
  x->set(100, Animation::linear(1));
  settle();
  for (double step : {0.25, 0.25, 0.25}) {
    const double before = frame("square").x;
    advance(step);
    EXPECT_NEAR(frame("square").x - before, 25, 1e-6);
  }
}

TEST_F(MotionTest, InterruptedSpringContinuesFromItsValueAndVelocity) {
  show(mover());
  const Animation spring = Animation::spring(0.5, 0.8);
  x->set(100, spring);
  settle();
  advance(0.1);
  const double a = frame("square").x;
  advance(0.001);
  const double b = frame("square").x;
  x->set(0, spring);  // back where it came from, mid-flight
  settle();
  EXPECT_NEAR(frame("square").x, b, 1e-9) << "no jump";
  advance(0.001);
  const double c = frame("square").x;
  EXPECT_NEAR((c - b) / 0.001, (b - a) / 0.001, 0.05 * std::abs((b - a) / 0.001)) << "no kink";
  advance(3);
  EXPECT_EQ(frame("square").x, 0);
  EXPECT_FALSE(host().isAnimating());
}

// A pulse that repeats forever deep inside a branch goes with the branch: once it is removed
// (with an animation or without) nothing is left moving, so the host stops drawing frames.
TEST_F(MotionTest, ARemovedBranchTakesTheEndlessPulsesInsideItAlong) {
  for (std::optional<Animation> removal : {std::optional<Animation>{}, std::optional<Animation>{Animation::easeOut(0.2)}}) {
    SCOPED_TRACE(removal ? "animated removal" : "removal at once");
    std::optional<State<bool>> pulsing;
    show(component("Pulse", [&](Component& c) {
      shown = c.state("shown", true);
      pulsing = c.state("pulsing", false);
      const View pulse = square().opacity(**pulsing ? 1 : 0.3).animation(Animation::easeInOut(0.75).repeatForever(), **pulsing);
      return vStack({square().accessibilityLabel("anchor"), **shown ? pulse.padding(4).frame(40, 40) : emptyView()});
    }));
    pulsing->set(true);
    settle();
    advance(2);
    EXPECT_TRUE(host().isAnimating());
    if (removal) shown->set(false, *removal);
    else shown->set(false);
    settle();
    advance(1);
    EXPECT_FALSE(host().isAnimating());
  }
}

// Each frame of a pulse that repeats forever makes its own only the views on the way to the pulse
// and those below it, which fade with it; every other view shown is the one the frame before
// showed, shared with the laid-out tree, however large that is.
TEST_F(MotionTest, AnEndlessPulseMakesOnlyItsOwnBranchNewEachFrame) {
  std::optional<State<bool>> pulsing;
  show(component("Pulse", [&](Component& c) {
    pulsing = c.state("pulsing", false);
    const View pulse = square().accessibilityLabel("inner").opacity(**pulsing ? 1 : 0.3)
                           .animation(Animation::easeInOut(0.75).repeatForever(), **pulsing);
    return vStack({hStack({square().accessibilityLabel("anchor"), square().opacity(0.5)}), pulse.padding(4).frame(40, 40)});
  }));
  pulsing->set(true);
  settle();
  advance(0.3);
  std::vector<std::shared_ptr<const RenderNode>> frames;
  host().setOnPresented([&](std::shared_ptr<const RenderNode> tree) { frames.push_back(std::move(tree)); });
  advance(0.2);
  ASSERT_GE(frames.size(), 2u);
  const RenderNode& before = *frames[frames.size() - 2];
  const RenderNode& after = *frames.back();

  std::map<ViewId, const RenderNode*> earlier;
  const auto index = [&](const auto& self, const RenderNode& n) -> void {
    earlier[n.id] = &n;
    for (const RenderNode& c : n.children) self(self, c);
  };
  index(index, before);
  int shared = 0, pulses = 0;
  // Whether `n` is or holds the pulse; every view beside the pulse's way is the one shown before.
  const auto check = [&](const auto& self, const RenderNode& n, bool inPulse) -> bool {
    const bool isPulse = std::string(n.node->kind()) == "opacity" && n.anim.opacity != 0.5;
    if (isPulse) ++pulses;
    bool holdsPulse = isPulse;
    for (const RenderNode& c : n.children) holdsPulse = self(self, c, inPulse || isPulse) || holdsPulse;
    if (!inPulse && !holdsPulse) {
      EXPECT_EQ(earlier[n.id], &n) << "view " << n.id << " (" << n.node->kind() << ") copied though nothing in it moves";
      ++shared;
    }
    if (isPulse) {
      EXPECT_NE(earlier[n.id], &n) << "the pulse moves";
    }
    return holdsPulse;
  };
  check(check, after, false);
  EXPECT_EQ(pulses, 1);
  EXPECT_GE(shared, 4) << "the still branch is looked at";
  const double inner = opacity("inner");
  EXPECT_GT(inner, 0.3);
  EXPECT_LT(inner, 1);
  EXPECT_NEAR(opacity("anchor"), 1, 1e-12);
}

// Frames of an endless pulse, as a window takes them: it keeps the last one shown and lets the
// one before go. A frame someone keeps stays as it was shown, however many frames come after it;
// each later frame shows the pulse where it is at that moment.
TEST_F(MotionTest, AKeptFrameStaysAsShownWhileLaterFramesMoveOn) {
  const Animation breath = Animation::easeInOut(0.75).repeatForever();
  std::optional<State<bool>> pulsing;
  show(component("Pulse", [&](Component& c) {
    pulsing = c.state("pulsing", false);
    return square().accessibilityLabel("inner").opacity(**pulsing ? 1 : 0.3).animation(breath, **pulsing).frame(40, 40);
  }));
  pulsing->set(true);
  settle();
  std::shared_ptr<const RenderNode> last;
  host().setOnPresented([&](std::shared_ptr<const RenderNode> tree) { last = std::move(tree); });
  const auto pulseIn = [](const RenderNode& root) {
    double found = -1;
    const auto find = [&](const auto& self, const RenderNode& n) -> void {
      if (std::string(n.node->kind()) == "opacity") found = n.opacity;
      for (const RenderNode& c : n.children) self(self, c);
    };
    find(find, root);
    return found;
  };
  advance(0.1);
  const std::shared_ptr<const RenderNode> kept = last;
  const double keptPulse = pulseIn(*kept);
  double elapsed = 0.1;
  for (const double step : {0.05, 1.0 / 60, 0.2, 0.1, 1.0 / 60, 0.3}) {
    advance(step);
    elapsed += step;
    SCOPED_TRACE(elapsed);
    EXPECT_NEAR(opacity("inner"), 0.3 + 0.7 * breath.progress(elapsed), 5e-4) << "the dump gives three decimals";
    EXPECT_NE(last, kept);
    EXPECT_EQ(pulseIn(*kept), keptPulse) << "a frame someone keeps changed";
  }
}

TEST_F(MotionTest, InsertedViewsPlayTheirTransitionInAndRemovedOnesOut) {
  show(component("Toggle", [this](Component& c) {
    shown = c.state("shown", false);
    return vStack({square().accessibilityLabel("anchor"),
                   **shown ? square().accessibilityLabel("guest").transition(Transition::scale(0).combined(Transition::opacity()))
                           : emptyView()});
  }));
  EXPECT_FALSE(shows("guest"));
  shown->set(true, Animation::linear(1));
  settle();
  EXPECT_NEAR(opacity("guest"), 0, 1e-9);
  advance(0.5);
  EXPECT_NEAR(opacity("guest"), 0.5, 1e-6);
  advance(0.6);
  EXPECT_EQ(opacity("guest"), 1);
  shown->set(false, Animation::linear(1));
  settle();
  advance(0.25);
  ASSERT_TRUE(shows("guest")) << "still on its way out";
  EXPECT_NEAR(opacity("guest"), 0.75, 1e-6);
  EXPECT_FALSE(labelled(dump(), "guest")["hit"].get<bool>()) << "a leaving view takes no pointer events";
  advance(1);
  EXPECT_FALSE(shows("guest"));
  shown->set(true);  // without animation it is simply there
  settle();
  EXPECT_EQ(opacity("guest"), 1);
}

TEST_F(MotionTest, MatchedGeometryMovesOneViewBetweenTwoPlaces) {
  show(component("Sides", [this](Component& c) {
    shown = c.state("left", true);
    View dot = square().accessibilityLabel("dot").matchedGeometry("dot");
    return hStack({**shown ? dot : square().opacity(0), spacer(), **shown ? square().opacity(0) : dot}, VerticalAlignment::center(), 0)
        .frame(200, 20);
  }));
  EXPECT_EQ(frame("dot").x, 0);
  shown->set(false, Animation::linear(1));
  settle();
  advance(0.5);
  EXPECT_NEAR(frame("dot").x, 90, 1e-6);
  advance(0.6);
  EXPECT_EQ(frame("dot").x, 180);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST_F(MotionTest, ColoursAndShapeDataMoveBetweenTheirValues) {
  std::optional<State<bool>> on;
  show(component("Swatch", [&](Component& c) {
    on = c.state("on", false);
    return fill(Shape::circle().trimmed(0, **on ? 1 : 0.5), **on ? Color::rgb(1, 1, 1) : Color::rgb(0, 0, 0))
        .frame(40, 40)
        .accessibilityLabel("swatch");
  }));
  on->set(true, Animation::linear(1));
  settle();
  advance(0.5);
  const base::Json shape = testing::ofKind(labelled(dump(), "swatch"), "shape").at(0);
  EXPECT_EQ(shape["fill"].get<std::string>(), "#808080FF");
  // Half the way from half a circle's outline to all of it: three quarters, which filled (closed
  // by its chord) cover three quarters of the disc and the triangle the chord cuts off.
  const Bitmap b = host().rasterize(2);
  double covered = 0;
  for (int row = 0; row < b.height; ++row)
    for (int col = 0; col < b.width; ++col) covered += b.at(col, row).a;
  const double r = 40;  // in pixels at scale 2
  EXPECT_NEAR(covered / (std::numbers::pi * r * r), 0.75 + 0.5 / std::numbers::pi, 0.02);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// What the host draws, pixel by pixel, at scale 1.
std::vector<std::uint32_t> drawnBy(ViewHost& host, Size size) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width),
                                                static_cast<int>(size.height)));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    host.draw(cr.get(), 1);
  }
  cairo_surface_flush(surface.get());
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
  return {data, data + static_cast<std::ptrdiff_t>(size.width * size.height)};
}

class KeptFromFrameToFrame : public testing::HostTest {};

// The host keeps a shadow's blurred mask and the texts it set from one frame to the next: each
// frame must still show what a tree laid out and drawn afresh shows, as the shadowed view moves
// by whole and by half pixels, changes its shape and its text.
TEST_F(KeptFromFrameToFrame, ShadowsAndTextsLookAsIfDrawnAfresh) {
  const Size size{120, 90};
  struct Look {
    double x;
    double width;
    std::string label;
  };
  std::optional<State<Look>> look;
  auto scene = [](const Look& l) {
    return zStack({fill(Shape::roundedRectangle(8), Color::white(1)).frame(l.width, 30).shadow(Color::black(), 8, 0, 4),
                   text(l.label)})
        .offset(l.x, 0);
  };
  show(component("Card",
                 [&](Component& c) {
                   look = c.state("look", Look{0, 60, "one"});
                   return scene(**look);
                 }),
       size);
  for (const Look& next : {Look{0, 60, "one"}, Look{7, 60, "one"}, Look{7.5, 60, "one"}, Look{7.5, 70, "one"},
                           Look{7.5, 70, "two"}}) {
    look->set(next);
    host().flush();
    const std::vector<std::uint32_t> kept = drawnBy(host(), size);
    ViewHost fresh(scene(next), size);
    EXPECT_EQ(kept, drawnBy(fresh, size)) << "x " << next.x << " width " << next.width << " " << next.label;
  }
}

// A shadow's mask is made once for a layer, whatever fraction of a pixel the layer sits at, and
// painted where the layer is: as the view moves by fractions of a pixel, the whole picture (a
// dark card and its wide shadow) moves with it, to within the rounding that cannot be seen.
TEST_F(KeptFromFrameToFrame, AShadowMovesWithItsViewByFractionsOfAPixel) {
  const Size size{200, 140};
  std::optional<State<double>> x;
  auto scene = [](double at) {
    return fill(Shape::roundedRectangle(6), Color::black()).frame(40, 30).shadow(Color::black().opacity(0.6), 40, 0, 6)
        .offset(at, 0);
  };
  show(component("Card",
                 [&](Component& c) {
                   x = c.state("x", 0.0);
                   return scene(**x);
                 }),
       size);
  // Where the picture's ink is, across: its centroid weighted by alpha.
  auto centreOfInk = [&](const std::vector<std::uint32_t>& pixels) {
    double sum = 0, weighted = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const double alpha = pixels[i] >> 24;
      sum += alpha;
      weighted += alpha * static_cast<double>(i % static_cast<std::size_t>(size.width));
    }
    return weighted / sum;
  };
  const double start = centreOfInk(drawnBy(host(), size));
  for (const double at : {0.1, 0.25, 0.5, 0.75, 1.3, 2.0, 0.6}) {
    x->set(at);
    host().flush();
    const std::vector<std::uint32_t> kept = drawnBy(host(), size);
    EXPECT_NEAR(centreOfInk(kept) - start, at, 0.05) << "x " << at;
    ViewHost fresh(scene(at), size);
    EXPECT_EQ(kept, drawnBy(fresh, size)) << "x " << at;
  }
}

}  // namespace
}  // namespace ui
