// Time to lay out and draw a panel of about two hundred views at scale 2, against a bare Cairo and
// Pango program drawing the same texts, shapes and shadow (bare_panel.cpp); to lay out stacks
// nested ever deeper; and to draw one frame of the panel while it moves. The last lines give the
// kit's static frame over the bare program's, and the kit's drawing alone over the bare
// program's drawing with its texts already shaped, minimum and median over the repetitions.
// Before timing, both sides draw the panel, with and without its shadow, and the bench stops if
// their frames differ. Run:
//   build/release/bin/ui_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes the two sides' frames of the case they differ most in
// (panel-kit.png, panel-bare.png, panel-apart.png) to DIR instead.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "graphics/gobject_handles.h"
#include "ui/gallery/bare_panel.h"
#include "ui/gallery/gallery.h"
#include "ui/render.h"
#include "ui/text_view.h"
#include "ui/view_host.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "testkit/bench/frame_onto.h"

namespace {

constexpr double kScale = 2;

graphics::SurfacePtr panelSurface() {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                   static_cast<int>(ui::gallery::kPanelSize.width * kScale),
                                                   static_cast<int>(ui::gallery::kPanelSize.height * kScale)));
}

using testkit::bench::frameOnto;

// The panel as its program shows it while nothing moves: built again (as a program does whenever
// its state changes) and drawn by its view host, which finds the rebuilt views equal to the last
// and keeps their layout, and keeps shaped texts and the shadow's mask from frame to frame.
void staticFrameOfPanel(benchmark::State& state) {
  const bool shadow = state.range(0) != 0;
  ui::ViewHost host(ui::component("Panel", [shadow](ui::Component&) { return ui::gallery::panelScene(shadow); }),
                    ui::gallery::kPanelSize);
  const graphics::SurfacePtr surface = panelSurface();
  for (auto _ : state) {
    host.invalidate();
    host.flush();
    frameOnto(surface.get(), [&](cairo_t* cr) { host.draw(cr, kScale); });
  }
}
BENCHMARK(staticFrameOfPanel)->ArgName("shadow")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The drawing share of that frame: the panel laid out once and drawn again each frame.
void drawingOfPanel(benchmark::State& state) {
  const bool shadow = state.range(0) != 0;
  ui::ViewHost host(ui::component("Panel", [shadow](ui::Component&) { return ui::gallery::panelScene(shadow); }),
                    ui::gallery::kPanelSize);
  host.flush();
  const graphics::SurfacePtr surface = panelSurface();
  for (auto _ : state) frameOnto(surface.get(), [&](cairo_t* cr) { host.draw(cr, kScale); });
}
BENCHMARK(drawingOfPanel)->ArgName("shadow")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The bare program drawing with the Pango layouts it made in its first frame.
void bareDrawingOfPanel(benchmark::State& state) {
  const bool shadow = state.range(0) != 0;
  const graphics::SurfacePtr surface = panelSurface();
  ui::gallery::BarePanelTexts texts;
  for (auto _ : state)
    frameOnto(surface.get(), [&](cairo_t* cr) { ui::gallery::drawBarePanel(cr, kScale, shadow, &texts); });
}
BENCHMARK(bareDrawingOfPanel)->ArgName("shadow")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void barePanel(benchmark::State& state) {
  const bool shadow = state.range(0) != 0;
  const graphics::SurfacePtr surface = panelSurface();
  for (auto _ : state) frameOnto(surface.get(), [&](cairo_t* cr) { ui::gallery::drawBarePanel(cr, kScale, shadow); });
}
BENCHMARK(barePanel)->ArgName("shadow")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The panel laid out and drawn once, with nothing kept from an earlier frame.
void layoutAndDrawPanel(benchmark::State& state) {
  const graphics::SurfacePtr surface = panelSurface();
  for (auto _ : state) {
    const ui::RenderTree tree = ui::RenderTree::layout(ui::gallery::panelScene(), ui::gallery::kPanelSize);
    frameOnto(surface.get(), [&](cairo_t* cr) { tree.draw(cr, kScale); });
  }
  state.counters["views"] = ui::gallery::countViews(ui::gallery::panelScene(), ui::gallery::kPanelSize);
}
BENCHMARK(layoutAndDrawPanel)->Unit(benchmark::kMillisecond);

void layoutPanelOnly(benchmark::State& state) {
  for (auto _ : state) {
    const ui::RenderTree tree = ui::RenderTree::layout(ui::gallery::panelScene(), ui::gallery::kPanelSize);
    benchmark::DoNotOptimize(&tree);
  }
}
BENCHMARK(layoutPanelOnly)->Unit(benchmark::kMillisecond);

// Stacks nested ever deeper, on a canvas wide enough that no text is squeezed: layout time should
// grow with the depth, not double with each level.
void layoutNestedStacks(benchmark::State& state) {
  const ui::View chain = ui::gallery::nestedStacks(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const ui::RenderTree tree = ui::RenderTree::layout(chain, {2000, 2000});
    benchmark::DoNotOptimize(&tree);
  }
}
BENCHMARK(layoutNestedStacks)->Arg(4)->Arg(8)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

// One frame of an animation: the panel slides and fades on a long curve; each frame
// interpolates what moves and draws it.
void animationFrameOfPanel(benchmark::State& state) {
  std::optional<ui::State<bool>> shifted;
  ui::ViewHost host(ui::component("Panel",
                                  [&](ui::Component& c) {
                                    shifted = c.state("shifted", false);
                                    return ui::gallery::panelScene().offset(**shifted ? 40 : 0, 0).opacity(
                                        **shifted ? 0.5 : 1);
                                  }),
                    ui::gallery::kPanelSize);
  shifted->set(true, ui::Animation::linear(3600));
  host.flush();
  const graphics::SurfacePtr surface = panelSurface();
  for (auto _ : state) frameOnto(surface.get(), [&](cairo_t* cr) { host.draw(cr, kScale); });
}
BENCHMARK(animationFrameOfPanel)->Unit(benchmark::kMillisecond);

// A state change in one row of a list of two hundred: the view host runs that row's body and
// lays out the path to it, against the same row alone in a host of its own. Drawing is left out
// of both: the host draws whole frames, which cost what the list shows, not what changed.
struct RowList {
  std::vector<ui::State<int>> counts;

  ui::View row(int index) {
    return ui::component("Row", [this, index](ui::Component& c) {
      const ui::State<int> count = c.state("count", 0);
      if (static_cast<std::size_t>(index) >= counts.size()) counts.resize(static_cast<std::size_t>(index) + 1, count);
      counts[static_cast<std::size_t>(index)] = count;
      return ui::gallery::listRow("Row " + std::to_string(index), *count);
    });
  }
};

void rowChangeInList(benchmark::State& state) {
  RowList list;
  ui::ViewHost host(ui::component("List",
                                  [&](ui::Component&) {
                                    std::vector<ui::View> rows;
                                    for (int i = 0; i < 200; ++i) rows.push_back(list.row(i));
                                    return ui::vStack(std::move(rows), ui::HorizontalAlignment::leading(), 2);
                                  }),
                    {360, 200 * 28});
  int n = 0;
  for (auto _ : state) {
    list.counts[117].set(++n);
    host.flush();
  }
}
BENCHMARK(rowChangeInList)->Unit(benchmark::kMicrosecond);

void rowChangeAlone(benchmark::State& state) {
  RowList list;
  ui::ViewHost host(list.row(117), {360, 28});
  int n = 0;
  for (auto _ : state) {
    list.counts[117].set(++n);
    host.flush();
  }
}
BENCHMARK(rowChangeAlone)->Unit(benchmark::kMicrosecond);

// Both sides' panels, with and without the shadow, the bare program's texts shaped afresh and
// kept. The shadow is blurred by the same routine on both sides. The bare program draws its own
// chevron, gears and figures, a little apart from the kit's symbols: about 0.3 % of the pixels;
// all else, texts, cards and bars, must fall where the kit puts them.
bool framesAgree(const std::optional<std::string>& folder) {
  testkit::bench::FrameCheck check("panel", {.levels = 8, .share = 0.003});
  const graphics::SurfacePtr kit = panelSurface(), bare = panelSurface();
  ui::gallery::BarePanelTexts texts;
  for (const bool shadow : {true, false}) {
    ui::ViewHost host(ui::component("Panel", [shadow](ui::Component&) { return ui::gallery::panelScene(shadow); }),
                      ui::gallery::kPanelSize);
    host.flush();
    frameOnto(kit.get(), [&](cairo_t* cr) { host.draw(cr, kScale); });
    const std::string with = shadow ? "with its shadow" : "without its shadow";
    frameOnto(bare.get(), [&](cairo_t* cr) { ui::gallery::drawBarePanel(cr, kScale, shadow); });
    check.compare(with + ", texts shaped afresh", kit.get(), bare.get());
    frameOnto(bare.get(), [&](cairo_t* cr) { ui::gallery::drawBarePanel(cr, kScale, shadow, &texts); });
    check.compare(with + ", texts kept", kit.get(), bare.get());
  }
  return check.verdict(folder);
}

}  // namespace

int main(int argc, char** argv) {
  return testkit::bench::benchMain(argc, argv, framesAgree,
                                   {{"kit/bare, static panel frame", "staticFrameOfPanel", "barePanel"},
                                    {"kit/bare, drawing of the static panel", "drawingOfPanel", "bareDrawingOfPanel"},
                                    {"list/alone, a row's state change", "rowChangeInList", "rowChangeAlone"}});
}
