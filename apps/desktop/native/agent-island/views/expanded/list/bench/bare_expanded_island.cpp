#include "apps/desktop/native/agent-island/views/expanded/list/bench/bare_expanded_island.h"

#include <algorithm>
#include <cmath>

#include "testkit/bench/bare_drawing.h"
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
  cairo_new_path(cr);
  graphics::addRoundedRect(cr, f.x, f.y, f.width, f.height, r);
}

}  // namespace

namespace {

// A session's row of the list: known by the session's id.
bool isSessionRow(const base::Json& n, const std::string& kind) {
  return kind == "id" && n.value("key", std::string()).starts_with("s");
}

}  // namespace

BareExpandedIsland::RowPlaces BareExpandedIsland::rowPlacesOf(const base::Json& shown) {
  RowPlaces places;
  const auto walk = [&](const auto& self, const base::Json& n, bool inList) -> void {
    const std::string kind = n.value("kind", "");
    inList = inList || kind == "scroll";
    if (inList && isSessionRow(n, kind)) places.emplace(n.value("key", std::string()), ui::testing::frameOf(n).y);
    if (n.contains("children"))
      for (const auto& child : n["children"]) self(self, child, inList);
  };
  walk(walk, shown, false);
  return places;
}

BareExpandedIsland::BareExpandedIsland(const base::Json& shown, bool inSightOnly, const RowPlaces* resting, double scale)
    : context_(testkit::bench::kitLikeContext()), inSightOnly_(inSightOnly), resting_(resting), scale_(scale) {
  const auto lists = ui::testing::ofKind(shown, "scroll");
  if (!lists.empty()) list_ = ui::testing::frameOf(lists.front());
  collect(shown, false, 0);
}

void BareExpandedIsland::collect(const base::Json& n, bool inList, double shift) {
  const std::string kind = n.value("kind", "");
  const double opacity = n.value("opacity", 1.0);
  ui::Rect frame = ui::testing::frameOf(n);
  if (kind == "scroll") inList = true;
  if (inList && resting_ && isSessionRow(n, kind)) {
    const auto rest = resting_->find(n.value("key", std::string()));
    const double y = frame.y * scale_;
    shift = rest != resting_->end() && rest->second != frame.y ? (std::round(y) - y) / scale_ : 0;
  }
  frame.y += shift;
  if (inList && inSightOnly_ && (frame.y + frame.height < list_.y || frame.y > list_.y + list_.height)) {
    if (n.contains("children"))
      for (const auto& child : n["children"]) collect(child, inList, shift);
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
    const base::Json& f = n["font"];
    const testkit::bench::Font font{f.value("family", std::string("Inter")),
                                    weightOf(f.value("weight", std::string("regular"))), f.value("size", 12.0)};
    layouts_.push_back(
        testkit::bench::layoutOf(context_.get(), n.value("text", std::string()), font, {.width = std::ceil(frame.width)}));
    pieces_.push_back({Kind::text, frame, c.r, c.g, c.b, c.a, 0, 1, layouts_.back().get(), inList});
  }
  if (n.contains("children"))
    for (const auto& child : n["children"]) collect(child, inList, shift);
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
