// The expanded island of sixty sessions at scale 2, through the program's own path against a
// bare Cairo and Pango program drawing the same frame:
// - one host update applied and drawn: the line decoded as the program's reader decodes it,
//   applied to the island's controller and the panel drawn, against the same line decoded and
//   the frame drawn by hand. The host sends an update each time a session changes; in this one
//   the running session at the top of the list changed. A heavier pair changes all fifteen
//   running sessions at once;
// - one frame of scrolling the list: a scroll-wheel step over the list and the panel drawn,
//   against the frame drawn by hand at the list's new offset.
// Each pair is checked to draw the same picture (--write-frames DIR writes both sides' frames
// and says how many pixels differ). The closing lines give the ratios. Run:
//   build/release/bin/notchbar_expanded_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "apps/desktop/native/agent-island/views/expanded/list/bench/bare_expanded_island.h"
#include "apps/desktop/native/agent-island/views/expanded/list/bench/live_expanded_island.h"
#include "testkit/bench/frame_onto.h"
#include "testkit/bench/ratio_reporter.h"
#include "ui/draw/gobject_handles.h"

namespace notchbar::bench {

ui::SurfacePtr surfaceFor(double width, double height) {
  return ui::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width * kScale),
                                                   static_cast<int>(height * kScale)));
}

namespace {

// Scrolling moves the list by this much each frame, down and back up.
constexpr double kScrollStep = 12;

void appliedAndDrawn(benchmark::State& state, const UpdateLines& (LiveExpandedIsland::*lines)() const) {
  LiveExpandedIsland island;
  const ui::SurfacePtr surface = surfaceFor(island.width(), island.height());
  bool second = true;
  for (auto _ : state) {
    island.applyLine(second ? (island.*lines)().second : (island.*lines)().first);
    second = !second;
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { island.draw(cr); });
  }
}

void updateAppliedKit(benchmark::State& state) { appliedAndDrawn(state, &LiveExpandedIsland::lines); }
BENCHMARK(updateAppliedKit)->Unit(benchmark::kMicrosecond);

void everyRunningUpdateAppliedKit(benchmark::State& state) {
  appliedAndDrawn(state, &LiveExpandedIsland::everyRunningLines);
}
BENCHMARK(everyRunningUpdateAppliedKit)->Unit(benchmark::kMicrosecond);

void scrollFrameKit(benchmark::State& state) {
  LiveExpandedIsland island;
  const ui::SurfacePtr surface = surfaceFor(island.width(), island.height());
  island.scrollList(100);
  bool down = true;
  for (auto _ : state) {
    island.scrollList(down ? kScrollStep : -kScrollStep);
    down = !down;
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { island.draw(cr); });
  }
}
BENCHMARK(scrollFrameKit)->Unit(benchmark::kMicrosecond);

// The kit's applying alone (decoding, resolving, laying out), nothing drawn: the update's share
// of updateAppliedKit that is not drawing.
void updateAppliedOnlyKit(benchmark::State& state) {
  LiveExpandedIsland island;
  bool second = true;
  for (auto _ : state) {
    island.applyLine(second ? island.lines().second : island.lines().first);
    second = !second;
  }
}
BENCHMARK(updateAppliedOnlyKit)->Unit(benchmark::kMicrosecond);

// The kit's drawing alone, the frame at rest drawn again.
void drawingOnlyKit(benchmark::State& state) {
  LiveExpandedIsland island;
  const ui::SurfacePtr surface = surfaceFor(island.width(), island.height());
  for (auto _ : state) testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { island.draw(cr); });
}
BENCHMARK(drawingOnlyKit)->Unit(benchmark::kMicrosecond);

// An update in which only the host's time moved on, so no row shows anything new: applied
// alone, and applied and drawn. What these cost beyond decoding and the frame at rest is the
// update's fixed share, apart from the rows it changes.
struct UnchangedRowsLines {
  explicit UnchangedRowsLines(const LiveExpandedIsland& island)
      : lines{island.lineAt(1767225600000.0, "Running the tests"), island.lineAt(1767225601000.0, "Running the tests")} {}
  std::string lines[2];
};

void updateUnchangedRowsOnlyKit(benchmark::State& state) {
  LiveExpandedIsland island;
  const auto [lines] = UnchangedRowsLines(island);
  bool second = true;
  for (auto _ : state) {
    island.applyLine(lines[second ? 1 : 0]);
    second = !second;
  }
}
BENCHMARK(updateUnchangedRowsOnlyKit)->Unit(benchmark::kMicrosecond);

void updateUnchangedRowsKit(benchmark::State& state) {
  LiveExpandedIsland island;
  const ui::SurfacePtr surface = surfaceFor(island.width(), island.height());
  const auto [lines] = UnchangedRowsLines(island);
  bool second = true;
  for (auto _ : state) {
    island.applyLine(lines[second ? 1 : 0]);
    second = !second;
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { island.draw(cr); });
  }
}
BENCHMARK(updateUnchangedRowsKit)->Unit(benchmark::kMicrosecond);

// ---- The same frames by hand

// The bare program's frame, shaped from the island as it first shows.
struct Bare {
  LiveExpandedIsland island;
  BareExpandedIsland bare{island.dump()};
};

void decodedAndDrawn(benchmark::State& state, const UpdateLines& (LiveExpandedIsland::*lines)() const) {
  Bare b;
  const ui::SurfacePtr surface = surfaceFor(b.island.width(), b.island.height());
  bool second = true;
  for (auto _ : state) {
    HostCommand command = interpretHostLine(second ? (b.island.*lines)().second : (b.island.*lines)().first);
    second = !second;
    benchmark::DoNotOptimize(command);
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { b.bare.draw(cr, kScale, 0); });
  }
}

void updateDecodedBare(benchmark::State& state) { decodedAndDrawn(state, &LiveExpandedIsland::lines); }
BENCHMARK(updateDecodedBare)->Unit(benchmark::kMicrosecond);

void everyRunningUpdateDecodedBare(benchmark::State& state) {
  decodedAndDrawn(state, &LiveExpandedIsland::everyRunningLines);
}
BENCHMARK(everyRunningUpdateDecodedBare)->Unit(benchmark::kMicrosecond);

void scrollFrameBare(benchmark::State& state) {
  Bare b;
  const ui::SurfacePtr surface = surfaceFor(b.island.width(), b.island.height());
  bool down = true;
  for (auto _ : state) {
    const double offset = 100 + (down ? kScrollStep : 0);
    down = !down;
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { b.bare.draw(cr, kScale, offset); });
  }
}
BENCHMARK(scrollFrameBare)->Unit(benchmark::kMicrosecond);

// Decoding the line alone, as both sides do.
void decodeOnly(benchmark::State& state) {
  LiveExpandedIsland island;
  for (auto _ : state) benchmark::DoNotOptimize(interpretHostLine(island.lines().second));
}
BENCHMARK(decodeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace notchbar::bench

namespace {

// How many pixels of two frames differ by more than 16 in a channel.
long differing(cairo_surface_t* a, cairo_surface_t* b) {
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  const int stride = cairo_image_surface_get_stride(a);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  long n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; x += 4) {
      bool differs = false;
      for (int c = 0; c < 4; ++c) differs |= std::abs(pa[y * stride + x + c] - pb[y * stride + x + c]) > 16;
      n += differs;
    }
  return n;
}

// Both sides' frames of the island at rest and scrolled, and how far they differ.
int writeFrames(const std::string& dir) {
  using namespace notchbar::bench;
  LiveExpandedIsland island;
  const BareExpandedIsland bare(island.dump());
  std::ofstream(dir + "/kit.json") << island.dump().dump(1) << "\n";
  const double pixels = island.width() * island.height() * kScale * kScale;
  for (const double offset : {0.0, 100.0}) {
    if (offset > 0) island.scrollList(offset);
    const ui::SurfacePtr kit = surfaceFor(island.width(), island.height());
    const ui::SurfacePtr drawn = surfaceFor(island.width(), island.height());
    testkit::bench::frameOnto(kit.get(), [&](cairo_t* cr) { island.draw(cr); });
    testkit::bench::frameOnto(drawn.get(), [&](cairo_t* cr) { bare.draw(cr, kScale, offset); });
    const std::string name = offset > 0 ? "-scrolled" : "";
    cairo_surface_write_to_png(kit.get(), (dir + "/kit" + name + ".png").c_str());
    cairo_surface_write_to_png(drawn.get(), (dir + "/bare" + name + ".png").c_str());
    const long n = differing(kit.get(), drawn.get());
    std::printf("list at %g: %ld of %.0f pixels differ (%.2f%%)\n", offset, n, pixels, 100.0 * static_cast<double>(n) / pixels);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-frames") == 0) return writeFrames(argv[2]);
  return testkit::bench::runWithRatios(
      argc, argv,
      {{"kit/bare, one host update of sixty sessions applied and drawn", "updateAppliedKit", "updateDecodedBare"},
       {"kit/bare, one host update changing all fifteen running sessions", "everyRunningUpdateAppliedKit",
        "everyRunningUpdateDecodedBare"},
       {"kit/bare, one frame of scrolling the list", "scrollFrameKit", "scrollFrameBare"}});
}
