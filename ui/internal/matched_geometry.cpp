#include "ui/internal/matched_geometry.h"

#include <unordered_map>

namespace ui {
namespace {

using SourceFrames = std::unordered_map<ViewId, Rect>;

// Where a follower was placed by its parent, before it followed anything: its content is laid out
// again there when its source goes, and a copied placement keeps it.
struct OwnPlace {
  Rect frame;
};

// Frames are matched in the root's space: a view above that moves what it holds (a scroll view,
// an offset) moves a source's frame, and a follower's frame is taken back into the space it is
// placed in. `shift` is how far the views above `n` move it.
Point plus(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

void collectSources(const RenderNode& n, SourceFrames& out, Point shift) {
  if (!(n.holds & kHoldsMatchedSource)) return;
  // Two sources of one key: the first placed leads.
  if (const MatchedGeometryNode* m = n.node->matchedGeometry(); m && m->isSource())
    out.emplace(n.id, n.frame.offsetBy(shift.x, shift.y));
  const Point below = plus(shift, n.node->childrenShift(n));
  for (const RenderNode& c : n.children) collectSources(c, out, below);
}

void follow(RenderNode& n, const SourceFrames& sources, const LayoutScope& scope, Point shift) {
  if (!(n.holds & kHoldsMatchedFollower)) return;
  if (const MatchedGeometryNode* m = n.node->matchedGeometry(); m && !m->isSource()) {
    const Rect own = std::any_cast<const OwnPlace&>(n.data).frame;
    const auto source = sources.find(m->sourceId());
    const Rect target = source == sources.end()
                            ? own
                            : m->followed(own.offsetBy(shift.x, shift.y), source->second).offsetBy(-shift.x, -shift.y);
    if (!(target == n.frame)) {
      n.frame = target;
      n.children.clear();
      LayoutScope at = scope;
      at.env = n.env;
      at.stackAxis = n.stackAxis;
      at.offered.reset();
      at.previous = nullptr;
      m->placeContent(n, at);
    }
  }
  if (n.children.empty()) return;
  const Point below = plus(shift, n.node->childrenShift(n));
  for (std::size_t i = 0; i < n.children.size(); ++i)
    if (n.children[i].holds & kHoldsMatchedFollower) follow(n.children.at(i), sources, scope, below);
  summarizeHolds(n);
}

}  // namespace

bool MatchedGeometryNode::sameAs(const Node& other) const {
  const auto& o = static_cast<const MatchedGeometryNode&>(other);
  return key_ == o.key_ && space_ == o.space_ && how_ == o.how_;
}

ViewId MatchedGeometryNode::identity(ViewId parent, std::size_t slot) const {
  return how_.isSource ? sourceId() : structuralId(parent, slot, "matchedFollower");
}

void MatchedGeometryNode::place(RenderNode& self, const LayoutScope& scope) const {
  WrapperNode::place(self, scope);
  if (!how_.isSource) self.data = OwnPlace{self.frame};
}

void MatchedGeometryNode::placeContent(RenderNode& self, const LayoutScope& scope) const {
  WrapperNode::place(self, scope);
}

void MatchedGeometryNode::describe(const RenderNode&, base::OrderedJson& out) const {
  out["key"] = key_;
  if (!how_.isSource) out["follows"] = true;
}

Rect MatchedGeometryNode::followed(const Rect& own, const Rect& source) const {
  switch (how_.properties) {
    case MatchedProperties::frame: return source;
    case MatchedProperties::position: {
      const Point at = how_.anchor.in(source);
      return {at.x - how_.anchor.x * own.width, at.y - how_.anchor.y * own.height, own.width, own.height};
    }
    case MatchedProperties::size: {
      const Point at = how_.anchor.in(own);
      return {at.x - how_.anchor.x * source.width, at.y - how_.anchor.y * source.height, source.width, source.height};
    }
  }
  return own;
}

void followMatchedSources(RenderNode& root, const LayoutScope& scope) {
  if (!(root.holds & kHoldsMatchedFollower)) return;
  SourceFrames sources;
  collectSources(root, sources, {});
  follow(root, sources, scope, {});
}

View View::matchedGeometry(std::string key) const { return matchedGeometry(std::move(key), Namespace::global()); }

View View::matchedGeometry(std::string key, Namespace space) const {
  return matchedGeometry(std::move(key), space, MatchedGeometry{});
}

View View::matchedGeometry(std::string key, Namespace space, MatchedGeometry how) const {
  return View(std::make_shared<MatchedGeometryNode>(*this, std::move(key), space, how));
}

}  // namespace ui
