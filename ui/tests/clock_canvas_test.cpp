// Canvases drawn from the clock on virtual time: a step draws the canvas again and nothing else
// (no body, no layout, no tree handed on), the host wakes only at the steps drawn otherwise, and
// a window that draws again only where the host says it changed shows what a fresh drawing shows.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/canvas.h"
#include "graphics/gobject_handles.h"
#include "ui/layout.h"
#include "ui/shape_view.h"
#include "testkit/case_name.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/host_fixture.h"

namespace ui {
namespace {

using testing::HostTest;

// Places its one subview where it is offered and counts how often it is asked: an ancestor laid
// out again counts.
struct CountingLayout final : Layout {
  int* asked;
  explicit CountingLayout(int* counter) : asked(counter) {}
  Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews) const override {
    ++*asked;
    return subviews.front().sizeThatFits(proposal);
  }
  void placeSubviews(const Rect& bounds, const Proposal& proposal,
                     std::span<const LayoutSubview> subviews) const override {
    ++*asked;
    subviews.front().place(bounds.origin(), proposal);
  }
};

// A bar whose length moves every other step of 0.1 s, then stands still after the tenth step.
int barLength(platform::Duration elapsed) {
  const auto step = static_cast<int>(elapsed / platform::seconds(0.1));
  return std::min(step, 10) / 2;
}

class ClockCanvasTest : public HostTest {
 protected:
  int bodies = 0;
  int laidOut = 0;
  int handedOn = 0;
  int frames = 0;

  // A still backdrop and the bar's canvas (in the middle unless told), inside a counted body and
  // a counted layout.
  void showBar(std::optional<double> reach = 0.0, Alignment where = Alignment::center()) {
    const CanvasClock clock{platform::monotonicNow(), platform::seconds(0.1)};
    show(component("Page",
                   [this, clock, reach, where](Component&) {
                     ++bodies;
                     View bar = canvas<int>(
                         clock, barLength,
                         [](CanvasContext& c, const int& length) {
                           Path path;
                           path.addRect({0, 0, 4.0 * length, c.size().height});
                           c.fill(path, Color::black());
                         },
                         reach);
                     return layout(std::make_shared<const CountingLayout>(&laidOut),
                                   {zStack({fill(Shape::roundedRectangle(8), Color::rgb(0.2, 0.4, 0.8)),
                                            bar.frame(40, 10)},
                                           where)});
                   }),
         {200, 100});
    host().setOnFrame([this] { ++frames; });
    host().setOnPresented([this](std::shared_ptr<const RenderNode>) { ++handedOn; });
    settle();
    bodies = laidOut = handedOn = frames = 0;
  }

  // The window's pixels, drawn again where `damage` says, over what they held: what a window
  // does with ViewHost::damage.
  static constexpr double kScale = 2;
  graphics::SurfacePtr window{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 200)};
  void drawDamage(const Rect& damage) {
    graphics::CairoPtr cr(cairo_create(window.get()));
    cairo_rectangle(cr.get(), damage.x * kScale, damage.y * kScale, damage.width * kScale, damage.height * kScale);
    cairo_clip(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    host().draw(cr.get(), kScale);
    cairo_surface_flush(window.get());
  }
  // The window's pixels that differ from a fresh drawing of what the host shows.
  int apartFromFresh() {
    const Bitmap fresh = host().rasterize(kScale);
    const auto* kept = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(window.get()));
    const int stride = cairo_image_surface_get_stride(window.get()) / 4;
    int apart = 0;
    for (int y = 0; y < fresh.height; ++y)
      for (int x = 0; x < fresh.width; ++x) apart += kept[y * stride + x] != fresh.pixels[y * fresh.width + x];
    return apart;
  }
};

TEST_F(ClockCanvasTest, AStepDrawsTheCanvasAloneAndTheHostWakesOnlyWhereItChanges) {
  showBar();
  // Steps 2, 4, 6, 8 and 10 draw a longer bar; the odd ones draw the one before, and from the
  // tenth on it stands still.
  advance(3);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(bodies, 0);
  EXPECT_EQ(laidOut, 0);
  EXPECT_EQ(handedOn, 0);
}

TEST_F(ClockCanvasTest, AWindowDrawingAgainOnlyWhereItChangedShowsWhatAFreshDrawingShows) {
  showBar();
  EXPECT_EQ(host().damage(kScale), (Rect{0, 0, 200, 100})) << "nothing drawn yet";
  drawDamage(host().damage(kScale));
  EXPECT_EQ(host().damage(kScale), Rect{}) << "drawn, and nothing moved since";

  // A step that draws alike changes nothing; the next one, the bar alone.
  advance(0.1);
  EXPECT_EQ(host().damage(kScale), Rect{});
  advance(0.1);
  const Rect damage = host().damage(kScale);
  // Its frame, and the point an antialiased edge may reach past it.
  EXPECT_EQ(damage, grown(Rect{80, 45, 40, 10}, 1));
  drawDamage(damage);

  EXPECT_EQ(apartFromFresh(), 0);
  const Bitmap fresh = host().rasterize(kScale);
  EXPECT_NE(fresh.at(80 * 2 + 2, 50 * 2), fresh.at(80 * 2 + 2, 40 * 2)) << "the bar is drawn";
}

// Where the step changed, the backdrop beneath is drawn again too, but its rounded rim is worked
// out only where the window draws: not at all while the canvas lies within the backdrop's
// interior (its straight edges on whole pixels included), and within the one corner it meets.
struct RimCase {
  const char* name;
  Alignment where;
  bool meetsRim;
};

class ClockCanvasOverBackdrop : public ClockCanvasTest, public ::testing::WithParamInterface<RimCase> {};

TEST_P(ClockCanvasOverBackdrop, AStepWorksOutTheBackdropsRimOnlyWhereItChanged) {
  showBar(0.0, GetParam().where);
  drawDamage(host().damage(kScale));
  advance(0.2);
  const Rect damage = host().damage(kScale);
  ASSERT_GT(damage.width * damage.height, 0);
  drawDamage(damage);
  const std::int64_t rim = host().lastDrawStats().rimPixelsRasterized;
  if (GetParam().meetsRim) {
    EXPECT_GT(rim, 0);
    // One corner's square of device pixels (its radius of 8 points, and a pixel either side) at most.
    EXPECT_LE(rim, 18 * 18);
  } else {
    EXPECT_EQ(rim, 0);
  }
  EXPECT_EQ(apartFromFresh(), 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, ClockCanvasOverBackdrop,
                         ::testing::Values(RimCase{"within the interior", Alignment::center(), false},
                                           RimCase{"along the straight bottom edge", Alignment::bottom(), false},
                                           RimCase{"at the top left corner", Alignment::topLeading(), true},
                                           RimCase{"at the bottom right corner", Alignment::bottomTrailing(), true}),
                         testkit::CaseName());

// Two canvases over one another stepping at their own moments, as a dozing figure and the letters
// rising over it: a window drawing again where the letters changed draws the figure there too.
// Once that has happened, each new step of the figure is drawn into a layer and painted from it
// at the letters' steps, so the figure's drawing runs once per step of its own, and the window
// shows what a fresh drawing shows (a layer's edges round a level or two apart).
struct Overlapping {
  BlendMode figureBlend;
  // How often the window's drawings run the figure's over a second of both canvases' steps (the
  // letters' first comes after the second's first half, so 19 moments change): kept, once for
  // each of its own ten steps and at the first step of the letters; else at every moment.
  int figureDrawings;
  int largestGap;
};

class OverlappingCanvases : public ClockCanvasTest, public ::testing::WithParamInterface<Overlapping> {
 protected:
  int figureDrawn = 0;

  void showBoth(BlendMode figureBlend) {
    const platform::MonoTime start = platform::monotonicNow();
    const auto step = [](platform::Duration elapsed) { return static_cast<int>(elapsed / platform::seconds(0.1)); };
    show(zStack({fill(Shape::roundedRectangle(8), Color::rgb(0.2, 0.4, 0.8)),
                 canvas<int>(
                     CanvasClock{start, platform::seconds(0.1)}, step,
                     [this, figureBlend](CanvasContext& c, const int& n) {
                       ++figureDrawn;
                       c.setBlendMode(figureBlend);
                       Path body;
                       body.addEllipse({2, 2.0 + n % 3, 16, 14});
                       c.fill(body, Color::rgb(0.9, 0.9, 0.95, 0.8));
                     },
                     1.0)
                     .frame(20, 20),
                 canvas<int>(
                     CanvasClock{start + platform::seconds(0.05), platform::seconds(0.1)}, step,
                     [](CanvasContext& c, const int& n) {
                       Path letter;
                       letter.addRect({6.0 + (n % 4), 4, 5, 5});
                       c.fill(letter, Color::rgb(1, 1, 1, 0.6));
                     },
                     1.0)
                     .frame(20, 20)}),
         {200, 100});
    settle();
  }
};

TEST_P(OverlappingCanvases, TheFigureIsDrawnOnceForEachOfItsStepsAndShowsAsDrawnAfresh) {
  showBoth(GetParam().figureBlend);
  drawDamage(host().damage(kScale));
  figureDrawn = 0;
  int largestGap = 0;
  for (int i = 0; i < 20; ++i) {
    advance(0.05);
    drawDamage(host().damage(kScale));
    const int drawnInTheWindow = figureDrawn;
    largestGap = std::max(largestGap, largestChannelGap(pixelsOf(window.get()), host().rasterize(kScale).pixels));
    figureDrawn = drawnInTheWindow;
  }
  EXPECT_EQ(figureDrawn, GetParam().figureDrawings);
  EXPECT_LE(largestGap, GetParam().largestGap);
}

INSTANTIATE_TEST_SUITE_P(
    Blends, OverlappingCanvases,
    ::testing::Values(Overlapping{BlendMode::normal, 11, 2},
                      // Drawn over what lies beneath otherwise than laid over it: never from a layer.
                      Overlapping{BlendMode::destinationOut, 19, 0}));

TEST_F(ClockCanvasTest, ACanvasThatCannotTellHowFarItDrawsChangesTheWholeWindow) {
  showBar(std::nullopt);
  graphics::CairoPtr cr(cairo_create(window.get()));
  host().draw(cr.get(), kScale);
  advance(0.2);
  EXPECT_EQ(host().damage(kScale), (Rect{0, 0, 200, 100}));
}

}  // namespace
}  // namespace ui
