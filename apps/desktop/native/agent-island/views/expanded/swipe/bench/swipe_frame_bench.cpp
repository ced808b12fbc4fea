// One frame of a completed session's card being swiped, at scale 2: the pointer moves a few
// points, the row follows it and the host draws the island's black, the mark-read strip as far
// as the card has uncovered it (its checkmark and word), and the card moved along (its fill, its
// title and its summary). The view kit's frame (the pointer event, the row's rebuild and layout,
// the drawing) is measured against a bare Cairo and Pango program drawing the same frame at the
// same offset, which keeps its shaped texts from frame to frame. Before timing, both sides draw
// the card at offsets along the whole swipe and the bench stops if their frames differ. The
// closing line gives the ratio. Run:
//   build/release/bin/notchbar_swipe_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
// With `--write-frames DIR` it writes the two sides' frames of the offset they differ most at to
// DIR instead.

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/expanded/completed_session_swipe_row.h"
#include "platform/virtual_clock.h"
#include "testkit/bench/bare_drawing.h"
#include "testkit/bench/bench_main.h"
#include "testkit/bench/frame_check.h"
#include "testkit/bench/frame_onto.h"
#include "graphics/gobject_handles.h"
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

graphics::SurfacePtr frameSurface() {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth * kScale),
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
    moveTo(0);
  }
  // The pointer moves on to frame `i`'s offset; the row follows.
  void moveTo(long i) {
    host.pointer({ui::PointerPhase::dragged, {10 + offsetAt(i), kRowY + kCardHeight / 2}});
    clock.advance(platform::Duration::zero());
  }
};

void swipeFrameKit(benchmark::State& state) {
  Pressed pressed;
  const graphics::SurfacePtr surface = frameSurface();
  long i = 0;
  for (auto _ : state) {
    pressed.moveTo(++i);
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { pressed.host.draw(cr, kScale); });
  }
}
BENCHMARK(swipeFrameKit)->Unit(benchmark::kMicrosecond);

// The kit's frame in two: the frame drawn again without the pointer moving, and the pointer's
// move with the row's rebuild alone, without drawing.
void drawingOnlyKit(benchmark::State& state) {
  Pressed pressed;
  const graphics::SurfacePtr surface = frameSurface();
  for (auto _ : state) testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { pressed.host.draw(cr, kScale); });
}
BENCHMARK(drawingOnlyKit)->Unit(benchmark::kMicrosecond);

void moveOnlyKit(benchmark::State& state) {
  Pressed pressed;
  long i = 0;
  for (auto _ : state) pressed.moveTo(++i);
}
BENCHMARK(moveOnlyKit)->Unit(benchmark::kMicrosecond);

// ---- The same frame by hand

struct Placed {
  double x = 0, y = 0, width = 0, height = 0;
};

// Where the kit places each text and the checkmark with the card at its first offset, read once so
// that both sides draw the same frame.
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

// The bare program: its texts shaped once and kept from frame to frame.
class BareSwipe {
 public:
  BareSwipe()
      : at_(placesOfTheKit()),
        context_(testkit::bench::kitLikeContext()),
        title_(shaped(kTitle, PANGO_WEIGHT_SEMIBOLD, 13)),
        summary_(shaped(kSummary, PANGO_WEIGHT_NORMAL, 11)),
        word_(shaped(kWord, PANGO_WEIGHT_MEDIUM, 11)) {}

  // The frame with the card moved `offset` points along.
  void draw(cairo_t* cr, double offset) const {
    using testkit::bench::continuousRoundedRect;
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // The row's rounded outline holds everything else.
    continuousRoundedRect(cr, 0, kRowY, kWidth, kCardHeight, kCardRadius);
    cairo_clip(cr);
    // The strip, as far as the card has uncovered it, and its label.
    cairo_rectangle(cr, 0, kRowY, offset, kCardHeight);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, kAgentIslandBlue.red, kAgentIslandBlue.green, kAgentIslandBlue.blue, 0.8);
    cairo_paint(cr);
    // The checkmark: a medium-weight stroke kept inside its box, as tall as its font.
    const Placed& box = at_.checkmark;
    const double lw = box.height * (0.055 + 0.011 * 4);
    const Placed m{box.x + lw / 2, box.y + lw / 2, box.width - lw, box.height - lw};
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_move_to(cr, m.x + 0.12 * m.width, m.y + 0.55 * m.height);
    cairo_line_to(cr, m.x + 0.4 * m.width, m.y + 0.82 * m.height);
    cairo_line_to(cr, m.x + 0.9 * m.width, m.y + 0.2 * m.height);
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    testkit::bench::showAt(cr, word_.get(), at_.word.x, at_.word.y);
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    continuousRoundedRect(cr, 0, kRowY, kWidth, kCardHeight, kCardRadius);
    cairo_clip(cr);
    // The card, moved along.
    continuousRoundedRect(cr, offset, kRowY, kWidth, kCardHeight, kCardRadius);
    cairo_set_source_rgb(cr, 0.11, 0.11, 0.12);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    testkit::bench::showAt(cr, title_.get(), at_.title.x + offset, at_.title.y);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    testkit::bench::showAt(cr, summary_.get(), at_.summary.x + offset, at_.summary.y);
  }

 private:
  graphics::GObjectPtr<PangoLayout> shaped(const std::string& text, PangoWeight weight, double size) const {
    return testkit::bench::layoutOf(context_.get(), text, {"Inter", weight, size});
  }

  Places at_;
  graphics::GObjectPtr<PangoContext> context_;
  graphics::GObjectPtr<PangoLayout> title_, summary_, word_;
};

void swipeFrameBare(benchmark::State& state) {
  const BareSwipe bare;
  const graphics::SurfacePtr surface = frameSurface();
  long i = 0;
  for (auto _ : state) {
    const double offset = offsetAt(++i);
    testkit::bench::frameOnto(surface.get(), [&](cairo_t* cr) { bare.draw(cr, offset); });
  }
}
BENCHMARK(swipeFrameBare)->Unit(benchmark::kMicrosecond);

// Both sides' frames at offsets along the whole swipe, there and back. Where the strip's edge
// crosses part of a pixel, the kit blends the strip's kept layer through that part as one, where
// the bare program blends each piece on its own: that column of pixels may stand apart.
bool framesAgree(const std::optional<std::string>& folder) {
  testkit::bench::FrameCheck check("swipe", {.levels = 8, .share = 0.002});
  // The bare side first: it reads the kit's places from a press of its own, on a clock of its
  // own, which must be gone before the press compared here starts its clock.
  const BareSwipe bare;
  Pressed pressed;
  const graphics::SurfacePtr kit = frameSurface(), drawn = frameSurface();
  for (long i = 0; i <= 2 * static_cast<long>(kFarthest - kNearest); ++i) {
    pressed.moveTo(i);
    testkit::bench::frameOnto(kit.get(), [&](cairo_t* cr) { pressed.host.draw(cr, kScale); });
    testkit::bench::frameOnto(drawn.get(), [&](cairo_t* cr) { bare.draw(cr, offsetAt(i)); });
    check.compare("offset " + std::to_string(static_cast<int>(offsetAt(i))), kit.get(), drawn.get());
  }
  return check.verdict(folder);
}

}  // namespace
}  // namespace notchbar

int main(int argc, char** argv) {
  return testkit::bench::benchMain(argc, argv, notchbar::framesAgree,
                                   {{"kit/bare, one frame of a swipe", "swipeFrameKit", "swipeFrameBare"}});
}
