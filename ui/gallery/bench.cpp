// Time to lay out and draw a panel of about two hundred views at scale 2.

#include <benchmark/benchmark.h>

#include "ui/gallery/gallery.h"
#include "ui/draw/gobject_handles.h"
#include "ui/render.h"

namespace {

void layoutAndDrawPanel(benchmark::State& state) {
  const ui::Size size = ui::gallery::kPanelSize;
  const double scale = 2;
  ui::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * scale),
                                                    static_cast<int>(size.height * scale)));
  for (auto _ : state) {
    // Views are rebuilt every frame, as the program rebuilds them whenever its state changes.
    const ui::View panel = ui::gallery::panelScene();
    const ui::RenderTree tree = ui::RenderTree::layout(panel, size);
    ui::CairoPtr cr(cairo_create(surface.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    tree.draw(cr.get(), scale);
    cairo_surface_flush(surface.get());
  }
  state.counters["views"] = ui::gallery::countViews(ui::gallery::panelScene(), size);
}
BENCHMARK(layoutAndDrawPanel)->Unit(benchmark::kMillisecond);

void layoutPanelOnly(benchmark::State& state) {
  for (auto _ : state) {
    const ui::RenderTree tree = ui::RenderTree::layout(ui::gallery::panelScene(), ui::gallery::kPanelSize);
    benchmark::DoNotOptimize(&tree);
  }
}
BENCHMARK(layoutPanelOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
