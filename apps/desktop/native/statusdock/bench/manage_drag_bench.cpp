// One frame of a drag over the manage page's list of twelve sources at scale 2: the dragged row
// carried onto its neighbour's place, the drop delegate moving it in the store's draft order,
// the list built again and drawn by its view host; against a bare Cairo and Pango program
// drawing the list in the new order (manage_drag.cpp); and the kit's two shares of the frame,
// building and drawing. The closing line gives the kit's frame over the bare program's, minimum
// and median over the repetitions. Run:
//   build/release/bin/statusdock_manage_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes one frame of each side to DIR (kit.png, bare.png) and
// prints how many pixels differ, and by how much at most, instead.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/bench/manage_drag.h"
#include "testkit/bench/frame_onto.h"
#include "testkit/bench/ratio_reporter.h"
#include "ui/draw/gobject_handles.h"

namespace {

using statusdock::bench::BareManageList;
using statusdock::bench::kDraggedRow;
using statusdock::bench::KitManageDrag;
using testkit::bench::frameOnto;

constexpr double kScale = 2;

ui::SurfacePtr surfaceOf(ui::Size size) {
  return ui::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(size.width * kScale)),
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
  const ui::SurfacePtr surface = surfaceOf(kit.size());
  for (auto _ : state) {
    kit.step();
    frameOnto(surface.get(), [&](cairo_t* cr) { kit.draw(cr, kScale); });
  }
}
BENCHMARK(kitDragFrame)->Unit(benchmark::kMicrosecond);

// The drawing share of that frame: the list drawn again as it stands.
void kitDragDrawing(benchmark::State& state) {
  KitManageDrag kit;
  const ui::SurfacePtr surface = surfaceOf(kit.size());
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
  const ui::SurfacePtr surface = surfaceOf(bare.size());
  const std::vector<int> orders[2] = {bareOrder(false), bareOrder(true)};
  bool moved = false;
  for (auto _ : state) {
    moved = !moved;
    frameOnto(surface.get(), [&](cairo_t* cr) { bare.draw(cr, kScale, orders[moved ? 1 : 0], kDraggedRow); });
  }
}
BENCHMARK(bareDragFrame)->Unit(benchmark::kMicrosecond);

int writeFrames(const std::string& dir) {
  KitManageDrag kit;
  kit.step();
  const BareManageList bare;
  if (!(kit.size() == bare.size()))
    std::fprintf(stderr, "the kit's list is %gx%g, the bare one %gx%g\n", kit.size().width, kit.size().height,
                 bare.size().width, bare.size().height);
  const std::vector<std::string> order = kit.order();
  const std::vector<int> expected = bareOrder(true);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] != statusdock::bench::rowTitle(expected[i])) std::fprintf(stderr, "row %zu is %s\n", i, order[i].c_str());
  }
  const ui::SurfacePtr kitSurface = surfaceOf(kit.size()), bareSurface = surfaceOf(kit.size());
  frameOnto(kitSurface.get(), [&](cairo_t* cr) { kit.draw(cr, kScale); });
  frameOnto(bareSurface.get(), [&](cairo_t* cr) { bare.draw(cr, kScale, expected, kDraggedRow); });
  // How far apart the two frames are.
  const int w = cairo_image_surface_get_width(kitSurface.get()), h = cairo_image_surface_get_height(kitSurface.get());
  const int stride = cairo_image_surface_get_stride(kitSurface.get());
  const unsigned char* a = cairo_image_surface_get_data(kitSurface.get());
  const unsigned char* b = cairo_image_surface_get_data(bareSurface.get());
  long differing = 0;
  int largest = 0;
  for (int y = 0; y < h; ++y) {
    bool differs = false;
    for (int x = 0; x < w; ++x) {
      differs = false;
      for (int ch = 0; ch < 4; ++ch) {
        const int d = std::abs(int(a[y * stride + 4 * x + ch]) - int(b[y * stride + 4 * x + ch]));
        largest = std::max(largest, d);
        differs = differs || d > 0;
      }
      differing += differs ? 1 : 0;
    }
  }
  std::printf("%ld of %d pixels differ, by at most %d of 255 in a channel\n", differing, w * h, largest);
  const bool ok = cairo_surface_write_to_png(kitSurface.get(), (dir + "/kit.png").c_str()) == CAIRO_STATUS_SUCCESS &&
                  cairo_surface_write_to_png(bareSurface.get(), (dir + "/bare.png").c_str()) == CAIRO_STATUS_SUCCESS;
  if (!ok) std::fprintf(stderr, "cannot write the frames to %s\n", dir.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-frames") == 0) return writeFrames(argv[2]);
  return testkit::bench::runWithRatios(argc, argv,
                                       {{"kit/bare, a drag frame over twelve manage rows", "kitDragFrame",
                                         "bareDragFrame"}});
}
