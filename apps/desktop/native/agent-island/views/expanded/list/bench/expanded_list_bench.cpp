// The expanded island of sixty sessions at scale 2, through the program's own path against a
// bare Cairo and Pango program drawing the same frame:
// - one host update applied and drawn: the line decoded as the program's reader decodes it,
//   applied to the island's controller and the panel drawn, against the same line decoded and
//   the frame drawn by hand. The host sends an update each time a session changes; in this one
//   the running session at the top of the list changed. A heavier pair changes all fifteen
//   running sessions at once;
// - one frame of scrolling the list: a scroll-wheel step over the list and the panel drawn,
//   against the frame drawn by hand at the list's new offset.
// Before timing, both sides draw the island at rest, after each pair's update and scrolled, and
// the bench stops if their frames differ by more than the bare program's marks (discs in place
// of symbols and pictures) account for. The closing lines give the ratios. Run:
//   build/release/bin/notchbar_expanded_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes the two sides' frames of the moment they differ most
// (expanded-kit.png, expanded-bare.png, expanded-apart.png) and the kit's render tree (kit.json)
// to DIR instead.

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "apps/desktop/native/agent-island/views/expanded/list/bench/bare_expanded_island.h"
#include "apps/desktop/native/agent-island/views/expanded/list/testing/live_expanded_island.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "testkit/bench/frame_onto.h"
#include "graphics/gobject_handles.h"

namespace notchbar::bench {

graphics::SurfacePtr surfaceFor(double width, double height) {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width * kScale),
                                                   static_cast<int>(height * kScale)));
}

namespace {

// Scrolling moves the list by this much each frame, down and back up.
constexpr double kScrollStep = 12;

void appliedAndDrawn(benchmark::State& state, const UpdateLines& (LiveExpandedIsland::*lines)() const) {
  LiveExpandedIsland island;
  const graphics::SurfacePtr surface = surfaceFor(island.width(), island.height());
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
  const graphics::SurfacePtr surface = surfaceFor(island.width(), island.height());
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
  const graphics::SurfacePtr surface = surfaceFor(island.width(), island.height());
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
  const graphics::SurfacePtr surface = surfaceFor(island.width(), island.height());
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
  const graphics::SurfacePtr surface = surfaceFor(b.island.width(), b.island.height());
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
  const graphics::SurfacePtr surface = surfaceFor(b.island.width(), b.island.height());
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

// Both sides' frames: the island at rest, after each pair's second line (the bare program draws
// the frame it shaped at first, so the changed details count against it), and with the list
// scrolled to both places the scrolling pair draws. The bare program draws a disc of the tint
// where the kit draws a symbol, a mark or a picture, and its own corners on the body, cards and
// buttons: those pixels stand apart, about 1 % of the frame. Texts, fills and outlines must fall
// where the kit puts them.
bool framesAgree(const std::optional<std::string>& folder) {
  testkit::bench::FrameCheck check("expanded", {.levels = 16, .share = 0.015});
  LiveExpandedIsland island;
  const BareExpandedIsland bare(island.dump());
  const graphics::SurfacePtr kit = surfaceFor(island.width(), island.height());
  const graphics::SurfacePtr drawn = surfaceFor(island.width(), island.height());
  const auto compare = [&](const std::string& moment, double offset) {
    testkit::bench::frameOnto(kit.get(), [&](cairo_t* cr) { island.draw(cr); });
    testkit::bench::frameOnto(drawn.get(), [&](cairo_t* cr) { bare.draw(cr, kScale, offset); });
    check.compare(moment, kit.get(), drawn.get());
  };
  compare("at rest", 0);
  island.applyLine(island.lines().second);
  compare("after one session's update", 0);
  island.applyLine(island.everyRunningLines().second);
  compare("after every running session's update", 0);
  island.applyLine(island.lines().first);
  island.scrollList(100);
  compare("scrolled 100 points", 100);
  island.scrollList(kScrollStep);
  compare("scrolled a step further", 100 + kScrollStep);
  if (folder) std::ofstream(*folder + "/kit.json") << island.dump().dump(1) << "\n";
  return check.verdict(folder);
}

}  // namespace
}  // namespace notchbar::bench

int main(int argc, char** argv) {
  return testkit::bench::benchMain(
      argc, argv, notchbar::bench::framesAgree,
      {{"kit/bare, one host update of sixty sessions applied and drawn", "updateAppliedKit", "updateDecodedBare"},
       {"kit/bare, one host update changing all fifteen running sessions", "everyRunningUpdateAppliedKit",
        "everyRunningUpdateDecodedBare"},
       {"kit/bare, one frame of scrolling the list", "scrollFrameKit", "scrollFrameBare"}});
}
