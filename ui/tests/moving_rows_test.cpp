// Rows that an animated change moves down a scroll view (a row arrived above them) land on a new
// place within a device pixel at every frame of a spring. Drawn on whole device pixels while they
// move, they are painted from their layers from the motion's second frame on, and each frame is
// the pixels of the same tree drawn afresh; at rest they stand where they were placed.

#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/gobject_handles.h"
#include "platform/clock.h"
#include "ui/internal/animator.h"
#include "ui/render.h"
#include "ui/component.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui {
namespace {

// Rows a little over twenty points apart, so that no row stands on whole pixels at scale 2.
constexpr double kRowHeight = 20.3;
constexpr Size kViewport{160, 100};  // five rows
constexpr double kScale = 2;
constexpr double kFrame = 1.0 / 60;
// A layer painted in a step of its own rounds an antialiased edge a level apart.
constexpr int kRounding = 1;

// A card of a few views, its content clipped to its outline, known by its name.
View row(const std::string& name) {
  return zStack({fill(Shape::roundedRectangle(5), Color::rgb(0.2, 0.3, 0.4)),
                 hStack({fill(Shape::circle(), Color::rgb(0.9, 0.3, 0.1)).frame(8, 8),
                         text(name).foregroundColor(Color::white(1))})},
                Alignment::leading())
      .frame(kViewport.width, kRowHeight)
      .clipShape(Shape::roundedRectangle(5))
      .accessibilityLabel(name)
      .id(name);
}

class MovingRows : public testing::HostTest {
 protected:
  void showList(double position) {
    show(component("List",
                   [this, position](Component& c) {
                     arrived = c.state("arrived", false);
                     std::vector<View> rows;
                     if (**arrived) rows.push_back(row("arrived"));
                     for (int i = 0; i < 30; ++i) rows.push_back(row("row " + std::to_string(i)));
                     return scrollView(vStack(std::move(rows), HorizontalAlignment::leading(), 0),
                                       c.state("position", position));
                   }),
         kViewport);
    host().setReuse(Reuse::checked);
    settle();
  }
  void drawFrame() {
    graphics::SurfacePtr surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(kViewport.width * kScale), static_cast<int>(kViewport.height * kScale)));
    graphics::CairoPtr cr(cairo_create(surface.get()));
    host().draw(cr.get(), kScale);
  }
  std::optional<State<bool>> arrived;
};

TEST_F(MovingRows, RowsMovedByASpringArePaintedFromTheirLayersAndShowThePixelsDrawnAfresh) {
  struct Case {
    const char* name;
    double position;  // where the list is scrolled to
  };
  const Case cases[] = {
      {"at the list's top", 0},
      {"scrolled by a part of a point", 17.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showList(c.position);
    drawFrame();
    drawFrame();
    arrived->set(true, Animation::spring(0.5, 0.8));
    settle();
    int frames = 0;
    for (; host().isAnimating() && frames < 120; ++frames) {
      advance(kFrame);
      drawFrame();
      SCOPED_TRACE(frames);
      EXPECT_LE(host().lastDrawnApart().largestGap, kRounding) << "the pixels of the tree drawn afresh";
      const DrawStats stats = host().lastDrawStats();
      EXPECT_GE(stats.rowsDrawnAfresh + stats.layersPainted, 5) << "the rows in sight";
      // From the motion's third frame: the row that arrived may still change; the rows that only
      // move are painted.
      if (frames >= 2 && host().isAnimating()) {
        EXPECT_LE(stats.rowsDrawnAfresh, 1);
      }
    }
    EXPECT_GT(frames, 10) << "the spring plays over many frames";
    EXPECT_FALSE(host().isAnimating());
    // At rest, a row stands where it was placed, a part of a pixel off the whole pixels it moved on.
    const double y = frame("row 1").y;
    EXPECT_NEAR(y, 2 * kRowHeight - c.position, 1e-9);
    drawFrame();
    EXPECT_LE(host().lastDrawnApart().largestGap, kRounding);
  }
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// A frame of a spring works out, for each view on its way, the values that move: a row that only
// moves down works out its place alone, not its size, opacity, scale or colours besides.
TEST(MovingRowsValues, AFrameWorksOutOnlyTheValuesThatMove) {
  // Three rows below a strip that grows by `above` points: each row moves down, its size, opacity
  // and colours stay; the stack holding them grows.
  const auto laidOut = [](double above) {
    std::vector<View> rows{fillRect(Color::rgb(0.5, 0.5, 0.5)).frame(100, above)};
    for (int i = 0; i < 3; ++i) rows.push_back(fillRect(Color::rgb(0.2, 0.3, 0.1 * i)).frame(100, kRowHeight).id("row " + std::to_string(i)));
    return std::make_shared<const RenderTree>(RenderTree::layout(
        vStack(std::move(rows), HorizontalAlignment::leading(), 0).frame(100, 200, Alignment::topLeading()), {100, 200}));
  };
  Animator animator;
  const platform::MonoTime start = platform::monotonicNow();
  animator.retarget(laidOut(1), {}, start);
  animator.present(start);
  animator.retarget(laidOut(kRowHeight), Transaction{Animation::spring(0.5, 0.8)}, start);
  animator.present(start + std::chrono::milliseconds(50));
  ASSERT_TRUE(animator.isMoving());
  const Animator::Stats& stats = animator.stats();
  // The strip's height and the stack's, and each row's place (each of its views'): worked out
  // where they stand and whether they settled, twice each at most.
  EXPECT_GT(stats.valuesWorkedOut, 0);
  EXPECT_LE(stats.valuesWorkedOut, 2 * stats.viewsPresented);
}

}  // namespace
}  // namespace ui
