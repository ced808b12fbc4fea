#include "ui/render.h"

#include <cmath>

#include "ui/internal/hit_bounds.h"
#include "ui/internal/matched_geometry.h"
#include "ui/internal/node.h"
#include "ui/internal/state_store.h"

namespace ui {
namespace {

double tidy(double v) { return std::isfinite(v) ? std::round(v * 1000) / 1000 : v; }

}  // namespace

bool undoEffect(const RenderNode& n, Point& p) {
  const PresentationEffect& e = n.effect;
  if (e.isIdentity()) return true;
  if (e.scale == 0) return false;
  const Point a = e.anchor.in(n.frame);
  p = {a.x + (p.x - e.dx - a.x) / e.scale, a.y + (p.y - e.dy - a.y) / e.scale};
  return true;
}

namespace {

bool collectHits(const RenderNode& n, Point p, std::vector<HitStep>& path, HitWalk& walk) {
  ++walk.visited;
  if (!n.hitTestable || !undoEffect(n, p)) return false;
  if (n.node->excludesPoint(n, p)) return false;
  path.push_back({&n, p});
  const Shape* shape = n.node->hitShape();
  if (shape && !pathContains(shape->path(n.frame), p)) {
    path.pop_back();
    return false;
  }
  Point inner = p;
  if (!n.children.empty() && n.node->toLocal(n, inner)) {
    // Held while the children are asked: another thread may keep bounds of its own in its place.
    const std::shared_ptr<const ChildrenHitBounds> bounds = walk.pruned ? hitBoundsOf(n.children) : nullptr;
    for (std::size_t i = n.children.size(); i-- > 0;) {
      if (bounds && !bounds->each[i].mayTake(inner)) continue;
      if (collectHits(n.children[i], inner, path, walk)) return true;
    }
  }
  // A hit shape takes the point for all it covers, whatever its content shows there.
  if (shape || n.node->containsOwnContent(n, p)) return true;
  path.pop_back();
  return false;
}

}  // namespace

base::OrderedJson dumpNode(const RenderNode& n) {
  base::OrderedJson out;
  out["kind"] = n.node->kind();
  out["frame"] = {tidy(n.frame.x), tidy(n.frame.y), tidy(n.frame.width), tidy(n.frame.height)};
  out["hit"] = n.hitTestable;
  out["opacity"] = tidy(n.opacity);
  n.node->describe(n, out);
  if (!n.children.empty()) {
    base::OrderedJson children = base::OrderedJson::array();
    const Point shift = n.node->childrenShift(n);
    for (const auto& c : n.children) children.push_back(shift == Point{} ? dumpNode(c) : dumpNode(movedBy(c, shift)));
    out["children"] = std::move(children);
  }
  return out;
}

Rgba Bitmap::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  const double a = ((p >> 24) & 0xff) / 255.0;
  if (a == 0) return {0, 0, 0, 0};
  return {((p >> 16) & 0xff) / 255.0 / a, ((p >> 8) & 0xff) / 255.0 / a, (p & 0xff) / 255.0 / a, a};
}

RenderTree::RenderTree(View root, Size size, std::unique_ptr<RenderNode> node, LayoutStats stats)
    : root_(std::move(root)), size_(size), stats_(stats), node_(std::move(node)) {}
RenderTree::RenderTree(RenderTree&&) noexcept = default;
RenderTree& RenderTree::operator=(RenderTree&&) noexcept = default;
RenderTree::~RenderTree() = default;

namespace {

void deliverLayoutResults(const RenderNode& n) {
  if (!(n.holds & kHoldsLayoutResults)) return;
  n.node->deliverLayoutResults(n);
  for (const auto& c : n.children) deliverLayoutResults(c);
}

}  // namespace

RenderTree RenderTree::layout(const View& root, Size size, const Environment& environment) {
  StateStore store;
  TreeResolver resolver(store);
  return layoutResolved(resolver.resolve(root, kRootId, environment), size, environment, &resolver);
}

RenderTree RenderTree::layoutResolved(View root, Size size, const Environment& environment, Resolver* resolver,
                                      ShapedTextCache* texts, MeasureCache* memory, const RenderNode* previous,
                                      std::optional<Proposal> ideal) {
  MeasureCache own(texts);
  MeasureCache& cache = memory ? *memory : own;
  cache.setShapedTexts(texts);
  cache.beginRound();
  // The environment the layout before was given, when it is the same: the views below compare
  // theirs with what they were placed with by address, and those that derive one from it keep it.
  std::shared_ptr<const Environment> env = previous && previous->env && *previous->env == environment
                                               ? previous->env
                                               : std::make_shared<const Environment>(environment);
  LayoutScope scope{std::move(env), std::nullopt, &cache, resolver, std::nullopt};
  const Size s = measure(root, Proposal::of(size), scope);
  auto node = std::make_unique<RenderNode>();
  node->node = &root.node();
  node->env = scope.env;
  node->frame = {(size.width - s.width) / 2, (size.height - s.height) / 2, s.width, s.height};
  LayoutScope placing = scope;
  placing.offered = Proposal::of(size);
  node->offered = placing.offered;
  if (previous && previous->id == node->id) placing.previous = previous;
  cache.countPlaced();
  root.node().place(*node, placing);
  summarizeHolds(*node);
  followMatchedSources(*node, scope);
  deliverLayoutResults(*node);
  std::optional<Size> preferred;
  if (ideal) preferred = measure(root, *ideal, scope);
  if (texts) texts->endRound();
  cache.endRound();
  RenderTree tree(std::move(root), size, std::move(node), cache.stats());
  tree.preferred_ = preferred;
  return tree;
}

base::Json RenderTree::dump() const { return base::Json::parse(dumpNode(*node_).dump()); }

void drawTree(const RenderNode& root, cairo_t* cr, double scale, DrawMemory* memory, DrawStats* stats) {
  graphics::CairoSave save(cr);
  cairo_scale(cr, scale, scale);
  DrawContext dc{cr, scale, memory};
  dc.stats = stats;
  // Drawn again through a clip where it changed, the views wholly outside the clip are passed by.
  const Rect seen = seenThroughClip(cr);
  dc.leavesUnseen = seen.minX() > root.frame.minX() || seen.minY() > root.frame.minY() ||
                    seen.maxX() < root.frame.maxX() || seen.maxY() < root.frame.maxY();
  drawNode(root, dc);
}

void drawTreeAfresh(const RenderNode& root, cairo_t* cr, double scale, DrawStats* stats) {
  drawTree(root, cr, scale, nullptr, stats);
}

Bitmap rasterizeTree(const RenderNode& root, Size size, double scale) {
  Bitmap bitmap;
  bitmap.width = static_cast<int>(std::ceil(size.width * scale));
  bitmap.height = static_cast<int>(std::ceil(size.height * scale));
  if (bitmap.width <= 0 || bitmap.height <= 0) return bitmap;
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    drawTree(root, cr.get(), scale);
  }
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
  for (int y = 0; y < bitmap.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::copy(row, row + bitmap.width, bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width);
  }
  return bitmap;
}

bool writeTreePng(const RenderNode& root, Size size, double scale, const std::string& path, std::string* error) {
  const int w = static_cast<int>(std::ceil(size.width * scale));
  const int h = static_cast<int>(std::ceil(size.height * scale));
  if (w <= 0 || h <= 0) {
    if (error) *error = "nothing to draw: empty size";
    return false;
  }
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    drawTree(root, cr.get(), scale);
  }
  const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

void RenderTree::draw(cairo_t* cr, double scale, DrawStats* stats) const {
  drawTree(*node_, cr, scale, nullptr, stats);
}

Bitmap RenderTree::rasterize(double scale) const { return rasterizeTree(*node_, size_, scale); }

bool RenderTree::writePng(const std::string& path, double scale, std::string* error) const {
  return writeTreePng(*node_, size_, scale, path, error);
}

std::vector<HitStep> hitPath(const RenderNode& root, Point p, HitWalk& walk) {
  std::vector<HitStep> path;
  collectHits(root, p, path, walk);
  return path;
}

std::vector<HitStep> hitPath(const RenderNode& root, Point p) {
  HitWalk walk;
  return hitPath(root, p, walk);
}

Point shiftAlong(const std::vector<HitStep>& path, std::size_t index) {
  Point shift;
  for (std::size_t i = 0; i < index && i < path.size(); ++i) {
    const Point d = path[i].node->node->childrenShift(*path[i].node);
    shift = {shift.x + d.x, shift.y + d.y};
  }
  return shift;
}

std::optional<HitResult> RenderTree::hitTest(Point p) const {
  const std::vector<HitStep> path = hitPath(*node_, p);
  if (path.empty()) return std::nullopt;
  const Point shift = shiftAlong(path, path.size() - 1);
  HitResult hit{path.back().node->node->kind(), path.back().node->frame.offsetBy(shift.x, shift.y), {}};
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (const std::string* label = it->node->node->accessibilityLabel()) {
      hit.label = *label;
      break;
    }
  }
  return hit;
}

base::Json dumpRenderTree(const View& root, Size size, Appearance appearance) {
  Environment env;
  env.appearance = appearance;
  return RenderTree::layout(root, size, env).dump();
}

Bitmap renderBitmap(const View& root, Size size, double scale, Appearance appearance) {
  Environment env;
  env.appearance = appearance;
  return RenderTree::layout(root, size, env).rasterize(scale);
}

bool renderPng(const View& root, Size size, double scale, const std::string& path, Appearance appearance,
               std::string* error) {
  Environment env;
  env.appearance = appearance;
  return RenderTree::layout(root, size, env).writePng(path, scale, error);
}

}  // namespace ui
