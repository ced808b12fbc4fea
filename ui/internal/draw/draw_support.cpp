// Drawing helpers shared by the nodes: paths, paints, offscreen layers and hit geometry.

#include <algorithm>
#include <cmath>

#include "ui/internal/draw/drawing_limits.h"
#include "ui/internal/draw/extents.h"
#include "ui/internal/draw/mask_tiles.h"
#include "ui/internal/node.h"

namespace ui {

void appendPath(cairo_t* cr, const Path& path, bool startNew) {
  if (startNew) cairo_new_path(cr);
  for (const auto& e : path.elements()) {
    switch (e.kind) {
      case Path::Element::Kind::move: cairo_move_to(cr, e.p1.x, e.p1.y); break;
      case Path::Element::Kind::line: cairo_line_to(cr, e.p1.x, e.p1.y); break;
      case Path::Element::Kind::cubic: cairo_curve_to(cr, e.p1.x, e.p1.y, e.p2.x, e.p2.y, e.p3.x, e.p3.y); break;
      case Path::Element::Kind::close: cairo_close_path(cr); break;
    }
  }
}

void applyStrokeStyle(cairo_t* cr, const StrokeStyle& s, double widthFactor) {
  cairo_set_line_width(cr, s.lineWidth * widthFactor);
  switch (s.cap) {
    case LineCap::butt: cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT); break;
    case LineCap::round: cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND); break;
    case LineCap::square: cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE); break;
  }
  switch (s.join) {
    case LineJoin::miter: cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER); break;
    case LineJoin::round: cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND); break;
    case LineJoin::bevel: cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL); break;
  }
  cairo_set_miter_limit(cr, s.miterLimit);
  cairo_set_dash(cr, s.dash.data(), static_cast<int>(s.dash.size()), s.dashPhase);
}

namespace {

void addStops(cairo_pattern_t* pattern, const std::vector<GradientStop>& stops, Appearance appearance) {
  for (const auto& s : stops) {
    const Rgba c = s.color.resolve(appearance);
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp(s.location, 0.0, 1.0), c.r, c.g, c.b, c.a);
  }
}

base::OrderedJson describeStops(const std::vector<GradientStop>& stops, Appearance appearance) {
  base::OrderedJson out = base::OrderedJson::array();
  for (const auto& s : stops) out.push_back({{"color", toHex(s.color.resolve(appearance))}, {"location", s.location}});
  return out;
}

const char* materialName(Material m) {
  switch (m) {
    case Material::ultraThin: return "ultraThin";
    case Material::thin: return "thin";
    case Material::regular: return "regular";
    case Material::thick: return "thick";
  }
  return "regular";
}

}  // namespace

void setPaint(cairo_t* cr, const Paint& paint, const Rect& frame, Appearance appearance) {
  if (const auto* color = std::get_if<Color>(&paint)) {
    const Rgba c = color->resolve(appearance);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  } else if (const auto* linear = std::get_if<LinearGradient>(&paint)) {
    const Point a = linear->startPoint.in(frame), b = linear->endPoint.in(frame);
    graphics::PatternPtr pattern(cairo_pattern_create_linear(a.x, a.y, b.x, b.y));
    addStops(pattern.get(), linear->stops, appearance);
    cairo_set_source(cr, pattern.get());
  } else if (const auto* radial = std::get_if<RadialGradient>(&paint)) {
    const Point c = radial->center.in(frame);
    graphics::PatternPtr pattern(cairo_pattern_create_radial(c.x, c.y, radial->startRadius, c.x, c.y, radial->endRadius));
    addStops(pattern.get(), radial->stops, appearance);
    cairo_set_source(cr, pattern.get());
  } else if (const auto* material = std::get_if<Material>(&paint)) {
    const Rgba c = materialTint(*material).resolve(appearance);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  }
}

base::OrderedJson describePaint(const Paint& paint, Appearance appearance) {
  if (const auto* color = std::get_if<Color>(&paint)) return toHex(color->resolve(appearance));
  if (const auto* linear = std::get_if<LinearGradient>(&paint)) {
    return {{"linearGradient", describeStops(linear->stops, appearance)},
            {"start", {linear->startPoint.x, linear->startPoint.y}},
            {"end", {linear->endPoint.x, linear->endPoint.y}}};
  }
  if (const auto* radial = std::get_if<RadialGradient>(&paint)) {
    return {{"radialGradient", describeStops(radial->stops, appearance)},
            {"center", {radial->center.x, radial->center.y}},
            {"radii", {radial->startRadius, radial->endRadius}}};
  }
  return {{"material", materialName(std::get<Material>(paint))}};
}

bool pathContains(const Path& path, Point p, FillRule rule) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
  graphics::CairoPtr cr(cairo_create(surface.get()));
  appendPath(cr.get(), path);
  cairo_set_fill_rule(cr.get(), rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
  return cairo_in_fill(cr.get(), p.x, p.y);
}

double deviceLength(cairo_t* cr, double userLength) {
  double dx = userLength, dy = 0;
  cairo_user_to_device_distance(cr, &dx, &dy);
  return std::hypot(dx, dy);
}

Rect inkBounds(const RenderNode& node, const ChildrenExtents* children) {
  const double grow = node.node->inkOverflow(node);
  Rect r{node.frame.x - grow, node.frame.y - grow, node.frame.width + 2 * grow, node.frame.height + 2 * grow};
  if (!children) return r;
  // Child by child, in order, as the pixels of layers sized by it depend on its last bit; where
  // the view moves its children (an offset), where they show.
  const Point shift = node.node->childrenShift(node);
  for (const PlacedExtent& c : children->each) r = unite(r, c.ink.offsetBy(shift.x, shift.y));
  return r;
}

Rect inkBounds(const RenderNode& node) {
  return inkBounds(node, node.children.empty() ? nullptr : &extentsOf(node.children));
}

void clipTo(cairo_t* cr, const Rect& bounds) {
  cairo_new_path(cr);
  cairo_rectangle(cr, std::floor(bounds.x) - 1, std::floor(bounds.y) - 1, std::ceil(bounds.width) + 3,
                  std::ceil(bounds.height) + 3);
  cairo_clip(cr);
}

double downscaleForBlur(double sigma) { return std::clamp(std::floor(sigma / 3), 1.0, 4.0); }

std::optional<Offscreen> drawOffscreen(DrawContext& dc, const Rect& bounds, double margin,
                                       const std::function<void(DrawContext&)>& content, double downscale) {
  const Rect grown{bounds.x - margin, bounds.y - margin, bounds.width + 2 * margin, bounds.height + 2 * margin};
  double minX = kInfinity, minY = kInfinity, maxX = -kInfinity, maxY = -kInfinity;
  for (Point corner : {Point{grown.minX(), grown.minY()}, Point{grown.maxX(), grown.minY()},
                       Point{grown.minX(), grown.maxY()}, Point{grown.maxX(), grown.maxY()}}) {
    cairo_user_to_device(dc.cr, &corner.x, &corner.y);
    minX = std::min(minX, corner.x); minY = std::min(minY, corner.y);
    maxX = std::max(maxX, corner.x); maxY = std::max(maxY, corner.y);
  }
  const double x0 = std::floor(minX), y0 = std::floor(minY);
  const int w = static_cast<int>(std::ceil((std::ceil(maxX) - x0) / downscale));
  const int h = static_cast<int>(std::ceil((std::ceil(maxY) - y0) / downscale));
  if (!(w > 0 && h > 0) || w > kLargestOffscreenSide || h > kLargestOffscreenSide) return std::nullopt;
  Offscreen out{graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), x0, y0, downscale};
  graphics::CairoPtr cr(cairo_create(out.surface.get()));
  cairo_matrix_t m;
  cairo_get_matrix(dc.cr, &m);
  m.x0 -= x0;
  m.y0 -= y0;
  cairo_matrix_t shrink;
  cairo_matrix_init_scale(&shrink, 1 / downscale, 1 / downscale);
  cairo_matrix_multiply(&m, &m, &shrink);
  cairo_set_matrix(cr.get(), &m);
  DrawContext inner{cr.get(), dc.scale / downscale};
  content(inner);
  cairo_surface_flush(out.surface.get());
  return out;
}

void paintOffscreen(cairo_t* cr, const Offscreen& o, double alpha) {
  graphics::CairoSave save(cr);
  cairo_identity_matrix(cr);
  cairo_translate(cr, o.x, o.y);
  cairo_scale(cr, o.downscale, o.downscale);
  cairo_set_source_surface(cr, o.surface.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(cr, alpha);
}

namespace {

void maskScaled(cairo_t* cr, const Offscreen& o, cairo_surface_t* mask, double dx, double dy) {
  graphics::CairoSave save(cr);
  cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
  cairo_identity_matrix(cr);
  cairo_translate(cr, o.x + dx, o.y + dy);
  cairo_scale(cr, o.downscale, o.downscale);
  graphics::PatternPtr pattern(cairo_pattern_create_for_surface(mask));
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
  cairo_set_source(cr, source);
  cairo_pattern_destroy(source);
  cairo_mask(cr, pattern.get());
}

}  // namespace

void maskWithOffscreen(cairo_t* cr, const Offscreen& o, cairo_surface_t* mask, double dx, double dy,
                       MaskPaintMemory* memory, double phaseStep) {
  // Flat stretches of the mask are painted as plain fills, which needs whole device pixels per
  // mask pixel, no transform but a move, and a source that looks the same everywhere. A mask
  // placed off the pixel grid is painted from the grid point before it, its varying stretches
  // sampled that fraction of a pixel further on; the flat ones stay flat (see maskRuns).
  double exactLeft = o.x + dx, exactTop = o.y + dy;
  if (phaseStep > 0) {
    exactLeft = std::round(exactLeft / phaseStep) * phaseStep;
    exactTop = std::round(exactTop / phaseStep) * phaseStep;
  }
  const double left = std::floor(exactLeft), top = std::floor(exactTop);
  const double phaseX = exactLeft - left, phaseY = exactTop - top;
  const int ds = static_cast<int>(o.downscale);
  const bool tileable = cairo_surface_get_type(mask) == CAIRO_SURFACE_TYPE_IMAGE &&
                        cairo_image_surface_get_format(mask) == CAIRO_FORMAT_A8 && ds >= 1 && ds == o.downscale &&
                        std::isfinite(exactLeft) && std::isfinite(exactTop) &&
                        cairo_pattern_get_type(cairo_get_source(cr)) == CAIRO_PATTERN_TYPE_SOLID;
  if (!tileable) {
    maskScaled(cr, o, mask, dx, dy);
    return;
  }
  MaskPaintMemory unkept;
  MaskPaintMemory& kept = memory ? *memory : unkept;
  cairo_surface_flush(mask);
  const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
  const std::uint8_t* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  if (!kept.runs) kept.runs = stackRuns(maskRuns(data, w, h, stride, std::max(4, 32 / ds)));
  const std::vector<MaskRun>& runs = *kept.runs;

  // A moving mask is painted at ever new phases; only the last few are kept.
  constexpr std::size_t kPhasesKept = 16;
  const std::pair<std::int64_t, std::int64_t> phase{std::llround(phaseX * 65536), std::llround(phaseY * 65536)};
  auto found = kept.scaled.find(phase);
  if (found == kept.scaled.end()) {
    if (kept.scaled.size() >= kPhasesKept) kept.scaled.clear();
    std::vector<MaskPaintMemory::Piece> pieces;
    for (const auto& r : runs) {
      if (r.flat) continue;
      // Filtering spreads an edge pixel half a mask pixel beyond the mask, so runs at its edge
      // reach that much further, and the phase one device pixel more to the right and below.
      MaskPaintMemory::Piece& piece = pieces.emplace_back();
      piece.x = r.x * ds - (r.x == 0 ? ds : 0);
      piece.y = r.y * ds - (r.y == 0 ? ds : 0);
      piece.width = (r.x + r.width) * ds + (r.x + r.width == w ? ds + 1 : 0) - piece.x;
      piece.height = (r.y + r.height) * ds + (r.y + r.height == h ? ds + 1 : 0) - piece.y;
      piece.stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, piece.width);
      piece.pixels.resize(static_cast<std::size_t>(piece.stride) * static_cast<std::size_t>(piece.height));
      upscaleMask(data, w, h, stride, ds, piece.x, piece.y, piece.pixels.data(), piece.width, piece.height,
                  piece.stride, phaseX, phaseY);
    }
    found = kept.scaled.emplace(phase, std::move(pieces)).first;
  }

  graphics::CairoSave save(cr);
  cairo_identity_matrix(cr);
  for (auto& piece : found->second) {
    graphics::SurfacePtr surface(cairo_image_surface_create_for_data(piece.pixels.data(), CAIRO_FORMAT_A8, piece.width,
                                                           piece.height, piece.stride));
    cairo_mask_surface(cr, surface.get(), left + piece.x, top + piece.y);
  }
  std::vector<std::uint8_t> levels;
  for (const auto& r : runs)
    if (r.flat && *r.flat != 0 && std::find(levels.begin(), levels.end(), *r.flat) == levels.end())
      levels.push_back(*r.flat);
  for (const std::uint8_t level : levels) {
    graphics::CairoSave clip(cr);
    cairo_new_path(cr);
    for (const auto& r : runs)
      if (r.flat == level) cairo_rectangle(cr, left + r.x * ds, top + r.y * ds, r.width * ds, r.height * ds);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, level / 255.0);
  }
}

}  // namespace ui
