// One frame of a completed session's card being swiped, at scale 2: the pointer moves a few
// points, the row follows it and the host draws the island's black, the mark-read strip as far
// as the card has uncovered it (its checkmark and word), and the card moved along (its fill, its
// title and its summary). The view kit's frame (the pointer event, the row's rebuild and layout,
// the drawing) is measured against a bare Cairo and Pango program drawing the same frame at the
// same offset, which keeps its shaped texts from frame to frame. The closing line gives the
// ratio. Run:
//   build/release/bin/notchbar_swipe_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/expanded/completed_session_swipe_row.h"
#include "platform/virtual_clock.h"
#include "testkit/bench/frame_onto.h"
#include "testkit/bench/ratio_reporter.h"
#include "ui/draw/gobject_handles.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/dump_queries.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace notchbar {
namespace {

constexpr double kScale = 2;
constexpr double kWidth = 320;
constexpr double kCardHeight = 56;
constexpr double kHeight = kCardHeight + 16;
constexpr double kRowY = 8;
constexpr double kCardRadius = 12;
// The pointer goes back and forth between these offsets, short of arming, a point a frame.
constexpr double kNearest = 40;
constexpr double kFarthest = 140;

const std::string kTitle = "Refactor the parser";
const std::string kSummary = "Done: 3 files changed, tests pass";
const std::string kWord = "Mark as read";

ui::View card() {
  ui::FlexibleFrame filling;
  filling.maxWidth = ui::kInfinity;
  filling.minHeight = kCardHeight;
  filling.alignment = ui::Alignment::leading();
  ui::TextStyle oneLine;
  oneLine.lineLimit = 1;
  return ui::vStack({ui::text(kTitle, oneLine).font(ui::Font::system(13, ui::FontWeight::semibold)).foregroundColor(ui::Color::white(1)),
                     ui::text(kSummary, oneLine).font(ui::Font::system(11)).foregroundColor(ui::Color::white(1, 0.55))},
                    ui::HorizontalAlignment::leading(), 4)
      .padding(ui::EdgeInsets{0, 14, 0, 14})
      .frame(filling)
      .background(ui::fill(ui::Shape::roundedRectangle(kCardRadius, ui::CornerStyle::continuous), ui::Color::rgb(0.11, 0.11, 0.12)));
}

ui::View island() {
  CompletedSessionSwipeRow row;
  row.strings = AgentIslandStrings::fallback();
  row.canArchive = true;
  row.onFocus = [] {};
  row.onAction = [](const std::string&, const std::string&) {};
  row.content = card();
  return ui::zStack({ui::fillRect(ui::Color::black()),
                     completedSessionSwipeRow(std::move(row)).frame(kWidth, std::nullopt).position(kWidth / 2, kRowY + kCardHeight / 2)})
      .frame(kWidth, kHeight);
}

void keepLastFrame(cairo_surface_t* surface, const char* side) {
  if (const char* folder = std::getenv("NOTCHBAR_BENCH_PICTURES")) {
    cairo_surface_write_to_png(surface, (std::string(folder) + "/notchbar-swipe-bench-" + side + ".png").c_str());
  }
}

ui::SurfacePtr frameSurface() {
  return ui::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth * kScale),
                                                   static_cast<int>(kHeight * kScale)));
}

// The offset of frame `i`: back and forth between the nearest and the farthest.
double offsetAt(long i) {
  const long span = static_cast<long>(kFarthest - kNearest);
  const long step = i % (2 * span);
  return kNearest + static_cast<double>(step < span ? step : 2 * span - step);
}

// A press on the card, moved to the first offset.
struct Pressed {
  platform::VirtualClock clock;
  ui::ViewHost host{island(), {kWidth, kHeight}};
  Pressed() {
    host.pointer({ui::PointerPhase::down, {10, kRowY + kCardHeight / 2}});
    host.pointer({ui::PointerPhase::dragged, {10 + offsetAt(0), kRowY + kCardHeight / 2}});
    clock.advance(platform::Duration::zero());
  }
};

void swipeFrameKit(benchmark::State& state) {
  Pressed pressed;
  const ui::SurfacePtr surface = frameSurface();
  long i = 0;
  for (auto _ : state) {
    pressed.host.pointer({ui::PointerPhase::dragged, {10 + offsetAt(++i), kRowY + kCardHeight / 2}});
    pressed.clock.advance(platform::Duration::zero());
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { pressed.host.draw(cr, kScale); });
  }
  keepLastFrame(surface.get(), "kit");
}
BENCHMARK(swipeFrameKit)->Unit(benchmark::kMicrosecond);

// The kit's frame in two: the frame drawn again without the pointer moving, and the pointer's
// move with the row's rebuild alone, without drawing.
void drawingOnlyKit(benchmark::State& state) {
  Pressed pressed;
  const ui::SurfacePtr surface = frameSurface();
  for (auto _ : state) testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { pressed.host.draw(cr, kScale); });
}
BENCHMARK(drawingOnlyKit)->Unit(benchmark::kMicrosecond);

void moveOnlyKit(benchmark::State& state) {
  Pressed pressed;
  long i = 0;
  for (auto _ : state) {
    pressed.host.pointer({ui::PointerPhase::dragged, {10 + offsetAt(++i), kRowY + kCardHeight / 2}});
    pressed.clock.advance(platform::Duration::zero());
  }
}
BENCHMARK(moveOnlyKit)->Unit(benchmark::kMicrosecond);

// ---- The same frame by hand

struct Placed {
  double x = 0, y = 0, width = 0, height = 0;
};

// Where the kit places each piece with the card at rest and with it open, read once so that both
// sides draw the same frame.
struct Places {
  Placed title, summary, word, checkmark;
};

Places placesOfTheKit() {
  Pressed pressed;
  const base::Json dump = pressed.host.dump();
  auto at = [&](const std::string& text) {
    const ui::Rect r = ui::testing::frameOf(ui::testing::textNode(dump, text));
    return Placed{r.x, r.y, r.width, r.height};
  };
  const double offset = offsetAt(0);
  Places p{at(kTitle), at(kSummary), at(kWord), {}};
  p.title.x -= offset;
  p.summary.x -= offset;
  const auto marks = ui::testing::findAll(dump, [](const base::Json& n) { return n.value("symbol", "") == "checkmark"; });
  if (!marks.empty()) {
    const ui::Rect r = ui::testing::frameOf(marks.front());
    p.checkmark = {r.x, r.y, r.width, r.height};
  }
  return p;
}

PangoLayout* shaped(cairo_t* cr, const std::string& text, PangoWeight weight, double size) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, "Inter");
  pango_font_description_set_weight(font, weight);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.c_str(), -1);
  return layout;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void swipeFrameBare(benchmark::State& state) {
  const Places at = placesOfTheKit();
  const ui::SurfacePtr surface = frameSurface();
  ui::CairoPtr shaping(cairo_create(surface.get()));
  PangoLayout* title = shaped(shaping.get(), kTitle, PANGO_WEIGHT_SEMIBOLD, 13);
  PangoLayout* summary = shaped(shaping.get(), kSummary, PANGO_WEIGHT_NORMAL, 11);
  PangoLayout* word = shaped(shaping.get(), kWord, PANGO_WEIGHT_MEDIUM, 11);
  long i = 0;
  for (auto _ : state) {
    const double offset = offsetAt(++i);
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) {
      cairo_scale(cr, kScale, kScale);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_paint(cr);
      // The row's rounded outline holds everything else.
      roundedRect(cr, 0, kRowY, kWidth, kCardHeight, kCardRadius);
      cairo_clip(cr);
      // The strip, as far as the card has uncovered it, and its label.
      cairo_rectangle(cr, 0, kRowY, offset, kCardHeight);
      cairo_clip(cr);
      cairo_set_source_rgba(cr, kAgentIslandBlue.red, kAgentIslandBlue.green, kAgentIslandBlue.blue, 0.8);
      cairo_paint(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
      const Placed& m = at.checkmark;
      cairo_move_to(cr, m.x + 0.12 * m.width, m.y + 0.55 * m.height);
      cairo_line_to(cr, m.x + 0.4 * m.width, m.y + 0.82 * m.height);
      cairo_line_to(cr, m.x + 0.9 * m.width, m.y + 0.2 * m.height);
      cairo_set_line_width(cr, 18 * (0.055 + 0.011 * 4));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
      cairo_move_to(cr, at.word.x, at.word.y);
      pango_cairo_show_layout(cr, word);
      cairo_reset_clip(cr);
      roundedRect(cr, 0, kRowY, kWidth, kCardHeight, kCardRadius);
      cairo_clip(cr);
      // The card, moved along.
      roundedRect(cr, offset, kRowY, kWidth, kCardHeight, kCardRadius);
      cairo_set_source_rgb(cr, 0.11, 0.11, 0.12);
      cairo_fill(cr);
      cairo_move_to(cr, at.title.x + offset, at.title.y);
      cairo_set_source_rgb(cr, 1, 1, 1);
      pango_cairo_show_layout(cr, title);
      cairo_move_to(cr, at.summary.x + offset, at.summary.y);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
      pango_cairo_show_layout(cr, summary);
    });
  }
  keepLastFrame(surface.get(), "bare");
  g_object_unref(title);
  g_object_unref(summary);
  g_object_unref(word);
}
BENCHMARK(swipeFrameBare)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace notchbar

int main(int argc, char** argv) {
  return testkit::bench::runWithRatios(argc, argv, {{"kit/bare, one frame of a swipe", "swipeFrameKit", "swipeFrameBare"}});
}
