#include "ui/internal/draw/curved_clip.h"

#include <algorithm>
#include <cmath>

#include "ui/internal/node.h"
#include "ui/render.h"

namespace ui {
namespace {

// `r` in device space under an upright transform, as exact coordinates.
Rect toDevice(const cairo_matrix_t& m, const Rect& r) {
  const double xa = m.xx * r.minX() + m.x0, xb = m.xx * r.maxX() + m.x0;
  const double ya = m.yy * r.minY() + m.y0, yb = m.yy * r.maxY() + m.y0;
  return {std::min(xa, xb), std::min(ya, yb), std::abs(xb - xa), std::abs(yb - ya)};
}

// Coordinates far past any surface are held back so they fit an int.
int whole(double v) { return static_cast<int>(std::clamp(v, -1e8, 1e8)); }

PixelRect pixelsTouching(const Rect& r) {
  return {whole(std::floor(r.minX())), whole(std::floor(r.minY())), whole(std::ceil(r.maxX())),
          whole(std::ceil(r.maxY()))};
}

PixelRect pixelsWithin(const Rect& r) {
  return {whole(std::ceil(r.minX())), whole(std::ceil(r.minY())), whole(std::floor(r.maxX())),
          whole(std::floor(r.maxY()))};
}

bool empty(const PixelRect& r) { return r.x1 <= r.x0 || r.y1 <= r.y0; }

void clipToPixels(cairo_t* cr, const std::vector<PixelRect>& rects) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  for (const PixelRect& r : rects) cairo_rectangle(cr, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  cairo_clip(cr);
  cairo_set_matrix(cr, &m);
}

}  // namespace

PixelSplit splitPixels(const PixelRect& box, const std::vector<PixelRect>& inside) {
  PixelSplit out;
  if (empty(box)) return out;
  std::vector<PixelRect> within;
  std::vector<int> xs{box.x0, box.x1}, ys{box.y0, box.y1};
  for (const PixelRect& r : inside) {
    const PixelRect c{std::max(r.x0, box.x0), std::max(r.y0, box.y0), std::min(r.x1, box.x1), std::min(r.y1, box.y1)};
    if (empty(c)) continue;
    within.push_back(c);
    xs.insert(xs.end(), {c.x0, c.x1});
    ys.insert(ys.end(), {c.y0, c.y1});
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // Row by row of the grid the edges make: runs of cells alike, a run grown down from the row
  // above when it spans the same columns and is alike.
  struct Open {
    PixelRect rect;
    bool in;
  };
  std::vector<Open> open, next;
  const auto close = [&](const Open& o) { (o.in ? out.inside : out.rest).push_back(o.rect); };
  for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
    next.clear();
    for (std::size_t i = 0; i + 1 < xs.size();) {
      const auto cellIn = [&](std::size_t k) {
        return std::any_of(within.begin(), within.end(), [&](const PixelRect& r) {
          return r.x0 <= xs[k] && xs[k + 1] <= r.x1 && r.y0 <= ys[j] && ys[j + 1] <= r.y1;
        });
      };
      const bool in = cellIn(i);
      std::size_t end = i + 1;
      while (end + 1 < xs.size() && cellIn(end) == in) ++end;
      const PixelRect run{xs[i], ys[j], xs[end], ys[j + 1]};
      auto above = std::find_if(open.begin(), open.end(), [&](const Open& o) {
        return o.in == in && o.rect.x0 == run.x0 && o.rect.x1 == run.x1 && o.rect.y1 == run.y0;
      });
      if (above != open.end()) {
        next.push_back({{run.x0, above->rect.y0, run.x1, run.y1}, in});
        open.erase(above);
      } else {
        next.push_back({run, in});
      }
      i = end;
    }
    for (const Open& o : open) close(o);
    open.swap(next);
  }
  for (const Open& o : open) close(o);
  return out;
}

std::optional<PixelSplit> splitAtInterior(const cairo_matrix_t& m, const Rect& bounds, const std::vector<Rect>& interior,
                                          std::optional<PixelRect> seen) {
  if (!(m.xy == 0 && m.yx == 0 && m.xx != 0 && m.yy != 0)) return std::nullopt;
  std::vector<PixelRect> inside;
  for (const Rect& r : interior)
    if (const PixelRect p = pixelsWithin(toDevice(m, r)); !empty(p)) inside.push_back(p);
  if (inside.empty()) return std::nullopt;
  PixelRect box = pixelsTouching(toDevice(m, bounds));
  if (seen) box = {std::max(box.x0, seen->x0), std::max(box.y0, seen->y0), std::min(box.x1, seen->x1),
                   std::min(box.y1, seen->y1)};
  return splitPixels(box, inside);
}

PixelRect pixelsSeenThroughClip(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_identity_matrix(cr);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  cairo_set_matrix(cr, &m);
  // Without a clip on an unbounded surface the extents are infinite: held back as coordinates are.
  return {whole(std::floor(x0)), whole(std::floor(y0)), whole(std::ceil(x1)), whole(std::ceil(y1))};
}

Path outlineNear(const Path& outline, const cairo_matrix_t& m, const PixelRect& r) {
  const auto off = [&](std::initializer_list<Point> points) {
    double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    for (Point p : points) {
      cairo_matrix_transform_point(&m, &p.x, &p.y);
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return x1 <= r.x0 || x0 >= r.x1 || y1 <= r.y0 || y0 >= r.y1;
  };
  Path out;
  std::optional<Point> from;
  for (const Path::Element& e : outline.elements()) {
    switch (e.kind) {
      case Path::Element::Kind::move:
        out.moveTo(e.p1);
        break;
      case Path::Element::Kind::line:
        out.lineTo(e.p1);
        break;
      case Path::Element::Kind::cubic:
        if (from && off({*from, e.p1, e.p2, e.p3})) out.lineTo(e.p3);
        else out.curveTo(e.p3, e.p1, e.p2);
        break;
      case Path::Element::Kind::close:
        out.closeSubpath();
        break;
    }
    from = out.currentPoint();
  }
  return out;
}

bool clippedToRectangles(cairo_t* cr) {
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  const bool rectangles = list->status == CAIRO_STATUS_SUCCESS;
  cairo_rectangle_list_destroy(list);
  return rectangles;
}

void drawClippedToOutline(DrawContext& dc, const Path& outline, const std::vector<Rect>& interior,
                          const std::function<void(DrawContext&)>& draw) {
  // Drawn through the outline: counted, as the costly part of the work.
  const auto throughOutline = [&](const Path& clip) {
    appendPath(dc.cr, clip);
    cairo_clip(dc.cr);
    const int before = dc.stats ? dc.stats->viewsDrawn : 0;
    draw(dc);
    if (dc.stats) dc.stats->viewsDrawnAlongCurve += dc.stats->viewsDrawn - before;
  };
  cairo_matrix_t m;
  cairo_get_matrix(dc.cr, &m);
  const bool upright = m.xy == 0 && m.yx == 0 && m.xx != 0 && m.yy != 0;
  std::vector<PixelRect> inside;
  if (upright)
    for (const Rect& r : interior)
      if (const PixelRect p = pixelsWithin(toDevice(m, r)); !empty(p)) inside.push_back(p);
  if (inside.empty()) {
    graphics::CairoSave save(dc.cr);
    throughOutline(outline);
    return;
  }
  const PixelSplit split = splitPixels(pixelsTouching(toDevice(m, outline.bounds())), inside);
  {
    graphics::CairoSave save(dc.cr);
    clipToPixels(dc.cr, split.inside);
    draw(dc);
  }
  // Each stretch the curve may pass through on its own, so what is drawn there is what meets it.
  for (const PixelRect& r : split.rest) {
    graphics::CairoSave save(dc.cr);
    clipToPixels(dc.cr, {r});
    throughOutline(outlineNear(outline, m, r));
  }
}

}  // namespace ui
