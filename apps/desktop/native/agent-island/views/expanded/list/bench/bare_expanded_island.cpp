#include "apps/desktop/native/agent-island/views/expanded/list/bench/bare_expanded_island.h"

#include <algorithm>
#include <cmath>

#include "ui/tests/dump_queries.h"

namespace notchbar::bench {

namespace {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

Rgba parseColor(const std::string& hex, double opacity) {
  auto byte = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
  if (hex.size() != 9) return {};
  return {byte(1), byte(3), byte(5), byte(7) * opacity};
}

PangoWeight weightOf(const std::string& w) {
  if (w == "semibold") return PANGO_WEIGHT_SEMIBOLD;
  if (w == "medium") return PANGO_WEIGHT_MEDIUM;
  if (w == "bold") return PANGO_WEIGHT_BOLD;
  return PANGO_WEIGHT_NORMAL;
}

void roundedRect(cairo_t* cr, const ui::Rect& f, double r) {
  r = std::min({r, f.width / 2, f.height / 2});
  cairo_new_path(cr);
  cairo_arc(cr, f.x + f.width - r, f.y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, f.x + f.width - r, f.y + f.height - r, r, 0, M_PI / 2);
  cairo_arc(cr, f.x + r, f.y + f.height - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, f.x + r, f.y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

BareExpandedIsland::BareExpandedIsland(const base::Json& shown, bool inSightOnly) : inSightOnly_(inSightOnly) {
  shaping_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  shapingContext_ = cairo_create(shaping_);
  const auto lists = ui::testing::ofKind(shown, "scroll");
  if (!lists.empty()) list_ = ui::testing::frameOf(lists.front());
  collect(shown, false);
}

BareExpandedIsland::~BareExpandedIsland() {
  for (const Piece& p : pieces_)
    if (p.layout) g_object_unref(p.layout);
  cairo_destroy(shapingContext_);
  cairo_surface_destroy(shaping_);
}

void BareExpandedIsland::collect(const base::Json& n, bool inList) {
  const std::string kind = n.value("kind", "");
  const double opacity = n.value("opacity", 1.0);
  const ui::Rect frame = ui::testing::frameOf(n);
  if (kind == "scroll") inList = true;
  if (inList && inSightOnly_ && (frame.y + frame.height < list_.y || frame.y > list_.y + list_.height)) {
    if (n.contains("children"))
      for (const auto& child : n["children"]) collect(child, inList);
    return;
  }
  if (kind == "shape") {
    const std::string shape = n.value("shape", "");
    const double radius = shape == "circle" ? frame.width / 2 : shape == "rectangle" ? 0 : frame.height >= 40 ? 12 : frame.height / 2;
    if (n.contains("fill")) {
      const Rgba c = parseColor(n["fill"], opacity);
      if (c.a > 0) pieces_.push_back({shape == "NotchShape" ? Kind::body : Kind::fill, frame, c.r, c.g, c.b, c.a, radius, 1, nullptr, inList});
    }
    if (n.contains("stroke")) {
      const Rgba c = parseColor(n["stroke"], opacity);
      if (c.a > 0) pieces_.push_back({Kind::stroke, frame, c.r, c.g, c.b, c.a, radius, n.value("lineWidth", 1.0), nullptr, inList});
    }
  } else if (kind == "symbol" || kind == "image" || kind == "canvas") {
    const Rgba c = parseColor(n.value("color", n.value("tint", std::string("#FFFFFFFF"))), opacity);
    pieces_.push_back({Kind::disc, frame, c.r, c.g, c.b, c.a, 0, 1, nullptr, inList});
  } else if (kind == "text") {
    std::string color = n.value("color", std::string("#FFFFFFFF"));
    if (n.contains("runs") && !n["runs"].empty()) color = n["runs"][0].value("color", color);
    const Rgba c = parseColor(color, opacity);
    PangoLayout* layout = pango_cairo_create_layout(shapingContext_);
    PangoFontDescription* font = pango_font_description_new();
    const base::Json& f = n["font"];
    pango_font_description_set_family(font, f.value("family", std::string("Inter")).c_str());
    pango_font_description_set_weight(font, weightOf(f.value("weight", std::string("regular"))));
    pango_font_description_set_absolute_size(font, f.value("size", 12.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, n.value("text", std::string()).c_str(), -1);
    pango_layout_set_width(layout, static_cast<int>(std::ceil(frame.width) * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pieces_.push_back({Kind::text, frame, c.r, c.g, c.b, c.a, 0, 1, layout, inList});
  }
  if (n.contains("children"))
    for (const auto& child : n["children"]) collect(child, inList);
}

void BareExpandedIsland::drawPiece(cairo_t* cr, const Piece& p, double dy) const {
  ui::Rect f = p.frame;
  f.y -= dy;
  cairo_set_source_rgba(cr, p.r, p.g, p.b, p.a);
  switch (p.kind) {
    case Kind::body:
      // Flat along the screen's top edge, the lower corners rounded.
      cairo_new_path(cr);
      cairo_move_to(cr, f.x, f.y);
      cairo_line_to(cr, f.x + f.width, f.y);
      cairo_arc(cr, f.x + f.width - 24, f.y + f.height - 24, 24, 0, M_PI / 2);
      cairo_arc(cr, f.x + 24, f.y + f.height - 24, 24, M_PI / 2, M_PI);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Kind::fill:
      roundedRect(cr, f, p.radius);
      cairo_fill(cr);
      break;
    case Kind::stroke:
      roundedRect(cr, {f.x + p.lineWidth / 2, f.y + p.lineWidth / 2, f.width - p.lineWidth, f.height - p.lineWidth},
                  p.radius);
      cairo_set_line_width(cr, p.lineWidth);
      cairo_stroke(cr);
      break;
    case Kind::disc:
      cairo_new_path(cr);
      cairo_arc(cr, f.x + f.width / 2, f.y + f.height / 2, std::min(f.width, f.height) / 2, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case Kind::text:
      cairo_move_to(cr, f.x, f.y);
      pango_cairo_show_layout(cr, p.layout);
      break;
  }
}

void BareExpandedIsland::draw(cairo_t* cr, double scale, double offset) const {
  cairo_scale(cr, scale, scale);
  bool clipped = false;
  for (const Piece& p : pieces_) {
    if (p.inList) {
      // Only what lies in the list's window, moved up by the offset.
      if (p.frame.y - offset + p.frame.height < list_.y || p.frame.y - offset > list_.y + list_.height) continue;
      if (!clipped) {
        cairo_save(cr);
        cairo_rectangle(cr, list_.x, list_.y, list_.width, list_.height);
        cairo_clip(cr);
        clipped = true;
      }
      drawPiece(cr, p, offset);
    } else {
      if (clipped) {
        cairo_restore(cr);
        clipped = false;
      }
      drawPiece(cr, p, 0);
    }
  }
  if (clipped) cairo_restore(cr);
}

}  // namespace notchbar::bench
