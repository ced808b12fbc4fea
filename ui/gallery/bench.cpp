// Time to lay out and draw a panel of about two hundred views at scale 2, to lay out stacks
// nested ever deeper, and to draw one frame of the panel while it moves.

#include <benchmark/benchmark.h>

#include <optional>

#include "ui/component.h"
#include "ui/draw/gobject_handles.h"
#include "ui/gallery/gallery.h"
#include "ui/render.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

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

// Stacks nested ever deeper: layout time should grow with the depth, not double with each level.
void layoutNestedStacks(benchmark::State& state) {
  const ui::View chain = ui::gallery::nestedStacks(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const ui::RenderTree tree = ui::RenderTree::layout(chain, {400, 800});
    benchmark::DoNotOptimize(&tree);
  }
}
BENCHMARK(layoutNestedStacks)->Arg(4)->Arg(8)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

// One frame of an animation: the panel slides and fades on a long curve; each frame
// interpolates what moves and draws it.
void animationFrameOfPanel(benchmark::State& state) {
  const ui::Size size = ui::gallery::kPanelSize;
  const double scale = 2;
  std::optional<ui::State<bool>> shifted;
  ui::ViewHost host(ui::component("Panel",
                                  [&](ui::Component& c) {
                                    shifted = c.state("shifted", false);
                                    return ui::gallery::panelScene().offset(**shifted ? 40 : 0, 0).opacity(
                                        **shifted ? 0.5 : 1);
                                  }),
                    size);
  shifted->set(true, ui::Animation::linear(3600));
  host.flush();
  ui::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * scale),
                                                    static_cast<int>(size.height * scale)));
  for (auto _ : state) {
    ui::CairoPtr cr(cairo_create(surface.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    host.draw(cr.get(), scale);
    cairo_surface_flush(surface.get());
  }
}
BENCHMARK(animationFrameOfPanel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
