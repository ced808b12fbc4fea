// The usage chart of ninety days by three harnesses at scale 2: drawn by the panel's chart on the
// kit (built again, laid out and drawn by its view host, as the usage page shows it), and one
// hover move over it (the pointer moves to the next day, the chart names it, the selection
// changes, the page is built again and the frame drawn), each against a bare Cairo program
// drawing the same areas, line and marks (bare_usage_chart.cpp). The closing lines give the
// ratios, minimum and median over the repetitions. Before timing, both sides draw the chart with
// no day and with each hovered day selected, and the bench stops if their frames differ. Run:
//   build/release/bin/statusdock_chart_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes the two sides' frames of the case they differ most in
// (chart-kit.png, chart-bare.png, chart-apart.png) to DIR instead.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "apps/desktop/native/statusdock/bench/bare_usage_chart.h"
#include "apps/desktop/native/statusdock/bench/usage_chart_data.h"
#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/panel/usage_chart.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "testkit/bench/frame_onto.h"
#include "ui/component.h"
#include "graphics/gobject_handles.h"
#include "ui/view_host.h"

namespace {

using statusdock::bench::kChartSize;
using testkit::bench::frameOnto;

constexpr double kScale = 2;
// Two neighbouring days in the middle of the chart, where the pointer goes back and forth.
constexpr int kDayA = 44, kDayB = 45;

graphics::SurfacePtr chartSurface() {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kChartSize.width * kScale),
                                                   static_cast<int>(kChartSize.height * kScale)));
}

double xOfDay(int day) { return kChartSize.width * day / (statusdock::bench::kChartDays - 1); }

// The chart as the usage page holds it: the selection is the page's state.
class KitChart {
 public:
  KitChart()
      : fmt_([] { return statusdock::Date{}; }),
        days_(statusdock::bench::chartDays()),
        daily_(statusdock::bench::chartDaily()),
        host_(ui::component("UsagePage",
                            [this](ui::Component& c) {
                              const auto selection = c.state("selection", std::optional<int>{});
                              return statusdock::panel::usageChart(
                                  {days_, daily_, true, false, statusdock::panel::SelectionBinding::of(selection)},
                                  fmt_);
                            }),
              kChartSize) {
    host_.flush();
  }
  ui::ViewHost& host() { return host_; }

 private:
  statusdock::Fmt fmt_;
  std::vector<std::string> days_;
  std::vector<statusdock::MBDaily> daily_;
  ui::ViewHost host_;
};

void kitChartFrame(benchmark::State& state) {
  KitChart chart;
  const graphics::SurfacePtr surface = chartSurface();
  for (auto _ : state) {
    chart.host().invalidate();
    chart.host().flush();
    frameOnto(surface.get(), [&](cairo_t* cr) { chart.host().draw(cr, kScale); });
  }
}
BENCHMARK(kitChartFrame)->Unit(benchmark::kMicrosecond);

void bareChartFrame(benchmark::State& state) {
  const statusdock::bench::BareUsageChart chart(statusdock::bench::chartDays(), statusdock::bench::chartDaily());
  const graphics::SurfacePtr surface = chartSurface();
  for (auto _ : state) frameOnto(surface.get(), [&](cairo_t* cr) { chart.draw(cr, kScale, kChartSize, std::nullopt); });
}
BENCHMARK(bareChartFrame)->Unit(benchmark::kMicrosecond);

void kitHoverMove(benchmark::State& state) {
  KitChart chart;
  const graphics::SurfacePtr surface = chartSurface();
  bool second = false;
  for (auto _ : state) {
    second = !second;
    chart.host().pointer({ui::PointerPhase::moved, {xOfDay(second ? kDayB : kDayA), kChartSize.height / 2}});
    chart.host().flush();
    frameOnto(surface.get(), [&](cairo_t* cr) { chart.host().draw(cr, kScale); });
  }
}
BENCHMARK(kitHoverMove)->Unit(benchmark::kMicrosecond);

void bareHoverFrame(benchmark::State& state) {
  const statusdock::bench::BareUsageChart chart(statusdock::bench::chartDays(), statusdock::bench::chartDaily());
  const graphics::SurfacePtr surface = chartSurface();
  bool second = false;
  for (auto _ : state) {
    second = !second;
    const int day = chart.dayAt(xOfDay(second ? kDayB : kDayA), kChartSize.width);
    frameOnto(surface.get(), [&](cairo_t* cr) { chart.draw(cr, kScale, kChartSize, day); });
  }
}
BENCHMARK(bareHoverFrame)->Unit(benchmark::kMicrosecond);

// Both sides' charts: with no day selected, and with the pointer over each of the two days the
// hover moves between.
bool framesAgree(const std::optional<std::string>& folder) {
  testkit::bench::FrameCheck check("chart", {.levels = 8, .share = 0.0001});
  KitChart kit;
  const statusdock::bench::BareUsageChart bare(statusdock::bench::chartDays(), statusdock::bench::chartDaily());
  const graphics::SurfacePtr kitSurface = chartSurface(), bareSurface = chartSurface();
  frameOnto(kitSurface.get(), [&](cairo_t* cr) { kit.host().draw(cr, kScale); });
  frameOnto(bareSurface.get(), [&](cairo_t* cr) { bare.draw(cr, kScale, kChartSize, std::nullopt); });
  check.compare("no day selected", kitSurface.get(), bareSurface.get());
  for (const int day : {kDayA, kDayB}) {
    kit.host().pointer({ui::PointerPhase::moved, {xOfDay(day), kChartSize.height / 2}});
    kit.host().flush();
    frameOnto(kitSurface.get(), [&](cairo_t* cr) { kit.host().draw(cr, kScale); });
    frameOnto(bareSurface.get(),
              [&](cairo_t* cr) { bare.draw(cr, kScale, kChartSize, bare.dayAt(xOfDay(day), kChartSize.width)); });
    check.compare("day " + std::to_string(day) + " hovered", kitSurface.get(), bareSurface.get());
  }
  return check.verdict(folder);
}

}  // namespace

int main(int argc, char** argv) {
  return testkit::bench::benchMain(argc, argv, framesAgree,
                                   {{"kit/bare, usage chart of 90 days by 3 harnesses", "kitChartFrame",
                                     "bareChartFrame"},
                                    {"kit/bare, one hover move over the usage chart", "kitHoverMove",
                                     "bareHoverFrame"}});
}
