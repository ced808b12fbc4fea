#include "ui/internal/node.h"

#include <cmath>
#include <functional>
#include <utility>

#include "ui/internal/draw/curved_clip.h"
#include "ui/internal/draw/draw_memory.h"
#include "ui/internal/draw/extents.h"
#include "ui/input.h"
#include "ui/internal/layout_reuse.h"
#include "ui/internal/matched_geometry.h"

namespace ui {

namespace {

// Answers of one sort a node keeps: enough for the few proposals its parents ask it in turn.
constexpr std::size_t kAnswersKept = 16;

template <class Value, class Question>
const Value* answerTo(const std::vector<std::pair<Question, Value>>& answers, const Question& q) {
  for (auto it = answers.rbegin(); it != answers.rend(); ++it)
    if (it->first == q) return &it->second;
  return nullptr;
}

template <class Value, class Question>
Value& keepAnswer(std::vector<std::pair<Question, Value>>& answers, const Question& q, Value v) {
  for (auto& [asked, value] : answers)
    if (asked == q) return value = std::move(v);
  if (answers.size() == kAnswersKept) answers.erase(answers.begin());
  return answers.emplace_back(q, std::move(v)).second;
}

}  // namespace

MeasureCache::~MeasureCache() {
  for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
    const Memory& memory = slots_[slot];
    if (!memory.node || memory.listed) continue;
    if (const auto held = memory.owner.lock()) {
      std::uint32_t mine = slot;
      held->measureSlot_.compare_exchange_strong(mine, Node::kNoSlot, std::memory_order_relaxed);
    }
  }
}

const MeasureCache::Memory* MeasureCache::memoryOf(const Node* node) const {
  const std::uint32_t slot = node->measureSlot_.load(std::memory_order_relaxed);
  if (slot < slots_.size() && slots_[slot].node == node) return &slots_[slot];
  // A node that never had a slot anywhere has none here.
  if (slot == Node::kNoSlot || elsewhere_.empty()) return nullptr;
  auto it = elsewhere_.find(node);
  return it == elsewhere_.end() ? nullptr : &slots_[it->second];
}

MeasureCache::Memory& MeasureCache::memoryFor(const Node* node) {
  if (const Memory* known = memoryOf(node)) return const_cast<Memory&>(*known);
  std::uint32_t slot;
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  Memory& memory = slots_[slot];
  memory.node = node;
  memory.owner = node->weak_from_this();
  young_.push_back({slot, node});
  if (memory.owner.expired()) unheld_.push_back({slot, node});
  // The slot number goes to the node's first memory; later ones list the node.
  memory.listed = node->measureSlot_.load(std::memory_order_relaxed) != Node::kNoSlot;
  if (memory.listed) {
    elsewhere_.insert_or_assign(node, slot);
  } else {
    node->measureSlot_.store(slot, std::memory_order_relaxed);
  }
  return memory;
}

void MeasureCache::release(std::uint32_t slot) {
  Memory& memory = slots_[slot];
  if (memory.listed) elsewhere_.erase(memory.node);
  memory.node = nullptr;
  memory.listed = false;
  memory.owner.reset();
  memory.sizes.clear();
  memory.texts.clear();
  memory.plans.clear();
  memory.guides.clear();
  free_.push_back(slot);
}

std::optional<Size> MeasureCache::find(const Key& k) const {
  const Memory* m = memoryOf(k.node);
  const Size* s = m ? answerTo(m->sizes, question(k)) : nullptr;
  return s ? std::optional<Size>(*s) : std::nullopt;
}

void MeasureCache::store(const Key& k, Size s) {
  ++stats_.sizesMeasured;
  keepAnswer(memoryFor(k.node).sizes, question(k), s);
}

const TextMetrics* MeasureCache::findText(const Key& k) const {
  const Memory* m = memoryOf(k.node);
  return m ? answerTo(m->texts, question(k)) : nullptr;
}

const TextMetrics& MeasureCache::storeText(const Key& k, TextMetrics metrics) {
  return keepAnswer(memoryFor(k.node).texts, question(k), std::move(metrics));
}

const std::any* MeasureCache::findPlan(const Key& k) const {
  const Memory* m = memoryOf(k.node);
  return m ? answerTo(m->plans, question(k)) : nullptr;
}

void MeasureCache::storePlan(const Key& k, std::any plan) {
  ++stats_.plansMade;
  keepAnswer(memoryFor(k.node).plans, question(k), std::move(plan));
}

const std::optional<double>* MeasureCache::findGuide(const Key& k, const GuideId& guide) const {
  const Memory* m = memoryOf(k.node);
  if (!m) return nullptr;
  const Question q = question(k);
  for (auto it = m->guides.rbegin(); it != m->guides.rend(); ++it)
    if (it->first == q && it->second.first == guide) return &it->second.second;
  return nullptr;
}

void MeasureCache::storeGuide(const Key& k, GuideId guide, std::optional<double> value) {
  auto& guides = memoryFor(k.node).guides;
  const Question q = question(k);
  for (auto& [asked, named] : guides) {
    if (asked == q && named.first == guide) {
      named.second = value;
      return;
    }
  }
  if (guides.size() == kAnswersKept) guides.erase(guides.begin());
  guides.emplace_back(q, std::make_pair(std::move(guide), value));
}

void MeasureCache::beginRound() {
  stats_ = {};
  // Swept before a layout, when the tree shown before the last is gone, so that what the nodes
  // it alone held took is given back while it is still warm.
  constexpr std::size_t kLeastBetweenSweeps = 64;
  if (young_.size() >= kLeastBetweenSweeps) sweep();
}

void MeasureCache::endRound() {
  for (const Taken& t : unheld_)
    if (holds(t)) release(t.slot);
  unheld_.clear();
}

void MeasureCache::sweep() {
  // The nodes of the tree shown are held when a sweep comes, and most go with the next: a node
  // is looked at again at the next sweep before it counts as one that stays.
  for (const Taken& t : lookedAtOnce_) {
    if (!holds(t)) continue;
    if (slots_[t.slot].owner.expired()) {
      release(t.slot);
    } else {
      ++stayedSinceFullSweep_;
    }
  }
  lookedAtOnce_.clear();
  for (const Taken& t : young_) {
    if (!holds(t)) continue;
    if (slots_[t.slot].owner.expired()) {
      release(t.slot);
    } else {
      lookedAtOnce_.push_back(t);
    }
  }
  young_.clear();
  // What stays goes later, unseen: all is looked at once as much has stayed as was there before.
  if (stayedSinceFullSweep_ * 2 >= nodesKept()) {
    stayedSinceFullSweep_ = 0;
    for (std::uint32_t slot = 0; slot < slots_.size(); ++slot)
      if (slots_[slot].node && slots_[slot].owner.expired()) release(slot);
  }
}

void MeasureCache::giveBack() {
  // Slots kept move down over the gone ones, so the array ends where the nodes held end.
  std::vector<std::uint32_t> movedTo(slots_.size(), Node::kNoSlot);
  std::uint32_t kept = 0;
  for (std::uint32_t slot = 0; slot < slots_.size(); ++slot) {
    Memory& memory = slots_[slot];
    if (!memory.node) continue;
    if (memory.owner.expired()) {
      if (memory.listed) elsewhere_.erase(memory.node);
      continue;
    }
    if (slot != kept) slots_[kept] = std::move(memory);
    Memory& moved = slots_[kept];
    if (moved.listed) {
      elsewhere_[moved.node] = kept;
    } else {
      moved.node->measureSlot_.store(kept, std::memory_order_relaxed);
    }
    movedTo[slot] = kept++;
  }
  // Assigning a smaller array lets go of the room of the slots past its end, which
  // shrink_to_fit may keep.
  slots_.resize(kept);
  std::vector<Memory>(std::make_move_iterator(slots_.begin()), std::make_move_iterator(slots_.end())).swap(slots_);
  std::vector<std::uint32_t>().swap(free_);
  elsewhere_.rehash(0);
  const auto follow = [&](std::vector<Taken>& taken) {
    std::vector<Taken> still;
    for (const Taken& t : taken)
      if (movedTo[t.slot] != Node::kNoSlot && movedTo[t.slot] < slots_.size() && slots_[movedTo[t.slot]].node == t.node)
        still.push_back({movedTo[t.slot], t.node});
    taken.swap(still);
  };
  follow(young_);
  follow(lookedAtOnce_);
  stayedSinceFullSweep_ = 0;
}

std::size_t MeasureCache::answersKept() const {
  std::size_t answers = 0;
  for (const Memory& m : slots_) answers += m.sizes.size() + m.texts.size() + m.plans.size() + m.guides.size();
  return answers;
}

void MeasureCache::forget(const Node& node) {
  if (const Memory* memory = memoryOf(&node)) release(static_cast<std::uint32_t>(memory - slots_.data()));
}

void Node::place(RenderNode&, const LayoutScope&) const {}

std::shared_ptr<const Node> Node::withChildren(std::vector<View>) const { return nullptr; }

std::shared_ptr<const Node> Node::withChildrenReplaced(ReplacedChildren replaced) const {
  std::vector<View> children = ChildViews(*this).copy();
  for (auto& [index, child] : replaced) children.at(index) = std::move(child);
  return withChildren(std::move(children));
}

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

bool builtAsBefore(const RenderNode& placed, const LayoutScope& scope) {
  if (!(placed.holds & kHoldsBuiltContent)) return true;
  // Where a view that follows a matched source was moved after layout, its frame is not the one
  // its content was built for.
  if (!scope.resolver || (placed.holds & kHoldsMatchedFollower)) return false;
  if (!placed.built.empty()) {
    const std::function<View(Size)>* content = placed.node->contentBuilder();
    if (!content || placed.built.size() != 1 || !placed.env) return false;
    const View again = scope.resolver->buildAhead(*content, placed.frame.size(), placed.id, *placed.env);
    if (!sameViews(again, placed.built.front())) return false;
  }
  for (const RenderNode& child : placed.children)
    if (!builtAsBefore(child, scope)) return false;
  return true;
}

namespace {

// Where the layout before placed the view `id` among the children of `before`: most often at the
// same index.
std::optional<std::size_t> counterpart(const RenderNode* before, std::size_t index, ViewId id) {
  if (!before) return std::nullopt;
  const auto& kids = before->children;
  if (index < kids.size() && kids[index].id == id) return index;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    if (kids[i].id == id) return i;
  }
  return std::nullopt;
}

bool placedAsBefore(const RenderNode& before, const RenderNode& now, const LayoutScope& scope) {
  return before.node == now.node && before.frame == now.frame && before.offered == now.offered &&
         before.stackAxis == now.stackAxis && before.hitTestable == now.hitTestable &&
         before.opacity == now.opacity && (before.env == now.env || *before.env == *now.env) &&
         builtAsBefore(before, scope);
}

RenderNode placing(const RenderNode& parent, const View& child, const Rect& frame, const LayoutScope& scope,
                   std::size_t slot, std::optional<Proposal> offered) {
  RenderNode placing;
  placing.node = &child.node();
  placing.id = child.node().identity(parent.id, slot);
  placing.frame = frame;
  placing.offered = offered;
  placing.stackAxis = scope.stackAxis;
  placing.env = scope.env;
  placing.hitTestable = parent.hitTestable;
  placing.opacity = parent.opacity;
  return placing;
}

void placeInto(RenderNode& node, const RenderNode* before, const LayoutScope& scope) {
  LayoutScope own = scope;
  own.offered = node.offered;
  own.previous = before;
  if (scope.cache) scope.cache->countPlaced();
  node.node->place(node, own);
  summarizeHolds(node);
}

}  // namespace

const RenderNode& placeChild(RenderNode& parent, const View& child, const Rect& frame, const LayoutScope& scope,
                             std::size_t slot, std::optional<Proposal> offered) {
  const std::size_t index = parent.children.size();
  if (slot == kNextSlot) slot = index;
  RenderNode node = placing(parent, child, frame, scope, slot, offered);
  // The same node placed alike places its children as it did: it is shared, not placed again.
  const std::optional<std::size_t> at = counterpart(scope.previous, index, node.id);
  const RenderNode* before = at ? &scope.previous->children[*at] : nullptr;
  if (before && placedAsBefore(*before, node, scope)) {
    if (scope.cache) scope.cache->countShared();
    return parent.children.shareFrom(scope.previous->children, *at);
  }
  RenderNode& placed = parent.children.emplace_back(std::move(node));
  placeInto(placed, before, scope);
  return placed;
}

void placeChildAgain(RenderNode& parent, std::size_t index, const View& child, const Rect& frame,
                     const LayoutScope& scope, std::size_t slot, std::optional<Proposal> offered) {
  RenderNode node = placing(parent, child, frame, scope, slot, offered);
  const RenderNode* before = scope.previous && index < scope.previous->children.size() &&
                                     scope.previous->children[index].id == node.id
                                 ? &scope.previous->children[index]
                                 : nullptr;
  if (before && placedAsBefore(*before, node, scope)) return;
  placeInto(parent.children.replace(index, std::move(node)), before, scope);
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
  n.holds = holds | n.children.holds();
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
  if (view.node().guidesSet() & guideBit(g))
    if (auto v = view.node().explicitGuide(g, sized, scope)) return *v;
  return defaultGuide(g, sized.size);
}

double guideValue(const View& view, const VerticalAlignment& g, const Sized& sized, const LayoutScope& scope) {
  if (view.node().guidesSet() & guideBit(g))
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

namespace {

// The rectangle around where `map` takes the corners of `r`; false when a corner maps nowhere.
template <class Map>
bool mapCorners(Rect& r, const Map& map) {
  double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
  for (Point p : {Point{r.minX(), r.minY()}, Point{r.maxX(), r.minY()}, Point{r.minX(), r.maxY()},
                  Point{r.maxX(), r.maxY()}}) {
    if (!map(p) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
  }
  r = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace

RenderNode movedBy(const RenderNode& node, Point by) {
  RenderNode moved = node;
  moved.frame = moved.frame.offsetBy(by.x, by.y);
  if (!moved.children.empty())
    for (auto& child : moved.children.edit()) child = movedBy(child, by);
  return moved;
}

bool mayShowIn(const RenderNode& node, const Rect& seen, DrawStats* stats) {
  if (stats) ++stats->viewsWalked;
  Rect here = seen;
  // What a view draws is moved by its transition and by its own transform (scale, rotation,
  // scrolling) as hit testing undoes them, so the clip is taken back through the same steps.
  if (!node.effect.isIdentity() && !mapCorners(here, [&](Point& p) { return undoEffect(node, p); })) return true;
  const std::optional<double> overflow = node.node->drawnOverflow(node);
  if (!overflow || !std::isfinite(*overflow)) return true;
  const double reach = *overflow + kEdgeSlack;
  if (overlaps(grown(node.frame, reach), here)) return true;
  if (node.children.empty()) return false;
  // A child's drawing spread by this view (a shadow, a blur) shows in the clip when the child
  // meets the clip grown by as much.
  Rect inner = grown(here, reach);
  if (!mapCorners(inner, [&](Point& p) { return node.node->toLocal(node, p); })) return true;
  const ChildrenExtents& below = extentsOf(node.children, stats);
  if (below.drawnKnown) return overlaps(below.drawn, inner);
  // Some child only a walk can tell about (its drawing has no bound): the others answer at once.
  std::size_t i = 0;
  for (const auto& child : node.children) {
    const PlacedExtent& e = below.each[i++];
    if (e.drawnKnown ? overlaps(e.drawn, inner) : mayShowIn(child, inner, stats)) return true;
  }
  return false;
}

namespace {

// Draws `row`, a child that drawChildren found showing below a scroll view: a row that shows
// alike, at the same scale and the same place within a pixel, as on an earlier frame is painted
// from a layer kept for it, so a step of scrolling by whole device pixels, or an update that
// changed one row, draws afresh only the rows that are new or changed. A child larger than the
// scroll view shows is no row: it is drawn as it is and its children are asked in turn.
void drawScrolledRow(const RenderNode& row, const PlacedExtent& extent, DrawContext& dc) {
  cairo_matrix_t device;
  cairo_get_matrix(dc.cr, &device);
  const double area = std::abs(device.xx * device.yy - device.xy * device.yx) * extent.ink.width * extent.ink.height;
  // Not a row itself: something that moves by the clock, or that is larger than the scroll view
  // shows (its content whole, a column of rows), or that says it holds rows, whose rows lie
  // further down.
  if (!extent.drawnKnown || extent.layerAnimated || area > dc.rowsUpTo || row.node->holdsRows()) {
    drawNode(row, dc);
    return;
  }
  const double rowsBelow = std::exchange(dc.rowsUpTo, 0.0);
  const double keptBelow = std::exchange(dc.keepsRowsUpTo, 0.0);
  // A row on its way somewhere (a row arrived above it) would land on a new place within a pixel
  // at every frame, and be drawn afresh at every frame. Moved to whole device pixels while its
  // place moves, its layer serves from the motion's second frame on; at rest it stands where it
  // was placed. Every drawing of the same frame moves it alike.
  const bool snapped = row.placeMoving && device.xy == 0 && device.yx == 0;
  if (snapped) {
    Point corner = row.frame.origin();
    cairo_user_to_device(dc.cr, &corner.x, &corner.y);
    cairo_matrix_t onPixels = device;
    onPixels.x0 += std::round(corner.x) - corner.x;
    onPixels.y0 += std::round(corner.y) - corner.y;
    cairo_set_matrix(dc.cr, &onPixels);
  }
  if (keptBelow > 0) drawKept(row, dc, KeepRole::scrolledRow, nullptr, [&](DrawContext& at) { drawNode(row, at); });
  else drawNode(row, dc);
  if (snapped) cairo_set_matrix(dc.cr, &device);
  dc.rowsUpTo = rowsBelow;
  dc.keepsRowsUpTo = keptBelow;
}

}  // namespace

void drawChildren(const RenderNode& node, DrawContext& dc) {
  if (!dc.leavesUnseen || node.children.empty()) {
    for (const auto& child : node.children) drawNode(child, dc);
    return;
  }
  const Rect seen = seenThroughClip(dc.cr);
  // Clipped away whole (a scroll view's clip within a stretch of a curved clip around it that it
  // does not reach): nothing below shows.
  if (!(seen.width > 0 && seen.height > 0)) return;
  const ChildrenExtents& extents = extentsOf(node.children, dc.stats);
  std::size_t i = 0;
  for (const auto& child : node.children) {
    const PlacedExtent& e = extents.each[i++];
    if (!(e.drawnKnown ? overlaps(e.drawn, seen) : mayShowIn(child, seen, dc.stats))) continue;
    if (dc.rowsUpTo > 0) drawScrolledRow(child, e, dc);
    else drawNode(child, dc);
  }
}

void drawChildrenInClip(const RenderNode& node, DrawContext& dc) {
  const bool was = std::exchange(dc.leavesUnseen, true);
  drawChildren(node, dc);
  dc.leavesUnseen = was;
}

void drawRowsInClip(const RenderNode& node, DrawContext& dc) {
  cairo_matrix_t device;
  cairo_get_matrix(dc.cr, &device);
  const double shown = std::abs(device.xx * device.yy - device.xy * device.yx) * node.frame.width * node.frame.height;
  const double rowsAbove = std::exchange(dc.rowsUpTo, shown);
  const double keptAbove = std::exchange(dc.keepsRowsUpTo, clippedToRectangles(dc.cr) ? shown : 0.0);
  drawChildrenInClip(node, dc);
  dc.rowsUpTo = rowsAbove;
  dc.keepsRowsUpTo = keptAbove;
}

void drawNode(const RenderNode& node, DrawContext& dc) {
  if (dc.stats) ++dc.stats->viewsDrawn;
  const PresentationEffect& e = node.effect;
  if (e.isIdentity()) {
    node.node->draw(node, dc);
    return;
  }
  if (e.opacity <= 0 || e.scale == 0) return;
  graphics::CairoSave save(dc.cr);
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
