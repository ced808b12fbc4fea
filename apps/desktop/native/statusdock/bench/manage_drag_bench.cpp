// One frame of a drag over the manage page's list of twelve sources at scale 2: the dragged row
// carried onto its neighbour's place, the drop delegate moving it in the store's draft order,
// the list built again and drawn by its view host; against a bare Cairo and Pango program
// drawing the list in the new order (manage_drag.cpp); and the kit's two shares of the frame,
// building and drawing. The closing line gives the kit's frame over the bare program's, minimum
// and median over the repetitions. Before timing, both sides draw the list after the first move
// and four moves on, and the bench stops if their frames or the rows' order differ. Run:
//   build/release/bin/statusdock_manage_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes the two sides' frames of the step they differ most at
// (manage-kit.png, manage-bare.png, manage-apart.png) to DIR instead.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/bench/manage_drag.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "testkit/bench/frame_onto.h"
#include "graphics/gobject_handles.h"

namespace {

using statusdock::bench::BareManageList;
using statusdock::bench::kDraggedRow;
using statusdock::bench::KitManageDrag;
using testkit::bench::frameOnto;

constexpr double kScale = 2;

graphics::SurfacePtr surfaceOf(ui::Size size) {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(size.width * kScale)),
                                                   static_cast<int>(std::ceil(size.height * kScale))));
}

// The order after `steps` moves: the dragged row and its neighbour change places each step.
std::vector<int> bareOrder(bool moved) {
  std::vector<int> order;
  for (int i = 0; i < statusdock::bench::kManageRows; ++i) order.push_back(i);
  if (moved) std::swap(order[kDraggedRow], order[kDraggedRow + 1]);
  return order;
}

void kitDragFrame(benchmark::State& state) {
  KitManageDrag kit;
  const graphics::SurfacePtr surface = surfaceOf(kit.size());
  for (auto _ : state) {
    kit.step();
    frameOnto(surface.get(), [&](cairo_t* cr) { kit.draw(cr, kScale); });
  }
}
BENCHMARK(kitDragFrame)->Unit(benchmark::kMicrosecond);

// The drawing share of that frame: the list drawn again as it stands.
void kitDragDrawing(benchmark::State& state) {
  KitManageDrag kit;
  const graphics::SurfacePtr surface = surfaceOf(kit.size());
  for (auto _ : state) frameOnto(surface.get(), [&](cairo_t* cr) { kit.draw(cr, kScale); });
}
BENCHMARK(kitDragDrawing)->Unit(benchmark::kMicrosecond);

// The building share: the carried row moved, the rows built again and laid out.
void kitDragBuild(benchmark::State& state) {
  KitManageDrag kit;
  for (auto _ : state) kit.step();
}
BENCHMARK(kitDragBuild)->Unit(benchmark::kMicrosecond);

void bareDragFrame(benchmark::State& state) {
  const BareManageList bare;
  const graphics::SurfacePtr surface = surfaceOf(bare.size());
  const std::vector<int> orders[2] = {bareOrder(false), bareOrder(true)};
  bool moved = false;
  for (auto _ : state) {
    moved = !moved;
    frameOnto(surface.get(), [&](cairo_t* cr) { bare.draw(cr, kScale, orders[moved ? 1 : 0], kDraggedRow); });
  }
}
BENCHMARK(bareDragFrame)->Unit(benchmark::kMicrosecond);

// Both sides' lists after the first move and a few moves on. From the second step on, the kit
// paints the rows that keep their place from the layers earlier frames drew them into and draws
// the two that trade places afresh.
bool framesAgree(const std::optional<std::string>& folder) {
  testkit::bench::FrameCheck check("manage", {.levels = 8, .share = 0.0001});
  KitManageDrag kit;
  const BareManageList bare;
  const graphics::SurfacePtr kitSurface = surfaceOf(kit.size()), bareSurface = surfaceOf(bare.size());
  bool inOrder = true;
  for (int step = 1; step <= 5; ++step) {
    kit.step();
    const std::vector<int> expected = bareOrder(step % 2 == 1);
    const std::vector<std::string> order = kit.order();
    for (std::size_t i = 0; i < order.size() && i < expected.size(); ++i) {
      if (order[i] != statusdock::bench::rowTitle(expected[i])) {
        std::fprintf(stderr, "manage: after %d steps the kit's row %zu is %s\n", step, i, order[i].c_str());
        inOrder = false;
      }
    }
    frameOnto(kitSurface.get(), [&](cairo_t* cr) { kit.draw(cr, kScale); });
    frameOnto(bareSurface.get(), [&](cairo_t* cr) { bare.draw(cr, kScale, expected, kDraggedRow); });
    check.compare("step " + std::to_string(step), kitSurface.get(), bareSurface.get());
  }
  return check.verdict(folder) && inOrder;
}

}  // namespace

int main(int argc, char** argv) {
  return testkit::bench::benchMain(argc, argv, framesAgree,
                                   {{"kit/bare, a drag frame over twelve manage rows", "kitDragFrame",
                                     "bareDragFrame"}});
}
