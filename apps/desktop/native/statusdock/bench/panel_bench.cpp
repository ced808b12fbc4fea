// One frame of statusdock's panel at rest while one source's tube ripples: the real panel in its
// view host, where the tube's timeline builds its surface again each period and the host draws
// the frame, against a bare Cairo and Pango program drawing the same frame (bare_panel_frame.cpp).
// The closing line gives the kit's frame over the bare program's, minimum and median over the
// repetitions. Before timing, both sides draw the same moments of the ripple and the bench stops
// if their frames differ. Run:
//   build/release/bin/statusdock_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes the two sides' frames of the moment they differ most
// (panel-kit.png, panel-bare.png, panel-apart.png) and the kit's render tree (kit.json) to DIR
// instead.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "apps/desktop/native/statusdock/bench/bare_panel_frame.h"
#include "apps/desktop/native/statusdock/bench/live_panel.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "testkit/bench/frame_onto.h"
#include "platform/clock.h"
#include "graphics/gobject_handles.h"

namespace {

using statusdock::bench::kFrameScale;
using statusdock::bench::LivePanel;

using testkit::bench::frameOnto;

// The first frames after the panel is built make what later frames keep (shaped texts, kept
// layers and pixels, the shadow's mask) and take 15 to 45 ms each, against about 3 ms for a
// steady frame: a short run would time them as the panel's frame. Each side draws these first.
constexpr int kWarmFrames = 4;

void warm(LivePanel& panel, cairo_surface_t* surface) {
  for (int f = 0; f < kWarmFrames; ++f) {
    panel.nextPeriod();
    frameOnto(surface, [&](cairo_t* cr) { panel.draw(cr); });
  }
}

// A tube's period passes, its timeline builds the surface again, and the panel is drawn.
void rippleFrameOfPanel(benchmark::State& state) {
  LivePanel panel;
  const graphics::SurfacePtr surface = panel.surface();
  warm(panel, surface.get());
  for (auto _ : state) {
    panel.nextPeriod();
    frameOnto(surface.get(), [&](cairo_t* cr) { panel.draw(cr); });
  }
}
BENCHMARK(rippleFrameOfPanel)->Unit(benchmark::kMillisecond);

// A whole frame of the panel as its window shows it, in absolute time (the pair above hides what
// both sides draw alike), once its first frames are drawn: at rest (nothing moves; the frame is
// drawn again as a window server asks for it) and with the first source's tube rippling, over 1,
// 8 and 64 sources, most of the last out of sight. A frame costs what changed and what shows,
// not the sources below the fold.
void panelFrame(benchmark::State& state) {
  LivePanel panel({.sources = static_cast<int>(state.range(0)), .rippling = state.range(1) != 0});
  const graphics::SurfacePtr surface = panel.surface();
  warm(panel, surface.get());
  for (auto _ : state) {
    panel.nextPeriod();
    frameOnto(surface.get(), [&](cairo_t* cr) { panel.draw(cr); });
  }
}
BENCHMARK(panelFrame)
    ->ArgNames({"sources", "rippling"})
    ->ArgsProduct({{1, 8, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The kit's share of that frame before drawing: the timeline built again and what it changed laid
// out and presented.
void rippleTickOfPanel(benchmark::State& state) {
  LivePanel panel;
  warm(panel, panel.surface().get());
  for (auto _ : state) panel.nextPeriod();
}
BENCHMARK(rippleTickOfPanel)->Unit(benchmark::kMillisecond);

// The bare program: the frame drawn straight with Cairo and Pango, its texts shaped once, at the
// same moments as the kit's frames.
void bareRippleFrame(benchmark::State& state) {
  statusdock::bench::BarePanelFrame bare(statusdock::bench::kPanelSize);
  const graphics::SurfacePtr surface = statusdock::bench::frameSurface(statusdock::bench::kPanelSize);
  platform::WallTime now = statusdock::bench::kSettledAt;
  const auto period = std::chrono::duration_cast<platform::Duration>(platform::seconds(statusdock::bench::kTubePeriod));
  for (int f = 0; f < kWarmFrames; ++f) {
    now += period;
    frameOnto(surface.get(), [&](cairo_t* cr) { bare.draw(cr, kFrameScale, now); });
  }
  for (auto _ : state) {
    now += period;
    frameOnto(surface.get(), [&](cairo_t* cr) { bare.draw(cr, kFrameScale, now); });
  }
}
BENCHMARK(bareRippleFrame)->Unit(benchmark::kMillisecond);

// Both sides' frames over a few periods of the ripple. The bare program draws from figures of
// the kit's layout; when that layout moves, the frames part. Text, pictures and gradients are
// drawn by the same calls on both sides; the kit composites some layers in 8-bit steps.
bool framesAgree(const std::optional<std::string>& folder) {
  testkit::bench::FrameCheck check("panel", {.levels = 8, .share = 0.0002});
  LivePanel panel;
  statusdock::bench::BarePanelFrame bare(statusdock::bench::kPanelSize);
  const graphics::SurfacePtr kit = panel.surface();
  const graphics::SurfacePtr drawn = statusdock::bench::frameSurface(statusdock::bench::kPanelSize);
  for (int period = 1; period <= 12; ++period) {
    panel.nextPeriod();
    frameOnto(kit.get(), [&](cairo_t* cr) { panel.draw(cr); });
    frameOnto(drawn.get(), [&](cairo_t* cr) { bare.draw(cr, kFrameScale, platform::wallNow()); });
    check.compare("period " + std::to_string(period), kit.get(), drawn.get());
  }
  if (folder) std::ofstream(*folder + "/kit.json") << panel.dump().dump(1) << "\n";
  return check.verdict(folder);
}

}  // namespace

int main(int argc, char** argv) {
  return testkit::bench::benchMain(argc, argv, framesAgree,
                                   {{"kit/bare, panel frame with a rippling tube", "rippleFrameOfPanel",
                                     "bareRippleFrame"}});
}
