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

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/compact/compact_session_view.h"
#include "apps/desktop/native/agent-island/views/marks/breathing.h"
#include "apps/desktop/native/agent-island/views/wave_text.h"
#include "platform/virtual_clock.h"
#include "testkit/bench/frame_onto.h"
#include "testkit/bench/ratio_reporter.h"
#include "ui/draw/gobject_handles.h"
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

// With NOTCHBAR_BENCH_PICTURES naming a folder, each side leaves its last frame there, to look
// at both and see they draw the same island.
void keepLastFrame(cairo_surface_t* surface, const char* side) {
  if (const char* folder = std::getenv("NOTCHBAR_BENCH_PICTURES")) {
    cairo_surface_write_to_png(surface, (std::string(folder) + "/notchbar-compact-bench-" + side + ".png").c_str());
  }
}

ui::SurfacePtr frameSurface() {
  return ui::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth * kScale),
                                                   static_cast<int>(kHeight * kScale)));
}

void compactFrameKit(benchmark::State& state) {
  platform::VirtualClock clock;
  ui::ViewHost host(island(), {kWidth, kHeight});
  clock.advance(platform::seconds(kStart));
  const ui::SurfacePtr surface = frameSurface();
  for (auto _ : state) {
    clock.advance(platform::seconds(kFrame));
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { host.draw(cr, kScale); });
  }
  keepLastFrame(surface.get(), "kit");
}
BENCHMARK(compactFrameKit)->Unit(benchmark::kMicrosecond);

// The kit's frame in two: the frame drawn again without moving the clock, and the clock's turn
// alone (the band's timelines and the ring's animation) without drawing.
void drawingOnlyKit(benchmark::State& state) {
  platform::VirtualClock clock;
  ui::ViewHost host(island(), {kWidth, kHeight});
  clock.advance(platform::seconds(kStart));
  const ui::SurfacePtr surface = frameSurface();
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

// Shaped as a program that wants the same glyphs at any scale would: outlines unhinted, metrics
// unrounded, grey antialiasing, glyphs where the shaper puts them.
PangoLayout* shaped(cairo_t* cr, const std::string& text, const char* family, PangoWeight weight, double size) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoContext* context = pango_layout_get_context(layout);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_layout_context_changed(layout);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family);
  pango_font_description_set_weight(font, weight);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

struct Rgb {
  double r, g, b;
};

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

void roundedIsland(cairo_t* cr) {
  const double r = kRadius;
  cairo_new_path(cr);
  cairo_arc(cr, kWidth - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, kWidth - r, kHeight - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, kHeight - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
}

// The bare program's shaped texts, made once and kept from frame to frame.
class BareIsland {
 public:
  explicit BareIsland(cairo_surface_t* surface) : at_(placesOfTheKit()) {
    ui::CairoPtr shaping(cairo_create(surface));
    title_ = shaped(shaping.get(), kTitle, "Inter", PANGO_WEIGHT_SEMIBOLD, 11);
    // The title cut at the width the kit gives it, as the kit cuts it.
    pango_layout_set_width(title_, static_cast<int>(std::ceil(at_.title.width) * PANGO_SCALE));
    pango_layout_set_ellipsize(title_, PANGO_ELLIPSIZE_END);
    detail_ = shaped(shaping.get(), kDetail, "Inter", PANGO_WEIGHT_NORMAL, 10);
    count_ = shaped(shaping.get(), "1", "DejaVu Sans Mono", PANGO_WEIGHT_SEMIBOLD, 11);
    glyph_ = shaped(shaping.get(), "A", "Inter", PANGO_WEIGHT_MEDIUM, 9);
  }
  ~BareIsland() {
    g_object_unref(title_);
    g_object_unref(detail_);
    g_object_unref(count_);
    g_object_unref(glyph_);
  }
  BareIsland(const BareIsland&) = delete;
  BareIsland& operator=(const BareIsland&) = delete;

  // The frame `elapsed` seconds after the island appeared.
  void draw(cairo_t* cr, double elapsed) const {
    const Rgb orange{kAgentIslandOrange.red, kAgentIslandOrange.green, kAgentIslandOrange.blue};
    cairo_scale(cr, kScale, kScale);
    roundedIsland(cr);
    // The companion: its hue, its initial, and the ring breathing between 0.3 and 0.95.
    cairo_arc(cr, at_.disc.x + 9, at_.disc.y + 9, 9, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 33 / 255.0, 64 / 255.0, 62 / 255.0);
    cairo_fill(cr);
    cairo_move_to(cr, at_.glyph.x, at_.glyph.y);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    pango_cairo_show_layout(cr, glyph_);
    const double ring = 0.3 + 0.65 * breath_.progress(elapsed);
    cairo_new_path(cr);
    cairo_arc(cr, at_.disc.x + 9, at_.disc.y + 9, 9 - 0.75, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, orange.r, orange.g, orange.b, ring);
    cairo_stroke(cr);
    sweepingText(cr, title_, at_.title, orange, 0.66, elapsed);
    sweepingText(cr, detail_, at_.detail, {1, 1, 1}, 0.58, elapsed);
    cairo_move_to(cr, at_.count.x, at_.count.y);
    cairo_set_source_rgb(cr, orange.r, orange.g, orange.b);
    pango_cairo_show_layout(cr, count_);
  }

 private:
  Places at_;
  PangoLayout* title_ = nullptr;
  PangoLayout* detail_ = nullptr;
  PangoLayout* count_ = nullptr;
  PangoLayout* glyph_ = nullptr;
  ui::Animation breath_ = breathingAnimation(true);
};

void compactFrameBare(benchmark::State& state) {
  const ui::SurfacePtr surface = frameSurface();
  const BareIsland island(surface.get());
  double elapsed = kStart;
  for (auto _ : state) {
    elapsed += kFrame;
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { island.draw(cr, elapsed); });
  }
  keepLastFrame(surface.get(), "bare");
}
BENCHMARK(compactFrameBare)->Unit(benchmark::kMicrosecond);

// Both sides' frames at the same moments, pixel by pixel: a pair that drew different islands
// would time different work. The moments cover a whole sweep of the band and several breaths.
// The kit composites its layers (the ring's opacity, the clipped disc, the masked band) in
// 8-bit steps where the bare program paints at once, which may move an edge pixel a few levels.
constexpr int kLevelsApart = 8;

struct Difference {
  int frames = 0;   // band frames after the start, of the frame that differs most
  int pixels = 0;   // pixels that differ in that frame
  int largest = 0;  // the largest difference of one channel, 0 to 255
};

std::vector<std::uint8_t> pixelsOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const auto bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                     static_cast<std::size_t>(cairo_image_surface_get_height(surface));
  return {data, data + bytes};
}

Difference framesDiffer() {
  constexpr int kMoments = 48;
  platform::VirtualClock clock;
  ui::ViewHost host(island(), {kWidth, kHeight});
  clock.advance(platform::seconds(kStart));
  const ui::SurfacePtr kit = frameSurface(), bare = frameSurface();
  const BareIsland byHand(bare.get());
  Difference most;
  for (int frames = 0; frames <= kMoments; ++frames) {
    if (frames > 0) clock.advance(platform::seconds(kFrame));
    testkit::bench::frameOnto(kit.get(), [&](cairo_t* cr) { host.draw(cr, kScale); });
    testkit::bench::frameOnto(bare.get(), [&](cairo_t* cr) { byHand.draw(cr, kStart + frames * kFrame); });
    const auto a = pixelsOf(kit.get()), b = pixelsOf(bare.get());
    Difference d{frames, 0, 0};
    for (std::size_t i = 0; i < a.size(); i += 4) {
      int apart = 0;
      for (std::size_t c = 0; c < 4; ++c) apart = std::max(apart, std::abs(int{a[i + c]} - int{b[i + c]}));
      if (apart > 0) ++d.pixels;
      d.largest = std::max(d.largest, apart);
    }
    if (d.largest > most.largest) {
      most = d;
      keepLastFrame(kit.get(), "kit-differs");
      keepLastFrame(bare.get(), "bare-differs");
    }
  }
  return most;
}

}  // namespace
}  // namespace notchbar

int main(int argc, char** argv) {
  const notchbar::Difference d = notchbar::framesDiffer();
  std::printf("kit and bare frames: at most %d levels apart (%d pixels, %d band frames in)\n", d.largest, d.pixels,
              d.frames);
  if (d.largest > notchbar::kLevelsApart) {
    std::fprintf(stderr, "the two sides draw different islands\n");
    return 1;
  }
  return testkit::bench::runWithRatios(argc, argv,
                                       {{"kit/bare, a running compact island's frame", "compactFrameKit", "compactFrameBare"},
                                        {"kit/bare, the kit's drawing alone", "drawingOnlyKit", "compactFrameBare"}});
}
