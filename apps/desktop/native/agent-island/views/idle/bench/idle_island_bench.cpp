// The idle island at scale 2 for one breath of its dozing mascot (4.8 s), through the view kit,
// against a bare Cairo and Pango program drawing the same mascot frames at the same moments.
// Both sides step at the moments the mascot shows something new (the figure's steps of 0.06 s,
// the letters' of 0.05 s while one shows). The kit side moves the virtual clock there, so the
// host's timer fires and its step runs, then draws again, into the window's pixels kept from the
// frame before, the part the host says changed. The bare side paints the mascot's square black
// again and draws the figure and the letters, their text shaped once. Before timing, both sides
// draw the same moments and the bench stops if the mascot's pixels differ. The closing line
// gives the ratio: the island's cost per second against the bare mascot's at the same rate.
// Run:
//   build/release/bin/notchbar_idle_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes the two sides' frames of the moment they differ most to DIR
// instead.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/mascots/mascot_scenes.h"
#include "apps/desktop/native/agent-island/mascots/wimbly_pose.h"
#include "apps/desktop/native/agent-island/views/idle/idle_island_view.h"
#include "graphics/gobject_handles.h"
#include "platform/virtual_clock.h"
#include "testkit/bench/bare_drawing.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "ui/shape.h"
#include "ui/shape_view.h"
#include "ui/tests/dump_queries.h"
#include "ui/view_host.h"
#include "graphics/paths.h"

namespace notchbar {
namespace {

constexpr double kScale = 2;
constexpr double kWidth = 300;
constexpr double kHeight = 32;
constexpr double kMascot = 16;
constexpr std::int64_t kBreathMs = 4800;
// Where both sides start: past the mascot's settling, on neither layer's step.
constexpr std::int64_t kStartMs = 110;

ui::View island() {
  AgentIslandLayout layout;
  layout.width = kWidth;
  layout.height = kHeight;
  IdleIslandView idle;
  idle.layout = layout;
  idle.mascotSkin = "wimbly";
  return ui::zStack({ui::fill(ui::Shape::roundedRectangle(12), ui::Color::black()), idleIslandView(idle)})
      .frame(kWidth, kHeight);
}

// The moments of one breath, in milliseconds after the mascot appeared, at which it shows
// something new: a figure's step (every 60 ms) or a letters' step (every 50 ms) whose frame
// differs from the step before.
std::vector<std::int64_t> changingMoments() {
  std::set<std::int64_t> at;
  const std::int64_t end = kStartMs + kBreathMs;
  for (std::int64_t ms = 60; ms <= end; ms += 60)
    if (ms > kStartMs && !(wimblySleepPose((ms - 60) / 1000.0) == wimblySleepPose(ms / 1000.0))) at.insert(ms);
  for (std::int64_t ms = 50; ms <= end; ms += 50)
    if (ms > kStartMs && !(floatingZFrame(kWimblyFloatingZs, (ms - 50) / 1000.0, kMascot) ==
                           floatingZFrame(kWimblyFloatingZs, ms / 1000.0, kMascot)))
      at.insert(ms);
  return {at.begin(), at.end()};
}

graphics::SurfacePtr windowSurface() {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth * kScale),
                                                         static_cast<int>(kHeight * kScale)));
}

// ---- The kit: the island's host on the virtual clock, drawing where it changed.

class KitIsland {
 public:
  KitIsland() : host_(island(), {kWidth, kHeight}) {
    clock_.advance(platform::Duration::zero());
    now_ = 0;
    moveTo(kStartMs);
    frame();
  }
  // To `ms` after the island appeared: whatever falls due on the way runs.
  void moveTo(std::int64_t ms) {
    clock_.advance(platform::seconds((ms - now_) / 1000.0));
    now_ = ms;
  }
  // The window draws again where the host says it changed, over its pixels of the frame before.
  void frame() {
    const ui::Rect damage = host_.damage(kScale);
    if (damage.width <= 0 || damage.height <= 0) return;
    graphics::CairoPtr cr(cairo_create(window_.get()));
    cairo_rectangle(cr.get(), damage.x * kScale, damage.y * kScale, damage.width * kScale, damage.height * kScale);
    cairo_clip(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    host_.draw(cr.get(), kScale);
    cairo_surface_flush(window_.get());
  }
  cairo_surface_t* window() const { return window_.get(); }
  // Where the mascot's square lies in the island.
  ui::Rect mascot() const { return ui::testing::frameOf(ui::testing::ofKind(host_.dump(), "canvas").front()); }

 private:
  platform::VirtualClock clock_;
  ui::ViewHost host_;
  graphics::SurfacePtr window_ = windowSurface();
  std::int64_t now_ = 0;
};

// ---- Bare Cairo and Pango: the mascot's frames, its letters shaped once.


class BareMascot {
 public:
  explicit BareMascot(ui::Rect square)
      : square_(square), pango_(testkit::bench::kitLikeContext()),
        letter_(testkit::bench::layoutOf(pango_.get(), "z", {"DejaVu Sans Mono", PANGO_WEIGHT_HEAVY, 6})),
        letterSize_(testkit::bench::extentOf(letter_.get())) {}

  // The mascot at `ms` after it appeared, over its square painted black again, in points.
  void draw(cairo_t* cr, std::int64_t ms) const {
    cairo_save(cr);
    cairo_scale(cr, kScale, kScale);
    // The square and the letters rising above it, short of the name beside it.
    const double reach = mascotReach(kMascot);
    cairo_rectangle(cr, square_.x - 2, square_.y - reach, square_.width + 4, square_.height + 2 * reach);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    figure(cr, wimblySleepPose(static_cast<double>(ms / 60 * 60) / 1000));
    letters(cr, floatingZFrame(kWimblyFloatingZs, static_cast<double>(ms / 50 * 50) / 1000, kMascot));
    cairo_restore(cr);
  }

 private:
  void figure(cairo_t* cr, const WimblyPose& p) const {
    const double u = kMascot / 16, ox = square_.x, oy = square_.y;
    const auto fill = [cr](double r, double g, double b, double a) {
      cairo_set_source_rgba(cr, r, g, b, a);
      cairo_fill(cr);
    };
    graphics::addEllipse(cr, ox + 8 * u, oy + (8.15 + 2.2 * (1 - p.sy) + p.dy) * u, 5.95 * p.sx * u, 5.95 * p.sy * u);
    fill(0.91, 0.93, 0.96, 1);
    graphics::addEllipse(cr, ox + 8 * u, oy + (6.95 + 1.7 * (1 - p.sy) + p.dy) * u, 4.15 * p.sx * u, 4.15 * p.sy * u);
    fill(0.29, 0.29, 0.34, 1);
    const WimblyEyeSize eye = wimblyEyeSize(p.e);
    const double eyeY = 6.72 + p.dy + p.ey;
    for (double x : {6.05, 9.95}) {
      testkit::bench::continuousRoundedRect(cr, ox + (x - eye.width / 2) * u, oy + (eyeY - eye.height / 2) * u,
                                            eye.width * u, eye.height * u, std::min(eye.width, eye.height) / 2 * u);
      fill(0.96, 0.97, 1.0, 0.95);
    }
    graphics::addEllipse(cr, ox + 4.45 * u, oy + (11.25 + p.dy) * u, 1.1 * u, 1.25 * u);
    fill(0.95, 0.85, 0.45, 1);
    graphics::addEllipse(cr, ox + 11.55 * u, oy + (11.25 + p.dy) * u, 1.1 * u, 1.25 * u);
    fill(0.95, 0.85, 0.45, 1);
  }
  void letters(cairo_t* cr, const FloatingZFrame& zs) const {
    for (const FloatingZ& z : zs) {
      if (z.opacity <= 0) continue;
      cairo_set_source_rgba(cr, 1, 1, 1, z.opacity);
      testkit::bench::showAt(cr, letter_.get(), square_.x + square_.width / 2 + z.x - letterSize_.width / 2,
                             square_.y + square_.height / 2 + z.y - letterSize_.height / 2);
    }
  }

  ui::Rect square_;
  graphics::GObjectPtr<PangoContext> pango_;
  graphics::GObjectPtr<PangoLayout> letter_;
  testkit::bench::Extent letterSize_;
};

// ---- One breath on each side

void idleBreathKit(benchmark::State& state) {
  const std::vector<std::int64_t> moments = changingMoments();
  for (auto _ : state) {
    state.PauseTiming();
    KitIsland kit;
    state.ResumeTiming();
    for (std::int64_t ms : moments) {
      kit.moveTo(ms);
      kit.frame();
    }
  }
}
BENCHMARK(idleBreathKit)->Unit(benchmark::kMillisecond);

// The kit's breath in two: the clock's turns alone (the host's timer, its steps), and the turns
// with the frames drawn whole instead of where they changed.
void idleBreathTurnsOnlyKit(benchmark::State& state) {
  const std::vector<std::int64_t> moments = changingMoments();
  for (auto _ : state) {
    state.PauseTiming();
    KitIsland kit;
    state.ResumeTiming();
    for (std::int64_t ms : moments) kit.moveTo(ms);
  }
}
BENCHMARK(idleBreathTurnsOnlyKit)->Unit(benchmark::kMillisecond);

void idleBreathBare(benchmark::State& state) {
  const std::vector<std::int64_t> moments = changingMoments();
  const graphics::SurfacePtr window = windowSurface();
  const BareMascot bare(KitIsland().mascot());
  for (auto _ : state) {
    for (std::int64_t ms : moments) {
      graphics::CairoPtr cr(cairo_create(window.get()));
      bare.draw(cr.get(), ms);
      cairo_surface_flush(window.get());
    }
  }
}
BENCHMARK(idleBreathBare)->Unit(benchmark::kMillisecond);

// Both sides' mascot at each moment of a breath, the bare one drawn into a copy of the kit's
// window so that only the mascot's square can differ.
bool framesAgree(const std::optional<std::string>& folder) {
  testkit::bench::FrameCheck frames("idle-island", {.levels = 2, .share = 0.002});
  KitIsland kit;
  const BareMascot bare(kit.mascot());
  const graphics::SurfacePtr copy = windowSurface();
  for (std::int64_t ms : changingMoments()) {
    kit.moveTo(ms);
    kit.frame();
    {
      graphics::CairoPtr cr(cairo_create(copy.get()));
      cairo_set_source_surface(cr.get(), kit.window(), 0, 0);
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr.get());
      cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
      bare.draw(cr.get(), ms);
    }
    cairo_surface_flush(copy.get());
    frames.compare(std::to_string(ms) + " ms", kit.window(), copy.get());
  }
  return frames.verdict(folder);
}

}  // namespace
}  // namespace notchbar

int main(int argc, char** argv) {
  return testkit::bench::benchMain(argc, argv, notchbar::framesAgree,
                                   {{"idle island, one breath", "idleBreathKit", "idleBreathBare"}});
}
