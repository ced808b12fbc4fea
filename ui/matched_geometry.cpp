#include "ui/matched_geometry.h"

#include <unordered_map>

namespace ui {
namespace {

using SourceFrames = std::unordered_map<ViewId, Rect>;

// Where a follower was placed by its parent, before it followed anything: its content is laid out
// again there when its source goes, and a copied placement keeps it.
struct OwnPlace {
  Rect frame;
};

void collectSources(const RenderNode& n, SourceFrames& out) {
  if (!(n.holds & kHoldsMatchedSource)) return;
  // Two sources of one key: the first placed leads.
  if (const MatchedGeometryNode* m = n.node->matchedGeometry(); m && m->isSource()) out.emplace(n.id, n.frame);
  for (const RenderNode& c : n.children) collectSources(c, out);
}

void follow(RenderNode& n, const SourceFrames& sources, const LayoutScope& scope) {
  if (!(n.holds & kHoldsMatchedFollower)) return;
  if (const MatchedGeometryNode* m = n.node->matchedGeometry(); m && !m->isSource()) {
    const Rect own = std::any_cast<const OwnPlace&>(n.data).frame;
    const auto source = sources.find(m->sourceId());
    const Rect target = source == sources.end() ? own : m->followed(own, source->second);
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
  for (std::size_t i = 0; i < n.children.size(); ++i)
    if (n.children[i].holds & kHoldsMatchedFollower) follow(n.children.at(i), sources, scope);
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
  collectSources(root, sources);
  follow(root, sources, scope);
}

View View::matchedGeometry(std::string key) const { return matchedGeometry(std::move(key), Namespace::global()); }

View View::matchedGeometry(std::string key, Namespace space) const {
  return matchedGeometry(std::move(key), space, MatchedGeometry{});
}

View View::matchedGeometry(std::string key, Namespace space, MatchedGeometry how) const {
  return View(std::make_shared<MatchedGeometryNode>(*this, std::move(key), space, how));
}

}  // namespace ui
