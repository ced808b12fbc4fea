// A hit test passes by the children whose subtrees cannot take the point: it finds the same views,
// with the same points, as a walk that asks every view; over a long list it asks the row under
// the point, not every row placed; and two threads may hit-test one shown tree at once.

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ui/internal/hit_bounds.h"
#include "ui/layout.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/hit_paths.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"
#include "ui/windowed_list.h"

namespace ui::hit_bounds_test {
namespace {

using testing::HostTest;

constexpr double kRowHeight = 30;
constexpr std::size_t kRows = 60;

View tappable(View v) {
  return v.onTap([] {});
}

// Sixty tappable rows in a windowed list of 200 × 200.
View longList() {
  std::vector<std::size_t> rows(kRows);
  for (std::size_t i = 0; i < kRows; ++i) rows[i] = i;
  return windowedList<std::size_t>(
             rows, [](const std::size_t& i) { return std::to_string(i); },
             [](const std::size_t& i) {
               return tappable(text("row " + std::to_string(i)).frame(200, kRowHeight).contentShape(Shape::rectangle()));
             },
             {.expectedViewportHeight = 200, .estimatedRowHeight = kRowHeight})
      .frame(200, 200);
}

// A square hit shape reaching `beyond` points past every side of the frame.
Shape reachingShape(double beyond) {
  return Shape::custom("reaching", [beyond](const Rect& r) {
    Path p;
    p.addRect({r.x - beyond, r.y - beyond, r.width + 2 * beyond, r.height + 2 * beyond});
    return p;
  });
}

std::vector<HitStep> walk(const RenderNode& root, Point p, bool pruned) {
  HitWalk w;
  w.pruned = pruned;
  return hitPath(root, p, w);
}

std::string describe(const std::vector<HitStep>& path) {
  std::string out;
  for (const HitStep& s : path)
    out += std::string(s.node->node->kind()) + "@" + std::to_string(s.point.x) + "," + std::to_string(s.point.y) + " ";
  return out;
}

// Every point of a grid over `size` and a margin around it (off whole points, so edges are
// crossed both ways) hits the same views pruned as walked whole.
void expectSameAsFullWalk(const RenderNode& root, Size size) {
  int hits = 0;
  for (double y = -40.5; y < size.height + 40; y += 3.5) {
    for (double x = -40.5; x < size.width + 40; x += 3.5) {
      const std::vector<HitStep> full = walk(root, {x, y}, false);
      const std::vector<HitStep> pruned = walk(root, {x, y}, true);
      ASSERT_TRUE(samePath(full, pruned)) << "at " << x << "," << y << "\n full:   " << describe(full)
                                          << "\n pruned: " << describe(pruned);
      for (const HitStep& s : full) hits += s.node->node->input() ? 1 : 0;
    }
  }
  // The fixture is only worth its name where something there takes points.
  EXPECT_GT(hits, 0);
}

class HitBoundsTest : public HostTest {
 protected:
  void scrollBy(double dy) {
    host().scroll({{100, 100}, 0, 0, ScrollPhase::began});
    host().scroll({{100, 100}, 0, -dy, ScrollPhase::changed});
    host().scroll({{100, 100}, 0, 0, ScrollPhase::ended});
    settle();
  }
};

bool holdsKind(const RenderNode& n, std::string_view kind) {
  if (kind == n.node->kind()) return true;
  for (const RenderNode& c : n.children)
    if (holdsKind(c, kind)) return true;
  return false;
}

// The placed view of `kind` found first down the tree, made its own to change (the views on the
// way to it alone, so the tree it was copied from stays as shown).
RenderNode* findKind(RenderNode& n, std::string_view kind) {
  if (kind == n.node->kind()) return &n;
  for (std::size_t i = 0; i < n.children.size(); ++i)
    if (holdsKind(n.children[i], kind)) return findKind(n.children.at(i), kind);
  return nullptr;
}

struct HitCase {
  const char* name;
  std::function<View()> view;
  double scrolled = 0;
  // Changes the shown tree after its bounds were kept, as a transition moves a view.
  std::function<void(RenderNode&)> alter;
};

TEST_F(HitBoundsTest, PrunedWalkHitsWhatTheFullWalkHits) {
  const Size size{200, 200};
  const HitCase cases[] = {
      {"rows in a scrolled windowed list", longList, 170, nullptr},
      {"an offset child",
       [] { return zStack({tappable(fillRect(Color::rgb(1, 0, 0)).frame(40, 40)).offset(70, 50)}).frame(100, 100); }, 0, nullptr},
      {"a content shape larger than what draws",
       [] {
         return zStack({tappable(text("x").frame(20, 20).contentShape(reachingShape(30))),
                        tappable(fillRect(Color::rgb(0, 0, 1)).frame(10, 10)).offset(-60, 0)});
       },
       0, nullptr},
      {"a child overflowing its parent unclipped",
       [] { return zStack({tappable(fillRect(Color::rgb(0, 1, 0)).frame(180, 30)).frame(40, 40)}).frame(60, 60); }, 0, nullptr},
      {"a scaled and moved presentation effect",
       [] { return vStack({tappable(fillRect(Color::rgb(1, 0, 0)).frame(30, 30)), text("y").frame(30, 30)}); }, 0,
       [](RenderNode& root) {
         RenderNode* shape = findKind(root, "shape");
         ASSERT_NE(shape, nullptr);
         shape->effect.scale = 2.5;
         shape->effect.dx = 40;
         shape->effect.dy = -20;
       }},
      {"a scale effect", [] { return tappable(fillRect(Color::rgb(1, 0, 0)).frame(20, 20)).scaleEffect(3).rotationEffect(30); }, 0,
       nullptr},
      {"a clip",
       [] {
         return zStack({tappable(fillRect(Color::rgb(1, 0, 0)).frame(300, 300))}).frame(120, 120).clipShape(Shape::circle());
       },
       0, nullptr},
      {"a view above that refuses hits",
       [] {
         return zStack({tappable(fillRect(Color::rgb(1, 0, 0)).frame(80, 80)),
                        fillRect(Color::rgb(0, 0, 0)).frame(60, 60).allowsHitTesting(false)});
       },
       0, nullptr},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    show(c.view(), size);
    if (c.scrolled != 0) scrollBy(c.scrolled);
    const std::shared_ptr<const RenderNode> shown = presented();
    ASSERT_NE(shown, nullptr);
    expectSameAsFullWalk(*shown, size);
    if (c.alter) {
      // A copy shares the lists, and what was kept for them, until a child is changed.
      RenderNode altered = *shown;
      c.alter(altered);
      expectSameAsFullWalk(altered, size);
    }
  }
}

// Views in the subtree of `n`, itself included.
int viewsIn(const RenderNode& n) {
  int views = 1;
  for (const RenderNode& c : n.children) views += viewsIn(c);
  return views;
}

TEST_F(HitBoundsTest, APointOverOneRowAsksThatRowAlone) {
  show(longList(), {200, 200});
  scrollBy(170);
  const std::shared_ptr<const RenderNode> shown = presented();
  const Point p{100, 95};
  HitWalk full{false, 0}, pruned{true, 0};
  const std::vector<HitStep> path = hitPath(*shown, p, full);
  ASSERT_TRUE(samePath(path, hitPath(*shown, p, pruned)));
  // The step below the list's rows is the row hit.
  std::size_t rowStep = 0;
  while (rowStep < path.size() && std::string_view(path[rowStep].node->node->kind()) != "layout") ++rowStep;
  ASSERT_LT(rowStep + 1, path.size());
  const RenderNode& stack = *path[rowStep].node;
  const std::size_t placed = stack.children.size();
  ASSERT_GT(placed, 10u) << "the window holds rows beyond those that show";
  std::size_t hitRow = 0;
  while (hitRow < placed && &stack.children[hitRow] != path[rowStep + 1].node) ++hitRow;
  ASSERT_LT(hitRow, placed);
  const int rowViews = viewsIn(*path[rowStep + 1].node);
  // The whole walk asks each row after the one hit (the last placed is asked first).
  EXPECT_GE(full.visited, static_cast<int>(rowStep + 1 + (placed - 1 - hitRow)) + rowViews);
  // The views down to the list, and one row's: none of the other rows placed.
  EXPECT_LE(pruned.visited, static_cast<int>(rowStep) + 1 + rowViews);
}

TEST_F(HitBoundsTest, TwoThreadsHitTestOneShownTreeAtOnce) {
  // Each round a tree not yet asked, so both threads work its bounds out and keep them at once.
  for (int round = 0; round < 8; ++round) {
    show(longList(), {200, 200});
    scrollBy(37.0 * round);
    const std::shared_ptr<const RenderNode> shown = presented();
    std::vector<Point> points;
    for (double y = -10.5; y < 210; y += 7) points.push_back({100 + y / 4, y});
    std::vector<std::vector<HitStep>> expected;
    for (Point p : points) expected.push_back(walk(*shown, p, false));

    std::latch start(2);
    std::vector<std::vector<HitStep>> seen[2];
    auto run = [&](int t) {
      start.arrive_and_wait();
      for (Point p : points) seen[t].push_back(hitPath(*shown, p));
    };
    std::thread other(run, 1);
    run(0);
    other.join();
    for (int t = 0; t < 2; ++t) {
      ASSERT_EQ(seen[t].size(), points.size());
      for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(samePath(expected[i], seen[t][i])) << "round " << round << " thread " << t << " point " << i;
    }
  }
}

}  // namespace
}  // namespace ui::hit_bounds_test
