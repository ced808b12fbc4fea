// One frame of a running compact island at scale 2, the title and the detail sweeping and the
// companion's ring breathing, drawn by the view kit against a bare Cairo and Pango program
// drawing the same frame: the black island, the companion's disc, glyph and ring, the two texts
// with the band seen through their glyphs, and the pill's count. Each kit frame moves the virtual
// clock one frame of the band (0.06 s), so the host places the band at its next step and the
// ring's animation moves, and the host draws; the bare program keeps its shaped texts from frame
// to frame, as a hand-written one would. Before timing, both sides draw the same moments and the
// bench stops if their pixels are more than a few levels apart. The closing line gives the
// ratio. Run:
//   build/release/bin/notchbar_compact_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes the two sides' frames of the moment they differ most to DIR
// instead.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/compact/compact_session_view.h"
#include "apps/desktop/native/agent-island/views/marks/breathing.h"
#include "apps/desktop/native/agent-island/views/wave_text.h"
#include "platform/virtual_clock.h"
#include "testkit/bench/bare_drawing.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "testkit/bench/frame_onto.h"
#include "graphics/gobject_handles.h"
#include "ui/render.h"
#include "ui/shape.h"
#include "ui/shape_view.h"
#include "ui/tests/dump_queries.h"
#include "ui/view_host.h"

namespace notchbar {
namespace {

constexpr double kScale = 2;
constexpr double kWidth = 300;
constexpr double kHeight = 32;
constexpr double kRadius = 12;
// The band's frame period: each kit frame moves the band and the ring.
constexpr double kFrame = 0.06;
// Where both sides start: a whole number of the band's frames after the island appeared, so the
// band the kit shows is the one the bare program draws for that moment.
constexpr double kStart = 17 * kFrame;

const std::string kTitle = "Refactor the parser";
const std::string kDetail = "3 files changed";

AgentIslandSession runningSession() {
  AgentIslandSession s;
  s.sessionId = "s1";
  s.title = kTitle;
  s.compactDetail = kDetail;
  s.phase = "running";
  s.companion = AgentIslandCompanion{"Ada", std::nullopt, "teal", std::nullopt, "A", true};
  return s;
}

AgentIslandPillSnapshot onePill() {
  AgentIslandPillSnapshot p;
  p.sessionCount = 1;
  p.runningSessionCount = 1;
  return p;
}

AgentIslandLayout plainLayout() {
  AgentIslandLayout l;
  l.width = kWidth;
  l.height = kHeight;
  return l;
}

ui::Shape islandShape() {
  return ui::Shape::roundedRectangle(kRadius);
}

ui::View island() {
  return ui::zStack({ui::fill(islandShape(), ui::Color::black()),
                     compactSessionView({runningSession(), onePill(), std::nullopt, plainLayout(), "default",
                                         ui::Namespace(ui::kRootId, "bench")})})
      .frame(kWidth, kHeight);
}

graphics::SurfacePtr frameSurface() {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth * kScale),
                                                   static_cast<int>(kHeight * kScale)));
}

void compactFrameKit(benchmark::State& state) {
  platform::VirtualClock clock;
  ui::ViewHost host(island(), {kWidth, kHeight});
  clock.advance(platform::seconds(kStart));
  const graphics::SurfacePtr surface = frameSurface();
  for (auto _ : state) {
    clock.advance(platform::seconds(kFrame));
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { host.draw(cr, kScale); });
  }
}
BENCHMARK(compactFrameKit)->Unit(benchmark::kMicrosecond);

// The kit's frame in two: the frame drawn again without moving the clock, and the clock's turn
// alone (the band's timelines and the ring's animation) without drawing.
void drawingOnlyKit(benchmark::State& state) {
  platform::VirtualClock clock;
  ui::ViewHost host(island(), {kWidth, kHeight});
  clock.advance(platform::seconds(kStart));
  const graphics::SurfacePtr surface = frameSurface();
  for (auto _ : state) testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { host.draw(cr, kScale); });
}
BENCHMARK(drawingOnlyKit)->Unit(benchmark::kMicrosecond);

void turnOnlyKit(benchmark::State& state) {
  platform::VirtualClock clock;
  ui::ViewHost host(island(), {kWidth, kHeight});
  clock.advance(platform::seconds(kStart));
  for (auto _ : state) clock.advance(platform::seconds(kFrame));
}
BENCHMARK(turnOnlyKit)->Unit(benchmark::kMicrosecond);

// ---- The same frame by hand

struct Placed {
  double x = 0, y = 0, width = 0;
};

// Where the kit places each piece, read once from its layout so both sides draw the same frame.
struct Places {
  Placed title, detail, count, glyph, disc;
};

Places placesOfTheKit() {
  const base::Json dump = ui::dumpRenderTree(island(), {kWidth, kHeight});
  auto at = [&](const std::string& text) {
    const ui::Rect r = ui::testing::frameOf(ui::testing::textNode(dump, text));
    return Placed{r.x, r.y, r.width};
  };
  Places p{at(kTitle), at(kDetail), at("1"), at("A"), {}};
  const auto discs = ui::testing::findAll(dump, [](const base::Json& n) { return n.value("shape", "") == "circle"; });
  if (!discs.empty()) {
    const ui::Rect r = ui::testing::frameOf(discs.front());
    p.disc = {r.x, r.y};
  }
  return p;
}

using testkit::bench::Rgb;

// A text drawn at its colour, then the band seen through its glyphs as strongly as they are.
void sweepingText(cairo_t* cr, PangoLayout* layout, Placed at, Rgb color, double opacity, double elapsed) {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  cairo_move_to(cr, at.x, at.y);
  cairo_set_source_rgba(cr, color.r, color.g, color.b, opacity);
  pango_cairo_show_layout(cr, layout);

  const double phase = waveBandPhase(elapsed, w, kAgentIslandTextWaveBandWidth);
  cairo_push_group(cr);
  cairo_move_to(cr, at.x, at.y);
  cairo_set_source_rgba(cr, 1, 1, 1, opacity);
  pango_cairo_show_layout(cr, layout);
  cairo_pattern_t* glyphs = cairo_pop_group(cr);
  const double x0 = at.x + phase;
  cairo_pattern_t* band = cairo_pattern_create_linear(x0, 0, x0 + kAgentIslandTextWaveBandWidth, 0);
  cairo_pattern_add_color_stop_rgba(band, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(band, 0.34, color.r, color.g, color.b, 0.22);
  cairo_pattern_add_color_stop_rgba(band, 0.5, 1, 1, 1, 0.88);
  cairo_pattern_add_color_stop_rgba(band, 0.66, color.r, color.g, color.b, 0.3);
  cairo_pattern_add_color_stop_rgba(band, 1, 0, 0, 0, 0);
  cairo_save(cr);
  cairo_rectangle(cr, x0, at.y, kAgentIslandTextWaveBandWidth, h);
  cairo_clip(cr);
  cairo_set_source(cr, band);
  cairo_mask(cr, glyphs);
  cairo_restore(cr);
  cairo_pattern_destroy(band);
  cairo_pattern_destroy(glyphs);
}

// The bare program's shaped texts, made once and kept from frame to frame.
class BareIsland {
 public:
  BareIsland()
      : at_(placesOfTheKit()),
        context_(testkit::bench::kitLikeContext()),
        // The title cut at the width the kit gives it, as the kit cuts it.
        title_(shaped(kTitle, {"Inter", PANGO_WEIGHT_SEMIBOLD, 11}, std::ceil(at_.title.width))),
        detail_(shaped(kDetail, {"Inter", PANGO_WEIGHT_NORMAL, 10})),
        count_(shaped("1", {"DejaVu Sans Mono", PANGO_WEIGHT_SEMIBOLD, 11})),
        glyph_(shaped("A", {"Inter", PANGO_WEIGHT_MEDIUM, 9})) {}

  // The frame `elapsed` seconds after the island appeared.
  void draw(cairo_t* cr, double elapsed) const {
    const Rgb orange{kAgentIslandOrange.red, kAgentIslandOrange.green, kAgentIslandOrange.blue};
    cairo_scale(cr, kScale, kScale);
    graphics::addRoundedRect(cr, 0, 0, kWidth, kHeight, kRadius);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    // The companion: its hue, its initial, and the ring breathing between 0.3 and 0.95.
    cairo_arc(cr, at_.disc.x + 9, at_.disc.y + 9, 9, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 33 / 255.0, 64 / 255.0, 62 / 255.0);
    cairo_fill(cr);
    cairo_move_to(cr, at_.glyph.x, at_.glyph.y);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    pango_cairo_show_layout(cr, glyph_.get());
    const double ring = 0.3 + 0.65 * breath_.progress(elapsed);
    cairo_new_path(cr);
    cairo_arc(cr, at_.disc.x + 9, at_.disc.y + 9, 9 - 0.75, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, orange.r, orange.g, orange.b, ring);
    cairo_stroke(cr);
    sweepingText(cr, title_.get(), at_.title, orange, 0.66, elapsed);
    sweepingText(cr, detail_.get(), at_.detail, {1, 1, 1}, 0.58, elapsed);
    cairo_move_to(cr, at_.count.x, at_.count.y);
    cairo_set_source_rgb(cr, orange.r, orange.g, orange.b);
    pango_cairo_show_layout(cr, count_.get());
  }

 private:
  graphics::GObjectPtr<PangoLayout> shaped(const std::string& text, const testkit::bench::Font& font, double width = 0) const {
    return testkit::bench::layoutOf(context_.get(), text, font, {.width = width});
  }

  Places at_;
  graphics::GObjectPtr<PangoContext> context_;
  graphics::GObjectPtr<PangoLayout> title_, detail_, count_, glyph_;
  ui::Animation breath_ = breathingAnimation(true);
};

void compactFrameBare(benchmark::State& state) {
  const graphics::SurfacePtr surface = frameSurface();
  const BareIsland island;
  double elapsed = kStart;
  for (auto _ : state) {
    elapsed += kFrame;
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { island.draw(cr, elapsed); });
  }
}
BENCHMARK(compactFrameBare)->Unit(benchmark::kMicrosecond);

// Both sides' frames at the same moments: a pair that drew different islands would time
// different work. The moments cover a whole sweep of the band and several breaths. The kit
// composites its layers (the ring's opacity, the clipped disc, the masked band) in 8-bit steps
// where the bare program paints at once, which may move an edge pixel a few levels.
bool framesAgree(const std::optional<std::string>& folder) {
  constexpr int kMoments = 48;
  testkit::bench::FrameCheck check("compact-island", {.levels = 8, .share = 0});
  platform::VirtualClock clock;
  ui::ViewHost host(island(), {kWidth, kHeight});
  clock.advance(platform::seconds(kStart));
  const graphics::SurfacePtr kit = frameSurface(), bare = frameSurface();
  const BareIsland byHand;
  for (int frames = 0; frames <= kMoments; ++frames) {
    if (frames > 0) clock.advance(platform::seconds(kFrame));
    testkit::bench::frameOnto(kit.get(), [&](cairo_t* cr) { host.draw(cr, kScale); });
    testkit::bench::frameOnto(bare.get(), [&](cairo_t* cr) { byHand.draw(cr, kStart + frames * kFrame); });
    check.compare(std::to_string(frames) + " band frames in", kit.get(), bare.get());
  }
  return check.verdict(folder);
}

}  // namespace
}  // namespace notchbar

int main(int argc, char** argv) {
  return testkit::bench::benchMain(
      argc, argv, notchbar::framesAgree,
      {{"kit/bare, a running compact island's frame", "compactFrameKit", "compactFrameBare"},
       {"kit/bare, the kit's drawing alone", "drawingOnlyKit", "compactFrameBare"}});
}
