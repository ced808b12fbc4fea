// One frame of statusdock's panel at rest while one source's tube ripples: the real panel in its
// view host, where the tube's timeline builds its surface again each period and the host draws
// the frame, against a bare Cairo and Pango program drawing the same frame (bare_panel_frame.cpp).
// The closing line gives the kit's frame over the bare program's, minimum and median over the
// repetitions. Run:
//   build/release/bin/statusdock_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes one frame of each side to DIR (kit.png, bare.png) and the
// kit's render tree (kit.json) instead, to look at.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "apps/desktop/native/statusdock/bench/bare_panel_frame.h"
#include "apps/desktop/native/statusdock/bench/live_panel.h"
#include "testkit/bench/frame_onto.h"
#include "testkit/bench/ratio_reporter.h"
#include "platform/clock.h"
#include "ui/draw/gobject_handles.h"

namespace {

using statusdock::bench::kFrameScale;
using statusdock::bench::LivePanel;

using testkit::bench::frameOnto;

// A tube's period passes, its timeline builds the surface again, and the panel is drawn.
void rippleFrameOfPanel(benchmark::State& state) {
  LivePanel panel;
  const ui::SurfacePtr surface = panel.surface();
  for (auto _ : state) {
    panel.nextPeriod();
    frameOnto(surface.get(), [&](cairo_t* cr) { panel.draw(cr); });
  }
}
BENCHMARK(rippleFrameOfPanel)->Unit(benchmark::kMillisecond);

// The kit's share of that frame before drawing: the timeline built again and what it changed laid
// out and presented.
void rippleTickOfPanel(benchmark::State& state) {
  LivePanel panel;
  for (auto _ : state) panel.nextPeriod();
}
BENCHMARK(rippleTickOfPanel)->Unit(benchmark::kMillisecond);

// The bare program: the frame drawn straight with Cairo and Pango, its texts shaped once, at the
// same moments as the kit's frames.
void bareRippleFrame(benchmark::State& state) {
  statusdock::bench::BarePanelFrame bare(statusdock::bench::kPanelSize);
  const ui::SurfacePtr surface = statusdock::bench::frameSurface(statusdock::bench::kPanelSize);
  platform::WallTime now = statusdock::bench::kSettledAt;
  for (auto _ : state) {
    now += std::chrono::duration_cast<platform::Duration>(platform::seconds(statusdock::bench::kTubePeriod));
    frameOnto(surface.get(), [&](cairo_t* cr) { bare.draw(cr, kFrameScale, now); });
  }
}
BENCHMARK(bareRippleFrame)->Unit(benchmark::kMillisecond);

int writeFrames(const std::string& dir) {
  LivePanel panel;
  panel.nextPeriod();
  const ui::SurfacePtr kit = panel.surface();
  frameOnto(kit.get(), [&](cairo_t* cr) { panel.draw(cr); });
  if (!(panel.size() == statusdock::bench::kPanelSize))
    std::fprintf(stderr, "the panel is %gx%g, the bare frame %gx%g\n", panel.size().width, panel.size().height,
                 statusdock::bench::kPanelSize.width, statusdock::bench::kPanelSize.height);
  statusdock::bench::BarePanelFrame bare(statusdock::bench::kPanelSize);
  const ui::SurfacePtr drawn = statusdock::bench::frameSurface(statusdock::bench::kPanelSize);
  frameOnto(drawn.get(), [&](cairo_t* cr) { bare.draw(cr, kFrameScale, platform::wallNow()); });
  std::ofstream(dir + "/kit.json") << panel.dump().dump(1) << "\n";
  const bool ok = cairo_surface_write_to_png(kit.get(), (dir + "/kit.png").c_str()) == CAIRO_STATUS_SUCCESS &&
                  cairo_surface_write_to_png(drawn.get(), (dir + "/bare.png").c_str()) == CAIRO_STATUS_SUCCESS;
  if (!ok) std::fprintf(stderr, "cannot write the frames to %s\n", dir.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-frames") == 0) return writeFrames(argv[2]);
  return testkit::bench::runWithRatios(argc, argv,
                                       {{"kit/bare, panel frame with a rippling tube", "rippleFrameOfPanel",
                                         "bareRippleFrame"}});
}
