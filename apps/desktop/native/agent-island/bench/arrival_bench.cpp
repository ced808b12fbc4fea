// A session arriving at the top of the expanded island's list, at 60 and at 200 sessions, through
// the program's own path against a bare Cairo and Pango program drawing the same animation:
// - the kit: the host's update line decoded and applied to the island's controller, then every
//   frame of the island's spring drawn at 60 frames a second at scale 2, as the rows in sight
//   move down a slot to make room;
// - bare: the same line decoded, then the same frames drawn by hand. Each frame's pieces (where
//   every card, text and mark of the rows in sight stands at that moment) are read from the kit's
//   frame at the same moment before timing, and the texts shaped then, so the bare side pays for
//   drawing alone. While the rows move it draws them on whole device pixels, as the kit does.
// Before timing, each frame of both sides is compared pixel by pixel (testkit/bench/frame_check.h):
// a pair that drew different islands would time different work. An arrival's cost should follow
// the rows in sight, not the list: the closing lines give each side's ratio and the kit's cost at
// 200 against 60. Run:
//   build/release/bin/notchbar_arrival_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes the two sides' frames of the moment they differ most, at
// each count of sessions (arrival-60-kit.png, arrival-60-bare.png, arrival-60-apart.png, ...), to
// DIR instead.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "apps/desktop/native/agent-island/views/expanded/list/bench/bare_expanded_island.h"
#include "apps/desktop/native/agent-island/views/expanded/list/testing/live_expanded_island.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "testkit/bench/frame_onto.h"
#include "graphics/gobject_handles.h"

namespace notchbar::bench {
namespace {

constexpr double kFrame = 1.0 / 60;
// The island's spring has brought the rows to rest within this many frames.
constexpr int kFrames = 48;
// The bare side draws marks and symbols as discs of their tint: its frames differ from the kit's
// in about 1.2 % of the pixels. A frame of the arrival may differ a little more (edges of
// moving cards fall on other pixels), not by a misplaced row.
constexpr testkit::bench::Tolerance kFramesApart{.levels = 16, .share = 0.017};

graphics::SurfacePtr surfaceFor(const LiveExpandedIsland& island) {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(island.width() * kScale),
                                                   static_cast<int>(island.height() * kScale)));
}

// The island back as it was before the arrival, its animations at rest.
void settleBack(LiveExpandedIsland& island) {
  island.applyLine(island.lines().first);
  island.advance(1);
}

// One arrival: the line applied and each frame of the spring drawn.
void arrive(LiveExpandedIsland& island, const std::string& arrival, cairo_surface_t* surface) {
  island.applyLine(arrival);
  for (int f = 0; f < kFrames; ++f) {
    island.advance(kFrame);
    testkit::bench::frameOnto(surface, [&](cairo_t* cr) { island.draw(cr); });
  }
}

// Where the rows stand once the arrival has played.
BareExpandedIsland::RowPlaces placesAfter(LiveExpandedIsland& island, const std::string& arrival) {
  island.applyLine(arrival);
  island.advance(1);
  BareExpandedIsland::RowPlaces places = BareExpandedIsland::rowPlacesOf(island.dump());
  settleBack(island);
  return places;
}

// The bare program's frames of one arrival, read from the kit's island at the same moments.
std::vector<std::unique_ptr<BareExpandedIsland>> bareFrames(LiveExpandedIsland& island, const std::string& arrival,
                                                            const BareExpandedIsland::RowPlaces& resting) {
  std::vector<std::unique_ptr<BareExpandedIsland>> frames;
  island.applyLine(arrival);
  for (int f = 0; f < kFrames; ++f) {
    island.advance(kFrame);
    frames.push_back(std::make_unique<BareExpandedIsland>(island.dump(), true, &resting, kScale));
  }
  settleBack(island);
  return frames;
}

void arrivalKit(benchmark::State& state, std::size_t sessions) {
  LiveExpandedIsland island(sessions);
  const graphics::SurfacePtr surface = surfaceFor(island);
  const std::string arrival = island.arrivalLine();
  for (auto _ : state) {
    arrive(island, arrival, surface.get());
    state.PauseTiming();
    settleBack(island);
    state.ResumeTiming();
  }
}

void arrivalBare(benchmark::State& state, std::size_t sessions) {
  LiveExpandedIsland island(sessions);
  const graphics::SurfacePtr surface = surfaceFor(island);
  const std::string arrival = island.arrivalLine();
  const BareExpandedIsland::RowPlaces resting = placesAfter(island, arrival);
  const auto frames = bareFrames(island, arrival, resting);
  for (auto _ : state) {
    HostCommand command = interpretHostLine(arrival);
    benchmark::DoNotOptimize(command);
    for (const auto& frame : frames)
      testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { frame->draw(cr, kScale, 0); });
  }
}

void arrivalKit60(benchmark::State& state) { arrivalKit(state, 60); }
void arrivalKit200(benchmark::State& state) { arrivalKit(state, 200); }
void arrivalBare60(benchmark::State& state) { arrivalBare(state, 60); }
void arrivalBare200(benchmark::State& state) { arrivalBare(state, 200); }
BENCHMARK(arrivalKit60)->Unit(benchmark::kMillisecond);
BENCHMARK(arrivalKit200)->Unit(benchmark::kMillisecond);
BENCHMARK(arrivalBare60)->Unit(benchmark::kMillisecond);
BENCHMARK(arrivalBare200)->Unit(benchmark::kMillisecond);

// Both sides' frames at rest before the arrival and at each frame of it, at 60 and at 200
// sessions.
bool framesAgree(const std::optional<std::string>& folder) {
  bool agree = true;
  for (const std::size_t sessions : {std::size_t{60}, std::size_t{200}}) {
    testkit::bench::FrameCheck check("arrival-" + std::to_string(sessions), kFramesApart);
    LiveExpandedIsland island(sessions);
    const graphics::SurfacePtr kit = surfaceFor(island), bare = surfaceFor(island);
    {
      const BareExpandedIsland still(island.dump(), true);
      testkit::bench::frameOnto(kit.get(), [&](cairo_t* cr) { island.draw(cr); });
      testkit::bench::frameOnto(bare.get(), [&](cairo_t* cr) { still.draw(cr, kScale, 0); });
      check.compare("at rest", kit.get(), bare.get());
    }
    const BareExpandedIsland::RowPlaces resting = placesAfter(island, island.arrivalLine());
    island.applyLine(island.arrivalLine());
    for (int f = 0; f < kFrames; ++f) {
      island.advance(kFrame);
      const BareExpandedIsland byHand(island.dump(), true, &resting, kScale);
      testkit::bench::frameOnto(kit.get(), [&](cairo_t* cr) { island.draw(cr); });
      testkit::bench::frameOnto(bare.get(), [&](cairo_t* cr) { byHand.draw(cr, kScale, 0); });
      check.compare("frame " + std::to_string(f + 1), kit.get(), bare.get());
    }
    agree = check.verdict(folder) && agree;
  }
  return agree;
}

}  // namespace
}  // namespace notchbar::bench

int main(int argc, char** argv) {
  using namespace notchbar::bench;
  return testkit::bench::benchMain(argc, argv, framesAgree,
                                   {{"kit/bare, an arrival at 60 sessions", "arrivalKit60", "arrivalBare60"},
                                    {"kit/bare, an arrival at 200 sessions", "arrivalKit200", "arrivalBare200"},
                                    {"kit at 200 sessions/kit at 60", "arrivalKit200", "arrivalKit60"},
                                    {"bare at 200 sessions/bare at 60", "arrivalBare200", "arrivalBare60"}});
}
