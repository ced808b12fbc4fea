#include "ui/symbols.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <string>

#include "ui/internal/draw/drawing_limits.h"
#include "ui/internal/draw/kept_pixels.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

// A symbol in a box: outlines stroked, areas filled, and strokes that cut through the fills.
struct Drawing {
  Path strokes;
  Path fills;
  Path cuts;
};

struct Pen {
  Rect box;
  Point at(double x, double y) const { return {box.x + x * box.width, box.y + y * box.height}; }
  double len(double v) const { return v * box.height; }
  void polyline(Path& p, std::initializer_list<Point> unitPoints, bool close = false) const {
    bool first = true;
    for (Point u : unitPoints) {
      const Point q = at(u.x, u.y);
      if (first) p.moveTo(q); else p.lineTo(q);
      first = false;
    }
    if (close) p.closeSubpath();
  }
  void circle(Path& p, double cx, double cy, double r) const {
    const Point c = at(cx, cy);
    p.addEllipse({c.x - len(r), c.y - len(r), 2 * len(r), 2 * len(r)});
  }
  void arc(Path& p, double cx, double cy, double r, double fromDeg, double toDeg) const {
    const Point c = at(cx, cy);
    p.moveTo({c.x + len(r) * std::cos(fromDeg * std::numbers::pi / 180), c.y + len(r) * std::sin(fromDeg * std::numbers::pi / 180)});
    p.addArc(c, len(r), fromDeg * std::numbers::pi / 180, toDeg * std::numbers::pi / 180, toDeg > fromDeg);
  }
  void person(Path& p, double cx, double scale) const {
    circle(p, cx, 0.3, 0.2 * scale);
    const Point left = at(cx - 0.38 * scale, 0.94), right = at(cx + 0.38 * scale, 0.94);
    p.moveTo(left);
    p.curveTo(right, {left.x, box.y + len(0.5)}, {right.x, box.y + len(0.5)});
    p.closeSubpath();
  }
};

struct SymbolDrawing {
  double aspect;  // width over height
  std::function<void(const Pen&, Drawing&)> draw;
};

// A cog with eight teeth around a hole.
void gear(const Pen& p, Drawing& d) {
  const int teeth = 8;
  const Point c = p.at(0.5, 0.5);
  for (int i = 0; i < teeth * 4; ++i) {
    const double angle = (i - 0.5) * std::numbers::pi * 2 / (teeth * 4);
    const double r = p.len((i % 4 == 0 || i % 4 == 1) ? 0.48 : 0.37);
    const Point q{c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
    if (i == 0) d.fills.moveTo(q); else d.fills.lineTo(q);
  }
  d.fills.closeSubpath();
  p.circle(d.cuts, 0.5, 0.5, 0.14);
}

// A loudspeaker's box and cone, filled, in the left part of a wide box.
void speaker(const Pen& p, Drawing& d) {
  p.polyline(d.fills, {{0.04, 0.36}, {0.17, 0.36}, {0.36, 0.12}, {0.36, 0.88}, {0.17, 0.64}, {0.04, 0.64}}, true);
}

const std::map<std::string, SymbolDrawing>& catalogue() {
  static const std::map<std::string, SymbolDrawing> symbols = {
      {"checkmark", {1.0, [](const Pen& p, Drawing& d) { p.polyline(d.strokes, {{0.12, 0.55}, {0.4, 0.82}, {0.9, 0.2}}); }}},
      {"xmark", {1.0, [](const Pen& p, Drawing& d) {
         p.polyline(d.strokes, {{0.2, 0.2}, {0.8, 0.8}});
         p.polyline(d.strokes, {{0.8, 0.2}, {0.2, 0.8}});
       }}},
      {"plus", {1.0, [](const Pen& p, Drawing& d) {
         p.polyline(d.strokes, {{0.5, 0.12}, {0.5, 0.88}});
         p.polyline(d.strokes, {{0.12, 0.5}, {0.88, 0.5}});
       }}},
      {"minus", {1.0, [](const Pen& p, Drawing& d) { p.polyline(d.strokes, {{0.12, 0.5}, {0.88, 0.5}}); }}},
      {"chevron.right", {0.6, [](const Pen& p, Drawing& d) { p.polyline(d.strokes, {{0.25, 0.12}, {0.75, 0.5}, {0.25, 0.88}}); }}},
      {"chevron.left", {0.6, [](const Pen& p, Drawing& d) { p.polyline(d.strokes, {{0.75, 0.12}, {0.25, 0.5}, {0.75, 0.88}}); }}},
      {"chevron.down", {1.0, [](const Pen& p, Drawing& d) { p.polyline(d.strokes, {{0.15, 0.32}, {0.5, 0.68}, {0.85, 0.32}}); }}},
      {"arrow.right", {1.0, [](const Pen& p, Drawing& d) {
         p.polyline(d.strokes, {{0.12, 0.5}, {0.86, 0.5}});
         p.polyline(d.strokes, {{0.55, 0.18}, {0.88, 0.5}, {0.55, 0.82}});
       }}},
      {"arrow.up.right", {1.0, [](const Pen& p, Drawing& d) {
         p.polyline(d.strokes, {{0.2, 0.8}, {0.78, 0.22}});
         p.polyline(d.strokes, {{0.34, 0.2}, {0.8, 0.2}, {0.8, 0.66}});
       }}},
      {"arrow.clockwise", {1.0, [](const Pen& p, Drawing& d) {
         p.arc(d.strokes, 0.5, 0.53, 0.36, -60, 250);
         p.polyline(d.strokes, {{0.5, 0.05}, {0.7, 0.22}, {0.5, 0.36}});
       }}},
      {"arrowshape.turn.up.right.fill", {1.0, [](const Pen& p, Drawing& d) {
         // A head pointing right at the top, its shaft sweeping down to the bottom left.
         d.fills.moveTo(p.at(0.95, 0.38));
         d.fills.lineTo(p.at(0.56, 0.04));
         d.fills.lineTo(p.at(0.56, 0.22));
         d.fills.curveTo(p.at(0.05, 0.94), p.at(0.2, 0.22), p.at(0.05, 0.5));
         d.fills.curveTo(p.at(0.56, 0.54), p.at(0.18, 0.62), p.at(0.32, 0.54));
         d.fills.lineTo(p.at(0.56, 0.72));
         d.fills.closeSubpath();
       }}},
      {"line.3.horizontal", {1.0, [](const Pen& p, Drawing& d) {
         for (double y : {0.22, 0.5, 0.78}) p.polyline(d.strokes, {{0.1, y}, {0.9, y}});
       }}},
      {"exclamationmark.triangle", {1.1, [](const Pen& p, Drawing& d) {
         p.polyline(d.strokes, {{0.5, 0.08}, {0.95, 0.9}, {0.05, 0.9}}, true);
         p.polyline(d.strokes, {{0.5, 0.38}, {0.5, 0.6}});
         p.circle(d.fills, 0.5, 0.75, 0.06);
       }}},
      {"questionmark.bubble", {1.0, [](const Pen& p, Drawing& d) {
         const Point a = p.at(0.06, 0.08), b = p.at(0.94, 0.72);
         d.strokes.addRoundedRect({a.x, a.y, b.x - a.x, b.y - a.y}, p.len(0.18), false);
         p.polyline(d.strokes, {{0.3, 0.72}, {0.22, 0.94}, {0.5, 0.72}});
         p.arc(d.strokes, 0.5, 0.3, 0.1, 180, 405);
         p.polyline(d.strokes, {{0.5707, 0.3707}, {0.5, 0.44}, {0.5, 0.48}});
         p.circle(d.fills, 0.5, 0.59, 0.045);
       }}},
      {"xmark.circle.fill", {1.0, [](const Pen& p, Drawing& d) {
         p.circle(d.fills, 0.5, 0.5, 0.48);
         p.polyline(d.cuts, {{0.34, 0.34}, {0.66, 0.66}});
         p.polyline(d.cuts, {{0.66, 0.34}, {0.34, 0.66}});
       }}},
      {"person.fill", {1.0, [](const Pen& p, Drawing& d) { p.person(d.fills, 0.5, 1.0); }}},
      {"person.2.fill", {1.4, [](const Pen& p, Drawing& d) {
         p.person(d.fills, 0.32, 0.85);
         p.person(d.fills, 0.68, 0.85);
       }}},
      {"person.crop.circle", {1.0, [](const Pen& p, Drawing& d) {
         p.circle(d.strokes, 0.5, 0.5, 0.46);
         p.circle(d.fills, 0.5, 0.4, 0.15);
         const Point l = p.at(0.24, 0.82), r = p.at(0.76, 0.82);
         d.fills.moveTo(l);
         d.fills.curveTo(r, {l.x, p.box.y + p.len(0.56)}, {r.x, p.box.y + p.len(0.56)});
         d.fills.closeSubpath();
       }}},
      {"lock.fill", {0.8, [](const Pen& p, Drawing& d) {
         d.fills.addRoundedRect({p.at(0.1, 0.45).x, p.at(0.1, 0.45).y, p.box.width * 0.8, p.len(0.5)}, p.len(0.08), false);
         p.polyline(d.strokes, {{0.27, 0.46}, {0.27, 0.32}});
         p.arc(d.strokes, 0.5, 0.32, 0.184 / 0.8 * 0.8, 180, 360);
         p.polyline(d.strokes, {{0.73, 0.32}, {0.73, 0.46}});
       }}},
      {"gearshape", {1.0, gear}},
      {"gearshape.fill", {1.0, gear}},
      {"speaker.wave.2.fill", {1.2, [](const Pen& p, Drawing& d) {
         speaker(p, d);
         p.arc(d.strokes, 0.36, 0.5, 0.3, -48, 48);
         p.arc(d.strokes, 0.36, 0.5, 0.56, -48, 48);
       }}},
      {"speaker.slash.fill", {1.2, [](const Pen& p, Drawing& d) {
         speaker(p, d);
         p.polyline(d.strokes, {{0.04, 0.06}, {0.86, 0.94}});
       }}},
      {"square.and.pencil", {1.0, [](const Pen& p, Drawing& d) {
         p.polyline(d.strokes, {{0.5, 0.16}, {0.1, 0.16}, {0.1, 0.9}, {0.84, 0.9}, {0.84, 0.5}});
         p.polyline(d.strokes, {{0.9, 0.1}, {0.44, 0.56}, {0.38, 0.62}});
         p.polyline(d.strokes, {{0.78, 0.06}, {0.94, 0.22}});
       }}},
      {"archivebox", {1.1, [](const Pen& p, Drawing& d) {
         p.polyline(d.strokes, {{0.06, 0.15}, {0.94, 0.15}, {0.94, 0.35}, {0.06, 0.35}}, true);
         p.polyline(d.strokes, {{0.12, 0.35}, {0.12, 0.88}, {0.88, 0.88}, {0.88, 0.35}});
         p.polyline(d.strokes, {{0.38, 0.52}, {0.62, 0.52}});
       }}},
      {"desktopcomputer", {1.2, [](const Pen& p, Drawing& d) {
         const Point a = p.at(0.05, 0.08), b = p.at(0.95, 0.68);
         d.strokes.addRoundedRect({a.x, a.y, b.x - a.x, b.y - a.y}, p.len(0.06), false);
         p.polyline(d.strokes, {{0.5, 0.68}, {0.5, 0.88}});
         p.polyline(d.strokes, {{0.3, 0.9}, {0.7, 0.9}});
       }}},
      {"wifi", {1.2, [](const Pen& p, Drawing& d) {
         for (double r : {0.22, 0.46, 0.7}) p.arc(d.strokes, 0.5, 0.86, r, 225, 315);
         p.circle(d.fills, 0.5, 0.86, 0.07);
       }}},
      {"checkmark.seal", {1.0, [](const Pen& p, Drawing& d) {
         const Point c = p.at(0.5, 0.5);
         for (int i = 0; i <= 48; ++i) {
           const double angle = i * std::numbers::pi * 2 / 48;
           const double r = p.len(0.44 + 0.04 * std::cos(angle * 12));
           const Point q{c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
           if (i == 0) d.strokes.moveTo(q); else d.strokes.lineTo(q);
         }
         d.strokes.closeSubpath();
         p.polyline(d.strokes, {{0.32, 0.52}, {0.45, 0.65}, {0.68, 0.38}});
       }}},
      {"cursorarrow", {0.8, [](const Pen& p, Drawing& d) {
         p.polyline(d.fills, {{0.15, 0.05}, {0.15, 0.8}, {0.35, 0.62}, {0.5, 0.95}, {0.62, 0.9}, {0.48, 0.58}, {0.75, 0.58}}, true);
       }}},
  };
  return symbols;
}

double lineWidthFor(const Font& font) {
  return font.size * (0.055 + 0.011 * static_cast<double>(static_cast<int>(font.weight)));
}

class SymbolNode final : public Node {
 public:
  explicit SymbolNode(std::string name) : name_(std::move(name)) {}
  const char* kind() const override { return "symbol"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const SymbolNode&>(other);
    return name_ == o.name_;
  }

  Size sizeThatFits(const Proposal&, const LayoutScope& scope) const override {
    const auto it = catalogue().find(name_);
    if (it == catalogue().end()) return {};
    return {it->second.aspect * scope.env->font.size, scope.env->font.size};
  }

  void draw(const RenderNode& self, DrawContext& dc) const override {
    const auto it = catalogue().find(name_);
    if (it == catalogue().end()) return;
    const double lw = lineWidthFor(self.env->font);
    const Rgba c = self.env->foreground.resolve(self.env->appearance);
    // Its strokes cross one another, so it is painted in its colour through its coverage, as
    // the layer it stands for would be: kept where it was drawn alike before (the same symbol,
    // size and weight, at the same scale and place within a device pixel), wherever it stands.
    const std::optional<PixelPlace> place = pixelPlaceOf(dc.cr, self.frame.origin());
    if (place && place->scaleX * self.frame.width * place->scaleY * self.frame.height <= kMostPixelsKept) {
      std::string key = "symbol:" + name_;
      const double numbers[] = {self.frame.width, self.frame.height, lw};
      key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
      place->appendTo(key);
      const bool painted = paintKept(dc, key, *place, c, [&](cairo_t* cr) {
        cairo_translate(cr, -self.frame.x, -self.frame.y);
        clipTo(cr, self.frame);
        drawCoverage(self, it->second, lw, cr);
      });
      if (painted) return;
    }
    if (place && paintThroughCoverage(self, it->second, lw, c, dc.cr)) return;
    graphics::CairoSave save(dc.cr);
    clipTo(dc.cr, self.frame);
    cairo_push_group(dc.cr);
    cairo_set_source_rgba(dc.cr, c.r, c.g, c.b, 1);
    drawCoverage(self, it->second, lw, dc.cr);
    cairo_pop_group_to_source(dc.cr);
    cairo_paint_with_alpha(dc.cr, c.a);
  }

  // Paints the symbol in its colour through its coverage drawn for this drawing alone, as its
  // kept coverage is painted, so that a frame drawn afresh shows what a kept one shows. False,
  // having drawn nothing, where the coverage would be too large to draw at once.
  static bool paintThroughCoverage(const RenderNode& self, const SymbolDrawing& art, double lw, const Rgba& c,
                                   cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // As far as the layer would reach: the frame's clip, rounded out to whole pixels.
    const double x0 = std::floor(self.frame.x) - 1, y0 = std::floor(self.frame.y) - 1;
    const double x1 = x0 + std::ceil(self.frame.width) + 3, y1 = y0 + std::ceil(self.frame.height) + 3;
    const double px0 = std::floor(m.xx * x0 + m.x0), py0 = std::floor(m.yy * y0 + m.y0);
    const int w = static_cast<int>(std::ceil(m.xx * x1 + m.x0) - px0);
    const int h = static_cast<int>(std::ceil(m.yy * y1 + m.y0) - py0);
    if (w <= 0 || h <= 0 || w > kLargestSymbolCoverageSide || h > kLargestSymbolCoverageSide) return false;
    graphics::SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    {
      graphics::CairoPtr at(cairo_create(mask.get()));
      cairo_matrix_t moved = m;
      moved.x0 -= px0;
      moved.y0 -= py0;
      cairo_set_matrix(at.get(), &moved);
      clipTo(at.get(), self.frame);
      cairo_set_source_rgba(at.get(), 0, 0, 0, 1);
      drawCoverage(self, art, lw, at.get());
    }
    cairo_surface_flush(mask.get());
    graphics::CairoSave save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_mask_surface(cr, mask.get(), px0, py0);
    return true;
  }

  bool containsOwnContent(const RenderNode& self, Point p) const override { return self.frame.contains(p); }

  // Fills, strokes and cuts in the source set, opaque: the symbol's coverage.
  static void drawCoverage(const RenderNode& self, const SymbolDrawing& art, double lw, cairo_t* cr) {
    // Keep the strokes inside the box.
    const Pen pen{self.frame.insetBy(lw / 2, lw / 2)};
    Drawing d;
    art.draw(pen, d);
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    appendPath(cr, d.fills);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    appendPath(cr, d.strokes);
    cairo_stroke(cr);
    if (!d.cuts.empty()) {
      cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
      appendPath(cr, d.cuts);
      cairo_fill_preserve(cr);
      cairo_stroke(cr);
    }
  }

  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    out["symbol"] = name_;
    out["known"] = isKnownSymbol(name_);
    out["color"] = toHex(self.env->foreground.resolve(self.env->appearance));
    out["pointSize"] = self.env->font.size;
    out["weight"] = weightName(self.env->font.weight);
  }

 private:
  std::string name_;
};

}  // namespace

View symbol(std::string name) { return View(std::make_shared<SymbolNode>(std::move(name))); }

bool isKnownSymbol(const std::string& name) { return catalogue().contains(name); }

std::vector<std::string> knownSymbols() {
  std::vector<std::string> names;
  for (const auto& [name, symbol] : catalogue()) names.push_back(name);
  return names;
}

}  // namespace ui
