#include "apps/desktop/native/statusdock/bench/manage_drag.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/source_list.h"
#include "testkit/bench/bare_drawing.h"
#include "ui/internal/draw/blur.h"

namespace statusdock::bench {

std::string rowTitle(int i) { return "Source " + std::to_string(i + 1); }
std::string rowSubtitle(int i) { return i % 2 ? "Pay as you go" : "Monthly plan"; }
std::string rowValue(int i) { return std::to_string(10 + 7 * i) + "% left"; }
bool rowHidden(int i) { return i % 4 == 3; }

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kPad = 3;  // the list's padding inside the tile
constexpr double kTileMargin = 12;  // the page's room beside the tile

MBView manageView() {
  MBView v;
  for (int i = 0; i < kManageRows; ++i) {
    const std::string id = "s" + std::to_string(i);
    v.manage.push_back(MBManageRow{id, "", rowTitle(i), rowSubtitle(i), rowValue(i), rowHidden(i)});
    v.settings.order.push_back(id);
    if (rowHidden(i)) v.settings.hidden.push_back(id);
  }
  return v;
}

// The page's source list on its tile, in the page's column; `height` is told the column's.
ui::View sourceList(MenubarStore& store, std::function<void(double)> height) {
  const double width = kListWidth + 2 * kTileMargin;
  return panel::sourceList(store, {.width = width,
                                   .onMetrics = [height = std::move(height)](const ui::ScrollMetrics& m) {
                                     height(m.contentHeight);
                                   }})
      .frame(width, std::nullopt, ui::Alignment::topLeading());
}

}  // namespace

KitManageDrag::KitManageDrag()
    : bridge_([](std::string_view) { return true; }, [](std::string_view) { return true; }),
      fmt_([] { return Date{}; }),
      store_(bridge_, fmt_) {
  store_.apply(manageView());
  auto actions = std::make_shared<panel::PanelActions>();
  actions->logo = [](const std::string&, ui::Color, double size) { return ui::emptyView().frame(size, size); };
  // The frame measured is the one the move lands in: no spring in between.
  auto height = std::make_shared<double>(0);
  ui::View root = sourceList(store_, [height](double h) { *height = h; })
                      .environment(panel::kPanelActionsKey, std::shared_ptr<const panel::PanelActions>(actions))
                      .transaction([](ui::Transaction& t) {
                        t.animation.reset();
                        t.disablesAnimations = true;
                      });
  host_ = std::make_unique<ui::ViewHost>(root, ui::Size{kListWidth + 2 * kTileMargin, 600});
  clock_.advance(platform::Duration::zero());
  size_ = {kListWidth, *height};
  // A window is a whole number of points high.
  host_->setSize({kListWidth + 2 * kTileMargin, std::ceil(*height)});
  clock_.advance(platform::Duration::zero());
  // The press on the dragged row, and the move that lifts it.
  const ui::Point start = place(kDraggedRow);
  host_->pointer({ui::PointerPhase::down, start});
  host_->pointer({ui::PointerPhase::dragged, {start.x, start.y + ui::kDragItemDistance + 1}});
  clock_.advance(platform::Duration::zero());
}

ui::Point KitManageDrag::place(int index) const {
  const double rowHeight = (size_.height - 2 * kPad) / kManageRows;
  return {kTileMargin + kListWidth / 2, kPad + rowHeight * (index + 0.5)};
}

ui::Size KitManageDrag::size() const { return size_; }

void KitManageDrag::step() {
  below_ = !below_;
  host_->pointer({ui::PointerPhase::dragged, place(below_ ? kDraggedRow + 1 : kDraggedRow)});
  clock_.advance(platform::Duration::zero());  // the delegate's move, and the build it asks for
}

// The tile at the frame's corner, as the bare program draws it.
void KitManageDrag::draw(cairo_t* cr, double scale) const {
  cairo_save(cr);
  cairo_translate(cr, -kTileMargin * scale, 0);
  host_->draw(cr, scale);
  cairo_restore(cr);
}

std::vector<std::string> KitManageDrag::order() const {
  std::vector<std::string> titles;
  for (const MBManageRow& row : store_.manageRows()) titles.push_back(row.title);
  return titles;
}

// ---- The bare program

namespace {

void source(cairo_t* cr, const ui::Rgba& c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

ui::Rgba light(const PanelColor& c) { return panel::color(c).resolve(ui::Appearance::light); }

using testkit::bench::extentOf;
using graphics::addRoundedRect;

}  // namespace

struct BareManageList::Kept {
  graphics::GObjectPtr<PangoFontMap> fonts;
  graphics::GObjectPtr<PangoContext> context;
  struct Row {
    graphics::GObjectPtr<PangoLayout> title, subtitle, value;
  };
  std::vector<Row> rows;
  double rowHeight = 0;
  // Each place's knob shadow, blurred once at the frame scale: its coverage and where it lands.
  struct Shadow {
    graphics::SurfacePtr mask;
    double x = 0, y = 0;  // device pixels, for the knob of a switch that is off
  };
  std::vector<Shadow> shadows;
  double shadowScale = 0;
  // Made on first use at a scale, as any program keeps a blurred picture.
  const Shadow& shadowAt(std::size_t slot, double scale);
};

BareManageList::BareManageList() : kept_(std::make_unique<Kept>()) {
  Kept& k = *kept_;
  k.fonts.reset(pango_cairo_font_map_new());
  k.context = testkit::bench::kitLikeContext(k.fonts.get());
  for (int i = 0; i < kManageRows; ++i) {
    PangoContext* c = k.context.get();
    k.rows.push_back({testkit::bench::layoutOf(c, rowTitle(i), {"Inter", PANGO_WEIGHT_SEMIBOLD, 12.5}),
                      testkit::bench::layoutOf(c, rowSubtitle(i), {"Inter", PANGO_WEIGHT_NORMAL, 10.5}),
                      testkit::bench::layoutOf(c, rowValue(i), {"Inter", PANGO_WEIGHT_NORMAL, 11.5}, {.tabularDigits = true})});
  }
  const Kept::Row& first = k.rows.front();
  k.rowHeight = 12 + std::max(26.0, extentOf(first.title.get()).height + extentOf(first.subtitle.get()).height);
}

BareManageList::~BareManageList() = default;

const BareManageList::Kept::Shadow& BareManageList::Kept::shadowAt(std::size_t slot, double scale) {
  Kept& k = *this;
  if (k.shadowScale != scale) {
    k.shadows.clear();
    k.shadowScale = scale;
  }
  if (k.shadows.empty()) {
    const double switchX = kPad + (kListWidth - 2 * kPad) - 8 - 26;
    for (int i = 0; i < kManageRows; ++i) {
      const double middle = kPad + k.rowHeight * (i + 0.5);
      // The knob 12 points across, half a point down, blurred by half its radius of one point.
      const double cx = (switchX + 1.5 + 6) * scale, cy = (middle + 0.5) * scale, r = 6 * scale;
      const double sigma = 0.5 * scale, margin = std::ceil(3 * sigma) + 1;
      const double ox = std::floor(cx - r - margin), oy = std::floor(cy - r - margin);
      const int side = static_cast<int>(std::ceil(2 * (r + margin))) + 2;
      graphics::SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, side, side));
      {
        graphics::CairoPtr m(cairo_create(mask.get()));
        cairo_arc(m.get(), cx - ox, cy - oy, r, 0, 2 * kPi);
        cairo_fill(m.get());
      }
      cairo_surface_flush(mask.get());
      ui::gaussianBlur(mask.get(), sigma);
      cairo_surface_mark_dirty(mask.get());
      k.shadows.push_back({std::move(mask), ox, oy});
    }
  }
  return k.shadows[slot];
}

ui::Size BareManageList::size() const { return {kListWidth, 2 * kPad + kManageRows * kept_->rowHeight}; }

void BareManageList::draw(cairo_t* cr, double scale, const std::vector<int>& order, int dragged) const {
  const Kept& k = *kept_;
  const ui::Size whole = size();
  const ui::Rgba primary = ui::Color::primary().resolve(ui::Appearance::light), ink3 = light(Palette::ink3), ink4 = light(Palette::ink4),
                 ink5 = light(Palette::ink5), line = light(Palette::line), tile = light(Palette::tile),
                 focus = light(Palette::focus);
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  // The tile and its hairline edge.
  addRoundedRect(cr, 0, 0, whole.width, whole.height, 14);
  source(cr, tile);
  cairo_fill(cr);
  const double rowWidth = whole.width - 2 * kPad;
  for (std::size_t slot = 0; slot < order.size(); ++slot) {
    const int i = order[slot];
    const Kept::Row& row = k.rows[static_cast<std::size_t>(i)];
    const double top = kPad + k.rowHeight * static_cast<double>(slot), left = kPad;
    const double middle = top + k.rowHeight / 2;
    const bool dim = i == dragged;
    if (dim) {
      // Only the row is dimmed: the group it is drawn in covers the row alone.
      cairo_save(cr);
      cairo_rectangle(cr, left, top, rowWidth, k.rowHeight);
      cairo_clip(cr);
      cairo_push_group(cr);
    }
    // The handle: three strokes in a 10-point box.
    {
      const double lw = 1.1, bx = left + 6 + 2 + lw / 2, by = middle - 5 + lw / 2, s = 10 - lw;
      cairo_save(cr);
      // Strokes of one colour overlap: drawn opaque in a group over the symbol's box alone.
      cairo_rectangle(cr, left + 6 + 2, middle - 5, 10, 10);
      cairo_clip(cr);
      cairo_push_group(cr);
      cairo_set_source_rgba(cr, ink3.r, ink3.g, ink3.b, 1);
      cairo_set_line_width(cr, lw);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (const double y : {0.22, 0.5, 0.78}) {
        cairo_move_to(cr, bx + 0.1 * s, by + y * s);
        cairo_line_to(cr, bx + 0.9 * s, by + y * s);
      }
      cairo_stroke(cr);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, ink3.a);
      cairo_restore(cr);
    }
    const double faded = rowHidden(i) ? 0.4 : 1;
    // The logo tile.
    addRoundedRect(cr, left + 29, middle - 13, 26, 26, 8);
    source(cr, ink5, faded);
    cairo_fill(cr);
    // The title and subtitle.
    const testkit::bench::Extent title = extentOf(row.title.get());
    const double textTop = middle - (title.height + extentOf(row.subtitle.get()).height) / 2;
    source(cr, primary, faded);
    cairo_move_to(cr, left + 64, textTop);
    pango_cairo_show_layout(cr, row.title.get());
    source(cr, ink3, faded);
    cairo_move_to(cr, left + 64, textTop + title.height);
    pango_cairo_show_layout(cr, row.subtitle.get());
    // The switch, and the value before it.
    const double switchX = left + rowWidth - 8 - 26;
    const testkit::bench::Extent value = extentOf(row.value.get());
    source(cr, ink3);
    cairo_move_to(cr, switchX - 9 - value.width, middle - value.height / 2);
    pango_cairo_show_layout(cr, row.value.get());
    const bool on = !rowHidden(i);
    addRoundedRect(cr, switchX, middle - 7.5, 26, 15, 7.5);
    source(cr, on ? focus : ink4);
    cairo_fill(cr);
    const double knobX = switchX + 1.5 + (on ? 11 : 0) + 6, knobY = middle;
    {
      const Kept::Shadow& shadow = kept_->shadowAt(slot, scale);
      cairo_save(cr);
      cairo_identity_matrix(cr);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
      cairo_mask_surface(cr, shadow.mask.get(), shadow.x + (on ? 11 * scale : 0), shadow.y);
      cairo_restore(cr);
    }
    cairo_arc(cr, knobX, knobY, 6, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    if (slot > 0) {
      cairo_rectangle(cr, left + 64, top, rowWidth - 74, 0.5);
      source(cr, line);
      cairo_fill(cr);
    }
    if (dim) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.35);
      cairo_restore(cr);
    }
  }
  cairo_set_line_width(cr, 1);
  addRoundedRect(cr, 0.25, 0.25, whole.width - 0.5, whole.height - 0.5, 13.75);
  cairo_set_line_width(cr, 0.5);
  source(cr, line);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace statusdock::bench
