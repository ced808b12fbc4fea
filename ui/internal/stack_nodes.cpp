// Stacks, spacers and the empty view.

#include <algorithm>
#include <cmath>
#include <numeric>
#include <typeinfo>
#include <utility>

#include "ui/internal/node.h"

namespace ui {
namespace {

class EmptyNode final : public Node {
 public:
  const char* kind() const override { return "empty"; }
  bool sameAs(const Node&) const override { return true; }
  Size sizeThatFits(const Proposal&, const LayoutScope&) const override { return {}; }
  bool isEmpty() const override { return true; }
};

class SpacerNode final : public Node {
 public:
  explicit SpacerNode(double minLength) : minLength_(minLength) {}
  const char* kind() const override { return "spacer"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const SpacerNode&>(other);
    return minLength_ == o.minLength_;
  }
  bool isSpacer() const override { return true; }
  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    auto grow = [this](std::optional<double> offered) { return std::max(minLength_, offered.value_or(minLength_)); };
    if (!scope.stackAxis) return {grow(p.width), grow(p.height)};
    return makeSize(*scope.stackAxis, grow(p.along(*scope.stackAxis)), 0);
  }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["minLength"] = minLength_; }

 private:
  double minLength_;
};

// Horizontal and vertical stacks. Children are offered the remaining length in turn: those
// with the highest layout priority first (lower-priority children keep their minimum), and
// within a priority the least flexible first, each getting an equal share of what is left.
// Children that show nothing take no part in layout, yet keep their place among their siblings,
// so that the identity of those after them does not change when one of them comes or goes.
struct Slotted {
  std::vector<View> views;
  std::vector<std::size_t> slots;
};

// Resolving keeps each child's slot and drops those that turned out empty.
Slotted reslot(std::vector<View> children, const std::vector<std::size_t>& slots) {
  Slotted out;
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i].isEmpty()) continue;
    out.views.push_back(std::move(children[i]));
    out.slots.push_back(slots.at(i));
  }
  return out;
}

Slotted withoutEmpty(std::vector<View> children) {
  std::vector<std::size_t> slots(children.size());
  std::iota(slots.begin(), slots.end(), std::size_t{0});
  return reslot(std::move(children), slots);
}

class StackNode final : public Node {
 public:
  StackNode(Axis axis, Slotted children, GuideKey alignment, double spacing)
      : axis_(axis), guides_(guidesOf(children.views)), children_(std::move(children.views)),
        slots_(std::make_shared<const std::vector<std::size_t>>(std::move(children.slots))),
        alignment_(std::move(alignment)), spacing_(spacing) {}

  const char* kind() const override { return axis_ == Axis::horizontal ? "hStack" : "vStack"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const StackNode&>(other);
    return axis_ == o.axis_ && (slots_ == o.slots_ || *slots_ == *o.slots_) && alignment_ == o.alignment_ &&
           spacing_ == o.spacing_;
  }
  std::vector<View> children() const override { return children_.toVector(); }
  const ViewChunks* chunkedChildren() const override { return &children_; }
  std::size_t childSlot(std::size_t index) const override { return slots_->at(index); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<StackNode>(axis_, reslot(std::move(children), *slots_), alignment_, spacing_);
  }
  std::shared_ptr<const Node> withChildrenReplaced(ReplacedChildren replaced) const override {
    // A child that turned out empty leaves the stack, and those after it move up a place.
    for (const auto& [index, child] : replaced)
      if (child.isEmpty()) return Node::withChildrenReplaced(std::move(replaced));
    // What the replaced children set is not taken out: the set may hold more than the children
    // set, which costs a question, never a wrong answer.
    GuideSet guides = guides_;
    for (const auto& [index, child] : replaced) guides |= child.node().guidesSet();
    return std::make_shared<StackNode>(*this, children_.with(std::move(replaced)), guides);
  }
  // A copy of `from` that holds `children` in place of its own.
  StackNode(const StackNode& from, ViewChunks children, GuideSet guides)
      : Node(from), axis_(from.axis_), guides_(guides), children_(std::move(children)), slots_(from.slots_),
        alignment_(from.alignment_), spacing_(from.spacing_) {}

  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override { return plan(p, scope)->size; }

  void place(RenderNode& self, const LayoutScope& scope) const override {
    const Proposal offered = scope.offeredFor(self.frame);
    const std::shared_ptr<const Plan> held = this->plan(offered, scope);
    const Plan& plan = *held;
    const LayoutScope inner = scope.inStack(axis_);
    const StackNode* was = placedBefore(self, offered, held, scope);
    if (was && !(scope.previous->holds & kHoldsMatchedFollower)) {
      placeChangedAgain(self, *was, plan, inner, (scope.previous->holds & kHoldsBuiltContent) != 0);
      return;
    }
    if (!was) self.children.reserve(children_.size());
    double position = along(Size{self.frame.x, self.frame.y}, axis_);
    const double acrossStart = across(Size{self.frame.x, self.frame.y}, axis_);
    const std::size_t n = children_.size();
    for (std::size_t i = 0; i < n;) {
      if (was && children_.sharesChunkAt(was->children_, i)) {
        // The very views placed last time, in a chunk both hold: they stay as taken over.
        for (const std::size_t end = std::min(ViewChunks::chunkEnd(i), n); i < end; ++i) {
          keepPlaced(self, i, self.children[i].frame, plan, inner);
          position += along(plan.sizes[i], axis_) + spacing_;
        }
        continue;
      }
      const Size s = plan.sizes[i];
      const double a = acrossStart + plan.acrossOffsets[i];
      const Rect r = axis_ == Axis::horizontal ? Rect{position, a, s.width, s.height}
                                               : Rect{a, position, s.width, s.height};
      if (!was) {
        placeChild(self, children_[i], r, inner, (*slots_)[i], plan.offers[i]);
      } else if (&children_[i].node() != &was->children_[i].node()) {
        placeChildAgain(self, i, children_[i], r, inner, (*slots_)[i], plan.offers[i]);
      } else {
        keepPlaced(self, i, r, plan, inner);
      }
      position += along(s, axis_) + spacing_;
      ++i;
    }
  }

  std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const override {
    if (children_.empty() || !(guides_ & guideBit(key))) return std::nullopt;
    return memoisedGuide(*this, key, sized, scope, [&] { return makeGuide(key, sized.proposal, scope); });
  }

  GuideSet guidesSet() const override { return guides_; }

  void describe(const RenderNode&, base::OrderedJson& out) const override { out["spacing"] = spacing_; }

 private:
  static GuideSet guidesOf(const std::vector<View>& children) {
    GuideSet set = 0;
    for (const View& child : children) set |= child.node().guidesSet();
    return set;
  }

  std::optional<double> makeGuide(const GuideKey& key, const Proposal& proposal, const LayoutScope& scope) const {
    const std::shared_ptr<const Plan> held = this->plan(proposal, scope);
    const Plan& plan = *held;
    const LayoutScope inner = scope.inStack(axis_);
    const GuideSet bit = guideBit(key);
    if (sameGuide(key, alignment_)) {
      // The children meet on this guide; it is explicit only if one of them set it.
      for (std::size_t i = 0; i < children_.size(); ++i)
        if ((children_[i].node().guidesSet() & bit) && children_[i].node().explicitGuide(key, plan.sized(i), inner))
          return plan.acrossLead;
      return std::nullopt;
    }
    const bool last = std::holds_alternative<VerticalAlignment>(key) &&
                      std::get<VerticalAlignment>(key).kind == VerticalAlignment::Kind::lastTextBaseline;
    std::vector<double> starts;
    double position = 0;
    for (const auto& s : plan.sizes) {
      starts.push_back(position);
      position += along(s, axis_) + spacing_;
    }
    auto consider = [&](std::size_t i) -> std::optional<double> {
      if (!(children_[i].node().guidesSet() & bit)) return std::nullopt;
      auto v = children_[i].node().explicitGuide(key, plan.sized(i), inner);
      if (!v) return std::nullopt;
      const bool keyAlongAxis = std::holds_alternative<VerticalAlignment>(key) == (axis_ == Axis::vertical);
      return *v + (keyAlongAxis ? starts[i] : plan.acrossOffsets[i]);
    };
    if (last) {
      for (std::size_t i = children_.size(); i-- > 0;)
        if (auto v = consider(i)) return v;
    } else {
      for (std::size_t i = 0; i < children_.size(); ++i)
        if (auto v = consider(i)) return v;
    }
    return std::nullopt;
  }

  struct Plan {
    std::vector<Size> sizes;
    std::vector<Proposal> offers;  // what each child was offered for its size
    std::vector<double> acrossOffsets;
    // What each child answered to the plan's questions besides its size: its length when offered
    // none and when offered all (for a proposal along the axis), and its alignment guide.
    std::vector<double> least, most, guides;
    double acrossLead = 0;  // the alignment guide's position across the stack
    Size size;
    Sized sized(std::size_t i) const { return {offers[i], sizes[i]}; }
  };

  // Places again the children that are not those of `was`, whose placed children `self` holds,
  // placed with the very plan in the very frame: each goes where the one it replaces went. (Not
  // where a view that follows a matched source moved it to: those are placed in full.) Where
  // nothing placed before holds what a geometry reader built (`built` false), a chunk both hold
  // is passed over whole, its children untouched: a change in one row of a long list costs that
  // row's chunk, not a look at every row.
  void placeChangedAgain(RenderNode& self, const StackNode& was, const Plan& plan, const LayoutScope& inner,
                         bool built) const {
    const std::size_t n = children_.size();
    for (std::size_t i = 0; i < n;) {
      if (children_.sharesChunkAt(was.children_, i)) {
        const std::size_t end = std::min(ViewChunks::chunkEnd(i), n);
        if (!built) {
          i = end;
          continue;
        }
        for (; i < end; ++i) keepPlaced(self, i, self.children[i].frame, plan, inner);
        continue;
      }
      if (&children_[i].node() != &was.children_[i].node()) {
        placeChildAgain(self, i, children_[i], self.children[i].frame, inner, (*slots_)[i], plan.offers[i]);
      } else if (built) {
        keepPlaced(self, i, self.children[i].frame, plan, inner);
      }
      ++i;
    }
  }

  // Child `i`, the very view placed there last time and taken over as placed: what a geometry
  // reader in it builds is built again, and placed anew where it differs from what it built then.
  void keepPlaced(RenderNode& self, std::size_t i, Rect frame, const Plan& plan, const LayoutScope& inner) const {
    if (inner.cache) inner.cache->countTakenOverLookedAt();
    const RenderNode& kept = self.children[i];
    if ((kept.holds & kHoldsBuiltContent) && !builtAsBefore(kept, inner))
      placeChildAgain(self, i, children_[i], frame, inner, (*slots_)[i], plan.offers[i]);
  }

  static bool sameGuide(const GuideKey& a, const GuideKey& b) {
    if (a.index() != b.index()) return false;
    if (auto* h = std::get_if<HorizontalAlignment>(&a)) return h->sameGuide(std::get<HorizontalAlignment>(b));
    return std::get<VerticalAlignment>(a).sameGuide(std::get<VerticalAlignment>(b));
  }

  double guideOf(const View& child, const Sized& s, const LayoutScope& scope) const {
    if (auto* h = std::get_if<HorizontalAlignment>(&alignment_)) return guideValue(child, *h, s, scope);
    return guideValue(child, std::get<VerticalAlignment>(alignment_), s, scope);
  }

  // Plans are shared, not copied: a long stack's plan holds a few numbers per child.
  std::shared_ptr<const Plan> plan(const Proposal& p, const LayoutScope& scope) const {
    if (!scope.cache) return std::make_shared<const Plan>(makePlan(p, scope));
    const MeasureCache::Key key = cacheKey(*this, p, scope);
    if (const std::any* hit = scope.cache->findPlan(key)) return std::any_cast<const std::shared_ptr<const Plan>&>(*hit);
    std::shared_ptr<const Plan> plan = keptPlan(p, scope);
    if (plan) {
      scope.cache->countPlanKept();
    } else {
      plan = std::make_shared<const Plan>(makePlan(p, scope));
    }
    scope.cache->storePlan(key, plan);
    return plan;
  }

  // The stack this one was made from, when it was placed last time where this one is placed now,
  // alike, with the very plan this one keeps: then every child it shares is placed as it was, and
  // the children placed then are taken over whole, to place again only those that changed.
  const StackNode* placedBefore(RenderNode& self, const Proposal& offered, const std::shared_ptr<const Plan>& plan,
                                const LayoutScope& scope) const {
    const RenderNode* before = scope.previous;
    if (!before || !scope.cache || !scope.resolver) return nullptr;
    const Node* was = scope.resolver->predecessor(*this);
    if (!was || before->node != was || typeid(*was) != typeid(*this)) return nullptr;
    const auto& stack = static_cast<const StackNode&>(*was);
    if (stack.children_.size() != children_.size() || before->children.size() != children_.size()) return nullptr;
    if (!(before->frame == self.frame) || before->offered != self.offered || before->hitTestable != self.hitTestable ||
        before->opacity != self.opacity || !(before->env == scope.env || *before->env == *scope.env))
      return nullptr;
    const std::any* hit = scope.cache->findPlan(cacheKey(stack, offered, scope));
    if (!hit || std::any_cast<const std::shared_ptr<const Plan>&>(*hit) != plan) return nullptr;
    self.children = before->children;
    return &stack;
  }

  // The plan the stack this one was made from had for `p`, when every child that changed asks
  // for what the child it replaces asked for: then the plan comes out the same, and a change in
  // one child of a long stack costs that child, not the stack.
  std::shared_ptr<const Plan> keptPlan(const Proposal& p, const LayoutScope& scope) const {
    const Node* was = scope.resolver ? scope.resolver->predecessor(*this) : nullptr;
    if (!was || typeid(*was) != typeid(*this) || !sameAs(*was)) return nullptr;
    const auto& before = static_cast<const StackNode&>(*was);
    if (before.children_.size() != children_.size()) return nullptr;
    const std::any* hit = scope.cache->findPlan(cacheKey(before, p, scope));
    if (!hit) return nullptr;
    std::shared_ptr<const Plan> kept = std::any_cast<const std::shared_ptr<const Plan>&>(*hit);
    const Plan& plan = *kept;
    const LayoutScope inner = scope.inStack(axis_);
    const std::optional<double> offeredAcross = p.across(axis_);
    for (std::size_t i = 0; i < children_.size(); ++i) {
      if (children_.sharesChunkAt(before.children_, i)) {
        i = std::min(ViewChunks::chunkEnd(i), children_.size()) - 1;
        continue;
      }
      const View& child = children_[i];
      if (&child.node() == &before.children_[i].node()) continue;
      if (child.node().priority() != before.children_[i].node().priority()) return nullptr;
      const Size size = measure(child, plan.offers[i], inner);
      if (size != plan.sizes[i]) return nullptr;
      if (!plan.least.empty()) {
        if (child.node().ignoresProposedLength(axis_)) {
          if (along(size, axis_) != plan.least[i] || along(size, axis_) != plan.most[i]) return nullptr;
        } else if (along(measure(child, makeProposal(axis_, 0.0, offeredAcross), inner), axis_) != plan.least[i] ||
                   along(measure(child, makeProposal(axis_, kInfinity, offeredAcross), inner), axis_) !=
                       plan.most[i]) {
          return nullptr;
        }
      }
      if (guideOf(child, plan.sized(i), inner) != plan.guides[i]) return nullptr;
    }
    return kept;
  }
  Plan makePlan(const Proposal& p, const LayoutScope& scope) const {
    const LayoutScope inner = scope.inStack(axis_);
    const std::size_t n = children_.size();
    Plan plan;
    plan.sizes.resize(n);
    plan.offers.resize(n);
    const std::optional<double> offeredAcross = p.across(axis_);
    const double totalSpacing = n > 1 ? spacing_ * static_cast<double>(n - 1) : 0;

    if (!p.along(axis_)) {
      for (std::size_t i = 0; i < n; ++i) {
        plan.offers[i] = makeProposal(axis_, std::nullopt, offeredAcross);
        plan.sizes[i] = measure(children_[i], plan.offers[i], inner);
      }
    } else {
      std::vector<double>& minimum = plan.least;
      minimum.resize(n);
      plan.most.resize(n);
      std::vector<double> flexibility(n);
      for (std::size_t i = 0; i < n; ++i) {
        minimum[i] = along(measure(children_[i], makeProposal(axis_, 0.0, offeredAcross), inner), axis_);
        plan.most[i] = children_[i].node().ignoresProposedLength(axis_)
                           ? minimum[i]
                           : along(measure(children_[i], makeProposal(axis_, kInfinity, offeredAcross), inner), axis_);
        flexibility[i] = plan.most[i] - minimum[i];
      }
      std::vector<std::size_t> order(n);
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double pa = children_[a].node().priority(), pb = children_[b].node().priority();
        if (pa != pb) return pa > pb;
        return flexibility[a] < flexibility[b];
      });
      double remaining = *p.along(axis_) - totalSpacing;
      std::size_t i = 0;
      while (i < n) {
        const double groupPriority = children_[order[i]].node().priority();
        std::size_t end = i;
        while (end < n && children_[order[end]].node().priority() == groupPriority) ++end;
        double reservedForLower = 0;
        for (std::size_t j = end; j < n; ++j) reservedForLower += minimum[order[j]];
        double available = remaining - reservedForLower;
        for (std::size_t j = i; j < end; ++j) {
          const std::size_t child = order[j];
          const double share = std::max(0.0, available / static_cast<double>(end - j));
          plan.offers[child] = makeProposal(axis_, share, offeredAcross);
          plan.sizes[child] = measure(children_[child], plan.offers[child], inner);
          available -= along(plan.sizes[child], axis_);
          remaining -= along(plan.sizes[child], axis_);
        }
        i = end;
      }
    }

    double lead = 0, trail = 0, length = totalSpacing;
    std::vector<double>& guides = plan.guides;
    guides.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      guides[i] = guideOf(children_[i], plan.sized(i), inner);
      lead = std::max(lead, guides[i]);
      length += along(plan.sizes[i], axis_);
    }
    for (std::size_t i = 0; i < n; ++i) {
      plan.acrossOffsets.push_back(lead - guides[i]);
      trail = std::max(trail, across(plan.sizes[i], axis_) - guides[i]);
    }
    plan.acrossLead = lead;
    plan.size = makeSize(axis_, length, n ? lead + trail : 0);
    return plan;
  }

  Axis axis_;
  // Made before the children are moved into their chunks.
  GuideSet guides_ = 0;
  // Held in shared chunks: a copy around one changed child copies one chunk, not a long list.
  ViewChunks children_;
  // Never changed once made: a copy around one changed child shares them.
  std::shared_ptr<const std::vector<std::size_t>> slots_;
  GuideKey alignment_;
  double spacing_;
};

class ZStackNode final : public Node {
 public:
  ZStackNode(Slotted children, Alignment alignment)
      : children_(std::move(children.views)), slots_(std::move(children.slots)), alignment_(std::move(alignment)) {}
  const char* kind() const override { return "zStack"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const ZStackNode&>(other);
    return slots_ == o.slots_ && alignment_ == o.alignment_;
  }
  std::vector<View> children() const override { return children_; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(children_); }
  std::size_t childSlot(std::size_t index) const override { return slots_.at(index); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<ZStackNode>(reslot(std::move(children), slots_), alignment_);
  }

  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override { return plan(p, scope).size; }

  void place(RenderNode& self, const LayoutScope& scope) const override {
    const Proposal offered = scope.offeredFor(self.frame);
    const Plan plan = this->plan(offered, scope);
    const LayoutScope inner = scope.inStack(std::nullopt);
    for (std::size_t i = 0; i < children_.size(); ++i) {
      placeChild(self, children_[i],
                 {self.frame.x + plan.origins[i].x, self.frame.y + plan.origins[i].y, plan.sizes[i].width,
                  plan.sizes[i].height},
                 inner, slots_[i], offered);
    }
  }

 private:
  struct Plan {
    std::vector<Size> sizes;
    std::vector<Point> origins;
    Size size;
  };
  Plan plan(const Proposal& p, const LayoutScope& scope) const {
    return memoisedPlan<Plan>(*this, p, scope, [&] { return makePlan(p, scope); });
  }
  Plan makePlan(const Proposal& p, const LayoutScope& scope) const {
    const LayoutScope inner = scope.inStack(std::nullopt);
    Plan plan;
    double left = 0, right = 0, up = 0, down = 0;
    std::vector<Point> guides;
    for (const auto& child : children_) {
      const Size s = measure(child, p, inner);
      const Point g{guideValue(child, alignment_.horizontal, {p, s}, inner),
                    guideValue(child, alignment_.vertical, {p, s}, inner)};
      left = std::max(left, g.x);
      right = std::max(right, s.width - g.x);
      up = std::max(up, g.y);
      down = std::max(down, s.height - g.y);
      plan.sizes.push_back(s);
      guides.push_back(g);
    }
    for (const auto& g : guides) plan.origins.push_back({left - g.x, up - g.y});
    plan.size = {left + right, up + down};
    return plan;
  }

  std::vector<View> children_;
  std::vector<std::size_t> slots_;
  Alignment alignment_;
};

}  // namespace

View::View() : node_(std::make_shared<EmptyNode>()) {}
bool View::isEmpty() const { return node_->isEmpty(); }

View emptyView() { return View(); }
View spacer(double minLength) { return View(std::make_shared<SpacerNode>(minLength)); }

View hStack(std::vector<View> children, VerticalAlignment alignment, double spacing) {
  return View(std::make_shared<StackNode>(Axis::horizontal, withoutEmpty(std::move(children)), alignment, spacing));
}

View vStack(std::vector<View> children, HorizontalAlignment alignment, double spacing) {
  return View(std::make_shared<StackNode>(Axis::vertical, withoutEmpty(std::move(children)), alignment, spacing));
}

View zStack(std::vector<View> children, Alignment alignment) {
  return View(std::make_shared<ZStackNode>(withoutEmpty(std::move(children)), std::move(alignment)));
}

}  // namespace ui
