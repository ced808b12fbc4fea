// Views moved by the clock have a bound on where they can reach: every pose a layer animation or
// an endless animation takes draws and is hit inside it. So a long list of rows that pulse forever
// is drawn and hit-tested by its rows in sight, without walking those out of sight, and shows the
// same picture as the list drawn whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/internal/draw/extents.h"
#include "ui/internal/hit_bounds.h"
#include "ui/layer_animation.h"
#include "ui/layout.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/internal/state_store.h"
#include "ui/tests/hit_paths.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui::moving_bounds_test {
namespace {

using testing::HostTest;

constexpr Size kCanvas{240, 240};

View tappable(View v) {
  return v.onTap([] {});
}

LayerAnimation cycle(double seconds, std::vector<LayerKeyframe> keyframes, std::vector<base::CubicCurve> curves = {}) {
  return LayerAnimation{platform::monotonicNow(), seconds, std::move(keyframes), std::move(curves)};
}

// A square of `side` points with its top-left corner at (x, y) of the canvas.
View placedAt(View v, double x, double y) {
  return zStack({std::move(v).offset(x, y)}, Alignment::topLeading()).frame(kCanvas.width, kCanvas.height,
                                                                            Alignment::topLeading());
}

View square(double side, Color color) { return tappable(fillRect(color).frame(side, side)); }

class MovingBoundsTest : public HostTest {};

// `root` drawn at one pixel per point, moved by `shift`.
Bitmap drawn(const RenderNode& root, Size size, DrawStats* stats = nullptr, Point shift = {}) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width),
                                                static_cast<int>(size.height)));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    cairo_translate(cr.get(), shift.x, shift.y);
    drawTree(root, cr.get(), 1, nullptr, stats);
  }
  cairo_surface_flush(surface.get());
  Bitmap out{static_cast<int>(size.width), static_cast<int>(size.height), {}};
  const auto* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels.push_back(*reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4));
  return out;
}

bool inside(const Rect& r, double x, double y) { return x >= r.minX() && x <= r.maxX() && y >= r.minY() && y <= r.maxY(); }

struct MotionCase {
  const char* name;
  std::function<View()> view;
  // A state the case flips once shown, to set an animation going; none for a motion from the start.
  std::function<void()> start;
  // Where some pose draws beyond where the view rests: the box around all that the sampled poses
  // draw holds it, or the fixture does not move as it claims.
  Point reached;
};

TEST_F(MovingBoundsTest, EveryPoseDrawsAndIsHitInsideTheBoundOfItsMotion) {
  std::optional<State<bool>> flip;
  const auto flipped = [&flip](std::function<View(bool)> body) {
    return component("Flip", [&flip, body = std::move(body)](Component& c) {
      flip = c.state("on", false);
      return body(**flip);
    });
  };
  const MotionCase cases[] = {
      {"a pulse forever about the centre",
       [] {
         return placedAt(withLayerAnimation(square(30, Color::rgb(1, 0, 0)),
                                            cycle(1.2, {{0, {0, 0, 0.5, 1}}, {0.5, {0, 0, 2.6, 0.4}}, {1, {0, 0, 0.5, 1}}},
                                                  {kEaseInEaseOutTiming, kEaseInEaseOutTiming})),
                         105, 105);
       },
       nullptr, {88, 88}},
      // The curve runs past both of its ends: the square goes further than either keyframe, both ways.
      {"an offset whose timing overshoots its keyframes",
       [] {
         return placedAt(withLayerAnimation(square(20, Color::rgb(0, 0, 1)),
                                            cycle(1, {{0, {0, 0, 1, 1}}, {1, {60, -40, 1, 1}}}, {{0.3, -0.9, 0.6, 1.9}})),
                         60, 140);
       },
       nullptr, {60 + 60 + 20 + 3, 140 - 40 - 3}},
      // Keyframes within the cycle: the first pose before them, the last after them, and a
      // segment with no curve given is linear.
      {"keyframes inside the cycle, finite segments, a shrink to nothing",
       [] {
         return placedAt(withLayerAnimation(square(24, Color::rgb(0, 0.6, 0)),
                                            cycle(0.8, {{0.2, {-30, 10, 1.5, 1}}, {0.5, {20, 30, 0, 1}}, {0.7, {40, -50, 1, 0.5}}},
                                                  {kEaseOutTiming})),
                         110, 110);
       },
       nullptr, {110 + 40 + 12, 110 - 50 + 2}},
      {"a rotation repeated forever",
       [flipped] {
         return flipped([](bool on) {
           return placedAt(square(60, Color::rgb(0.5, 0, 0.5))
                               .rotationEffect(on ? 90 : 1)
                               .animation(Animation::linear(1).repeatForever(false), on),
                           90, 90);
         });
       },
       [&flip] { flip->set(true); }, {82, 120}},
      {"a pulse inside a view coming in with a transition",
       [flipped] {
         return flipped([](bool on) {
           std::vector<View> shown{fillRect(Color::clear()).frame(1, 1)};
           if (on)
             shown.push_back(withLayerAnimation(square(30, Color::rgb(1, 0.5, 0)),
                                                cycle(0.6, {{0, {0, 0, 1, 1}}, {0.5, {-20, 0, 1.8, 1}}, {1, {0, 0, 1, 1}}}))
                                 .offset(100, 100)
                                 .transition(Transition::offset(-80, 90).combined(Transition::scale(0.2))));
           return zStack(std::move(shown), Alignment::topLeading()).frame(kCanvas.width, kCanvas.height, Alignment::topLeading());
         });
       },
       [&flip] { flip->set(true, Animation::easeInOut(1)); }, {5, 100}},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.view(), kCanvas);
    settle();
    if (c.start) {
      c.start();
      settle();
    }

    double x0 = kCanvas.width, y0 = kCanvas.height, x1 = 0, y1 = 0;
    for (int step = 0; step < 30; ++step) {
      advance(0.049);
      const std::shared_ptr<const RenderNode> shown = presented();
      ASSERT_NE(shown, nullptr);
      SCOPED_TRACE("step " + std::to_string(step));
      const ChildrenExtents& extents = extentsOf(shown->children);
      ASSERT_TRUE(extents.drawnKnown) << "culling would walk this view at every frame";
      const std::shared_ptr<const ChildrenHitBounds> hits = hitBoundsOf(shown->children);
      ASSERT_EQ(hits->all.reach, HitBound::Reach::within) << "hit tests would walk this view";
      const Bitmap picture = drawn(*shown, kCanvas);
      int outside = 0;
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          if (picture.at(x, y).a == 0) continue;
          if (!inside(extents.drawn, x + 0.5, y + 0.5)) ++outside;
          x0 = std::min(x0, x + 0.0), y0 = std::min(y0, y + 0.0), x1 = std::max(x1, x + 1.0), y1 = std::max(y1, y + 1.0);
        }
      }
      EXPECT_EQ(outside, 0) << "pixels drawn outside the bound";
      for (double y = 0.5; y < kCanvas.height; y += 5) {
        for (double x = 0.5; x < kCanvas.width; x += 5) {
          HitWalk full{false, 0}, pruned{true, 0};
          const std::vector<HitStep> path = hitPath(*shown, {x, y}, full);
          const bool tapped = std::any_of(path.begin(), path.end(), [](const HitStep& s) { return s.node->node->input(); });
          EXPECT_TRUE(!tapped || hits->all.mayTake({x, y})) << "hit at " << x << "," << y << " outside the bound";
          EXPECT_TRUE(samePath(hitPath(*shown, {x, y}, pruned), path)) << "at " << x << "," << y;
        }
      }
    }
    EXPECT_TRUE(inside({x0, y0, x1 - x0, y1 - y0}, c.reached.x, c.reached.y))
        << "the fixture's poses draw within " << x0 << "," << y0 << " to " << x1 << "," << y1;
  }
}

const RenderNode* findKind(const RenderNode& n, std::string_view kind) {
  if (kind == n.node->kind()) return &n;
  for (const RenderNode& c : n.children)
    if (const RenderNode* found = findKind(c, kind)) return found;
  return nullptr;
}

constexpr std::size_t kRows = 60;
constexpr double kRowHeight = 30;
constexpr Size kList{200, 200};

// Sixty rows, each with a mark pulsing forever on its layer beside its text.
View pulsingRows(double offset) {
  std::vector<View> rows;
  for (std::size_t i = 0; i < kRows; ++i) {
    const View mark = withLayerAnimation(
        tappable(fill(Shape::circle(), Color::rgb(1, 0.4, 0)).frame(12, 12)),
        cycle(0.9 + 0.01 * static_cast<double>(i), {{0, {0, 0, 1, 1}}, {0.5, {3, -2, 1.6, 0.3}}, {1, {0, 0, 1, 1}}},
              {kEaseInEaseOutTiming, kEaseInEaseOutTiming}));
    rows.push_back(hStack({mark, tappable(text("row " + std::to_string(i)))}, VerticalAlignment::center(), 6)
                       .frame(kList.width, kRowHeight, Alignment::leading()));
  }
  return scrollView(vStack(std::move(rows), HorizontalAlignment::leading(), 0), offset).frame(kList.width, kList.height);
}

TEST_F(MovingBoundsTest, ScrolledPulsingRowsWalkNoRowOutOfSightAndDrawAsTheWholeList) {
  for (const double offset : {0.0, 431.0, 1600.0}) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    show(pulsingRows(offset), kList);
    settle();
    for (const double later : {0.0, 0.23, 0.41}) {
      advance(later);
      const std::shared_ptr<const RenderNode> shown = presented();
      ASSERT_NE(shown, nullptr);
      DrawStats stats;
      const Bitmap culled = drawn(*shown, kList, &stats);
      // Seven or eight rows meet the viewport, of a few views each; a walk through the others
      // would count in the hundreds.
      EXPECT_LE(stats.viewsWalked, 4);
      EXPECT_LE(stats.viewsDrawn, 9 * 8 + 12);

      // The rows drawn whole, none left out, moved as the scroll view moves them.
      const RenderNode* scroll = findKind(*shown, "scroll");
      ASSERT_NE(scroll, nullptr);
      ASSERT_EQ(scroll->children.size(), 1u);
      const Bitmap reference = drawn(scroll->children.front(), kList, nullptr, scroll->node->childrenShift(*scroll));
      int differing = 0, inked = 0;
      for (std::size_t i = 0; i < culled.pixels.size(); ++i) {
        differing += culled.pixels[i] != reference.pixels[i];
        inked += reference.pixels[i] != 0;
      }
      EXPECT_EQ(differing, 0);
      EXPECT_GT(inked, 0);

      // A point over a row finds what a walk through every view finds, asking that row alone:
      // the views down to the rows are a dozen, a row's a handful, a walk through the pulsing
      // rows after it hundreds.
      int tapped = 0;
      for (double y = 1.5; y < kList.height; y += 9) {
        for (double x = 1.5; x < 60; x += 7) {
          HitWalk full{false, 0}, pruned{true, 0};
          const std::vector<HitStep> path = hitPath(*shown, {x, y}, full);
          ASSERT_TRUE(samePath(path, hitPath(*shown, {x, y}, pruned))) << "at " << x << "," << y;
          EXPECT_LE(pruned.visited, 30) << "at " << x << "," << y;
          for (const HitStep& step : path) tapped += step.node->node->input() ? 1 : 0;
        }
      }
      EXPECT_GT(tapped, 0);
    }
  }
}

// Rows of a text and a square, the square of row `marked` red, the others blue.
std::vector<View> plainRows(std::size_t marked) {
  std::vector<View> rows;
  for (std::size_t i = 0; i < kRows; ++i)
    rows.push_back(zStack({fillRect(i == marked ? Color::rgb(1, 0, 0) : Color::rgb(0, 0, 1)).frame(20, 20).offset(10, 5),
                           text("row " + std::to_string(i)).offset(40, 5)},
                          Alignment::topLeading())
                       .frame(kList.width, kRowHeight, Alignment::topLeading()));
  return rows;
}

View listOf(std::vector<View> rows, double offset) {
  return scrollView(vStack(std::move(rows), HorizontalAlignment::leading(), 0), offset).frame(kList.width, kList.height);
}

bool samePixels(const Bitmap& a, const Bitmap& b) { return a.pixels == b.pixels; }

TEST_F(MovingBoundsTest, ARowPlacedAnewAsksWhereItDrawsAndTheRowsItSharesAnswerAsBefore) {
  // The rows the two layouts share are the very same views; row 5 alone is new in the second.
  std::vector<View> rows = plainRows(kRows);
  StateStore store;
  TreeResolver resolver(store);
  MeasureCache memory;
  const Environment env;
  const auto layOut = [&](std::vector<View> content, const RenderNode* previous) {
    View root = resolver.resolve(listOf(std::move(content), 60), kRootId, env);
    return RenderTree::layoutResolved(std::move(root), kList, env, &resolver, nullptr, &memory, previous);
  };
  const RenderTree first = layOut(rows, nullptr);
  DrawStats once;
  drawn(first.rootNode(), kList, &once);
  EXPECT_GT(once.extentsWorkedOut, static_cast<int>(kRows));

  rows[5] = plainRows(5)[5];
  const RenderTree changed = layOut(rows, &first.rootNode());
  DrawStats after;
  const Bitmap picture = drawn(changed.rootNode(), kList, &after);
  // The new row's few views and those above the list: not the sixty rows again.
  EXPECT_LT(after.extentsWorkedOut, 15);
  EXPECT_LE(after.viewsWalked, 2);
  // As the same rows laid out and drawn afresh.
  EXPECT_TRUE(samePixels(picture, drawn(RenderTree::layout(listOf(rows, 60), kList).rootNode(), kList)));
}

// The placed stack of rows below a scrolled list.
RenderNode& placedRows(RenderNode& root) {
  RenderNode* at = &root;
  while (at->children.size() != kRows) at = &at->children.at(0);
  return *at;
}

TEST_F(MovingBoundsTest, ARowChangedWhereItIsHeldAloneIsDrawnWhereItNowIs) {
  // Row 30 is red, far below the rows shown; moved up into sight as a transition moves a view.
  constexpr std::size_t kMoved = 30;
  const RenderTree tree = RenderTree::layout(listOf(plainRows(kMoved), 0), kList);
  RenderNode shown = tree.rootNode();
  // Reaching the row makes the views on the way this tree's own; drawn, they keep where they draw.
  placedRows(shown).children.at(kMoved);
  const Point probe{20, 45};  // amid row 1's square
  ASSERT_EQ(drawn(shown, kList).at(static_cast<int>(probe.x), static_cast<int>(probe.y)).r, 0);
  // Reached again, the row is changed where it is, not in a copy.
  const RenderNode* before = &placedRows(shown).children[kMoved];
  RenderNode& row = placedRows(shown).children.at(kMoved);
  ASSERT_EQ(&row, before);
  row.effect.dy = -static_cast<double>(kMoved - 1) * kRowHeight;
  const Rgba seen = drawn(shown, kList).at(static_cast<int>(probe.x), static_cast<int>(probe.y));
  EXPECT_GT(seen.r, 0.9);
  EXPECT_LT(seen.b, 0.1);
}

}  // namespace
}  // namespace ui::moving_bounds_test
