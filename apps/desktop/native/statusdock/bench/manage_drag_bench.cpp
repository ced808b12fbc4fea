// One frame of a drag over the manage page's list of twelve sources at scale 2: the dragged row
// carried onto its neighbour's place, the drop delegate moving it in the store's draft order,
// the list built again and drawn by its view host; against a bare Cairo and Pango program
// drawing the list in the new order (manage_drag.cpp); and the kit's two shares of the frame,
// building and drawing. The closing line gives the kit's frame over the bare program's, minimum
// and median over the repetitions. Run:
//   build/release/bin/statusdock_manage_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes one frame of each side to DIR (kit.png, bare.png), and the
// kit's frame four steps later (kit-dragging.png), and prints how many pixels of each kit frame
// differ from the bare one, and by how much at most, instead.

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

// How many pixels of two frames of one size differ, and by how much at most in a channel.
void printApart(const char* what, cairo_surface_t* kit, cairo_surface_t* bare) {
  cairo_surface_flush(kit);
  cairo_surface_flush(bare);
  const int w = cairo_image_surface_get_width(kit), h = cairo_image_surface_get_height(kit);
  const int stride = cairo_image_surface_get_stride(kit);
  const unsigned char* a = cairo_image_surface_get_data(kit);
  const unsigned char* b = cairo_image_surface_get_data(bare);
  long differing = 0;
  int largest = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool differs = false;
      for (int ch = 0; ch < 4; ++ch) {
        const int d = std::abs(int(a[y * stride + 4 * x + ch]) - int(b[y * stride + 4 * x + ch]));
        largest = std::max(largest, d);
        differs = differs || d > 0;
      }
      differing += differs ? 1 : 0;
    }
  }
  std::printf("%s: %ld of %d pixels differ, by at most %d of 255 in a channel\n", what, differing, w * h, largest);
}

int writeFrames(const std::string& dir) {
  KitManageDrag kit;
  kit.step();
  const BareManageList bare;
  if (!(kit.size() == bare.size()))
    std::fprintf(stderr, "the kit's list is %gx%g, the bare one %gx%g\n", kit.size().width, kit.size().height,
                 bare.size().width, bare.size().height);
  const std::vector<int> expected = bareOrder(true);
  const auto checkOrder = [&] {
    const std::vector<std::string> order = kit.order();
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] != statusdock::bench::rowTitle(expected[i])) std::fprintf(stderr, "row %zu is %s\n", i, order[i].c_str());
    }
  };
  checkOrder();
  const ui::SurfacePtr kitSurface = surfaceOf(kit.size()), bareSurface = surfaceOf(kit.size()),
                       draggingSurface = surfaceOf(kit.size());
  frameOnto(kitSurface.get(), [&](cairo_t* cr) { kit.draw(cr, kScale); });
  frameOnto(bareSurface.get(), [&](cairo_t* cr) { bare.draw(cr, kScale, expected, kDraggedRow); });
  printApart("the first frame", kitSurface.get(), bareSurface.get());
  // A frame of the drag under way, as the bench draws it: the rows that keep their place painted
  // from the layers the frames before drew them into, the two that trade places drawn afresh.
  for (int i = 0; i < 4; ++i) {
    kit.step();
    frameOnto(draggingSurface.get(), [&](cairo_t* cr) { kit.draw(cr, kScale); });
  }
  checkOrder();
  printApart("a frame four steps on", draggingSurface.get(), bareSurface.get());
  const auto write = [&](cairo_surface_t* s, const char* name) {
    return cairo_surface_write_to_png(s, (dir + "/" + name).c_str()) == CAIRO_STATUS_SUCCESS;
  };
  const bool ok = write(kitSurface.get(), "kit.png") && write(draggingSurface.get(), "kit-dragging.png") &&
                  write(bareSurface.get(), "bare.png");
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
