#include "ui/node.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "ui/input.h"
#include "ui/matched_geometry.h"

namespace ui {

namespace {

// std::hash<double> hashes the bytes through a general-purpose routine; a key is asked for on
// every size, plan and guide question, so its numbers are mixed by their bits instead.
std::size_t bitsOf(double v) {
  const double normal = v + 0.0;  // -0 and +0 are one key
  std::uint64_t bits = 0;
  std::memcpy(&bits, &normal, sizeof bits);
  return static_cast<std::size_t>(bits);
}

}  // namespace

std::size_t MeasureCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = reinterpret_cast<std::uintptr_t>(k.node);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(bitsOf(k.font.size));
  mix(static_cast<std::size_t>(k.font.weight) * 31 + static_cast<std::size_t>(k.font.design) * 7 +
      (k.font.italic ? 2 : 0) + (k.font.monospacedDigits ? 1 : 0));
  if (!k.font.postScriptName.empty()) mix(std::hash<std::string>()(k.font.postScriptName));
  mix(static_cast<std::size_t>(k.axis + 1));
  mix(bitsOf(k.width));
  mix(bitsOf(k.height));
  return h;
}

std::size_t MeasureCache::GuideKeyHash::operator()(const std::pair<Key, std::string>& k) const {
  return KeyHash()(k.first) ^ (std::hash<std::string>()(k.second) << 1);
}

const std::optional<double>* MeasureCache::findGuide(const Key& k, const std::string& guide) const {
  auto it = guides_.find({k, guide});
  if (it == guides_.end()) return nullptr;
  it->second.round = round_;
  return &it->second.value;
}

const std::any* MeasureCache::findPlan(const Key& k) const {
  auto it = plans_.find(k);
  if (it == plans_.end()) return nullptr;
  it->second.round = round_;
  return &it->second.value;
}

void MeasureCache::beginRound() {
  ++round_;
  stats_ = {};
}

void MeasureCache::endRound() {
  const auto stale = [this](const auto& entry) { return entry.second.round != round_; };
  std::erase_if(sizes_, stale);
  std::erase_if(texts_, stale);
  std::erase_if(plans_, stale);
  std::erase_if(guides_, stale);
}

std::string guideName(const GuideKey& key) {
  if (const auto* h = std::get_if<HorizontalAlignment>(&key))
    return "h" + std::to_string(static_cast<int>(h->kind)) + h->name;
  const auto& v = std::get<VerticalAlignment>(key);
  return "v" + std::to_string(static_cast<int>(v.kind)) + v.name;
}

std::optional<Size> MeasureCache::find(const Key& k) const {
  auto it = sizes_.find(k);
  if (it == sizes_.end()) return std::nullopt;
  it->second.round = round_;
  return it->second.value;
}

void Node::place(RenderNode&, const LayoutScope&) const {}

std::shared_ptr<const Node> Node::withChildren(std::vector<View>) const { return nullptr; }

std::shared_ptr<const Node> WrapperNode::withChildren(std::vector<View> children) const {
  auto node = copy();
  node->child_ = std::move(children.at(0));
  return node;
}

std::optional<double> Node::explicitGuide(const GuideKey&, const Sized&, const LayoutScope&) const {
  return std::nullopt;
}

void Node::draw(const RenderNode& self, DrawContext& dc) const { drawChildren(self, dc); }

void Node::describe(const RenderNode&, base::OrderedJson&) const {}

bool Node::containsOwnContent(const RenderNode&, Point) const { return false; }

Size WrapperNode::sizeThatFits(const Proposal& proposal, const LayoutScope& scope) const {
  return measure(child_, proposal, scope);
}

void WrapperNode::place(RenderNode& self, const LayoutScope& scope) const {
  placeChild(self, child_, self.frame, scope, kNextSlot, scope.offeredFor(self.frame));
}

std::optional<double> WrapperNode::explicitGuide(const GuideKey& key, const Sized& sized,
                                                 const LayoutScope& scope) const {
  return child_.node().explicitGuide(key, sized, scope);
}

double WrapperNode::priority() const { return child_.node().priority(); }
bool WrapperNode::isSpacer() const { return child_.node().isSpacer(); }

const TextMetrics* MeasureCache::findText(const Key& k) const {
  auto it = texts_.find(k);
  if (it == texts_.end()) return nullptr;
  it->second.round = round_;
  return &it->second.value;
}

MeasureCache::Key cacheKey(const Node& node, const Proposal& proposal, const LayoutScope& scope) {
  // Proposals are never negative, so -1 stands for an absent dimension in the key.
  const double absent = -1;
  return {&node, scope.env->font, scope.stackAxis ? static_cast<int>(*scope.stackAxis) : -1,
          proposal.width.value_or(absent), proposal.height.value_or(absent)};
}

Size measure(const View& view, const Proposal& proposal, const LayoutScope& scope) {
  const MeasureCache::Key key = cacheKey(view.node(), proposal, scope);
  if (scope.cache) {
    if (auto hit = scope.cache->find(key)) return *hit;
  }
  Size s = view.node().sizeThatFits(proposal, scope);
  if (scope.cache) scope.cache->store(key, s);
  return s;
}

namespace {

// Where the layout before placed the view `id` among the children of `before`: most often at the
// same index.
const RenderNode* counterpart(const RenderNode* before, std::size_t index, ViewId id) {
  if (!before) return nullptr;
  const auto& kids = before->children;
  if (index < kids.size() && kids[index].id == id) return &kids[index];
  for (const RenderNode& k : kids) {
    if (k.id == id) return &k;
  }
  return nullptr;
}

// Content a geometry reader built is resolved while it is placed, so its components are kept
// only by placing it again.
bool placedAlike(const RenderNode& before, const RenderNode& now) {
  return before.node == now.node && before.frame == now.frame && before.offered == now.offered &&
         before.stackAxis == now.stackAxis && before.hitTestable == now.hitTestable &&
         before.opacity == now.opacity && (before.env == now.env || *before.env == *now.env) &&
         !(before.holds & kHoldsBuiltContent);
}

}  // namespace

RenderNode& placeChild(RenderNode& parent, const View& child, const Rect& frame, const LayoutScope& scope,
                       std::size_t slot, std::optional<Proposal> offered) {
  if (slot == kNextSlot) slot = parent.children.size();
  const std::size_t index = parent.children.size();
  RenderNode& node = parent.children.emplace_back();
  node.node = &child.node();
  node.id = child.node().identity(parent.id, slot);
  node.frame = frame;
  node.offered = offered;
  node.stackAxis = scope.stackAxis;
  node.env = scope.env;
  node.hitTestable = parent.hitTestable;
  node.opacity = parent.opacity;
  // The same node placed alike places its children as it did: what is below it is copied.
  const RenderNode* before = counterpart(scope.previous, index, node.id);
  if (before && placedAlike(*before, node)) {
    node = *before;
    return node;
  }
  LayoutScope own = scope;
  own.offered = offered;
  own.previous = before;
  if (scope.cache) scope.cache->countPlaced();
  child.node().place(node, own);
  summarizeHolds(node);
  return node;
}

void summarizeHolds(RenderNode& n) {
  const Node& node = *n.node;
  std::uint8_t holds = 0;
  if (node.preferenceValue()) holds |= kHoldsPreferenceValue;
  if (node.preferenceReader()) holds |= kHoldsPreferenceReader;
  if (node.startsAnimations()) holds |= kHoldsTransactionRule;
  if (!n.built.empty()) holds |= kHoldsBuiltContent;
  if (node.reportsLayoutResults()) holds |= kHoldsLayoutResults;
  if (const InputHandlers* h = node.input(); h && h->typed && h->autofocus) holds |= kHoldsAutofocus;
  if (const MatchedGeometryNode* m = node.matchedGeometry())
    holds |= m->isSource() ? kHoldsMatchedSource : kHoldsMatchedFollower;
  for (const RenderNode& c : n.children) holds |= c.holds;
  n.holds = holds;
}

double defaultGuide(const HorizontalAlignment& g, Size size) {
  switch (g.kind) {
    case HorizontalAlignment::Kind::leading: return 0;
    case HorizontalAlignment::Kind::center: return size.width / 2;
    case HorizontalAlignment::Kind::trailing: return size.width;
    case HorizontalAlignment::Kind::custom: return g.defaultFraction * size.width;
  }
  return 0;
}

double defaultGuide(const VerticalAlignment& g, Size size) {
  switch (g.kind) {
    case VerticalAlignment::Kind::top: return 0;
    case VerticalAlignment::Kind::center: return size.height / 2;
    case VerticalAlignment::Kind::bottom:
    case VerticalAlignment::Kind::firstTextBaseline:
    case VerticalAlignment::Kind::lastTextBaseline: return size.height;
    case VerticalAlignment::Kind::custom: return g.defaultFraction * size.height;
  }
  return 0;
}

double guideValue(const View& view, const HorizontalAlignment& g, const Sized& sized, const LayoutScope& scope) {
  if (auto v = view.node().explicitGuide(g, sized, scope)) return *v;
  return defaultGuide(g, sized.size);
}

double guideValue(const View& view, const VerticalAlignment& g, const Sized& sized, const LayoutScope& scope) {
  if (auto v = view.node().explicitGuide(g, sized, scope)) return *v;
  return defaultGuide(g, sized.size);
}

Point alignedOrigin(const View& view, const Sized& child, const Rect& container, const Alignment& a,
                    const LayoutScope& scope) {
  const double x = container.x + defaultGuide(a.horizontal, container.size()) -
                   guideValue(view, a.horizontal, child, scope);
  const double y = container.y + defaultGuide(a.vertical, container.size()) -
                   guideValue(view, a.vertical, child, scope);
  return {x, y};
}

void drawChildren(const RenderNode& node, DrawContext& dc) {
  for (const auto& child : node.children) drawNode(child, dc);
}

void drawNode(const RenderNode& node, DrawContext& dc) {
  const PresentationEffect& e = node.effect;
  if (e.isIdentity()) {
    node.node->draw(node, dc);
    return;
  }
  if (e.opacity <= 0 || e.scale == 0) return;
  CairoSave save(dc.cr);
  cairo_translate(dc.cr, e.dx, e.dy);
  const Point a = e.anchor.in(node.frame);
  cairo_translate(dc.cr, a.x, a.y);
  cairo_scale(dc.cr, e.scale, e.scale);
  cairo_translate(dc.cr, -a.x, -a.y);
  if (e.opacity >= 1) {
    node.node->draw(node, dc);
    return;
  }
  clipTo(dc.cr, inkBounds(node));
  cairo_push_group(dc.cr);
  node.node->draw(node, dc);
  cairo_pop_group_to_source(dc.cr);
  cairo_paint_with_alpha(dc.cr, e.opacity);
}

}  // namespace ui
