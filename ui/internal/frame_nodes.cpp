// Modifiers that change how a single view is sized or placed.

#include <algorithm>
#include <cmath>

#include "ui/internal/children_shift.h"
#include "ui/internal/draw/draw_memory.h"
#include "ui/internal/draw/extents.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

std::optional<double> shrink(std::optional<double> offered, double by) {
  if (!offered) return std::nullopt;
  return std::max(0.0, *offered - by);
}

// A child placed inside the view's frame by an alignment.
class AligningNode : public Node {
 public:
  AligningNode(View child, Alignment alignment) : child_(std::move(child)), alignment_(std::move(alignment)) {}

  virtual Proposal childProposal(const Proposal& p) const = 0;
  std::vector<View> children() const override { return {child_}; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(&child_, 1); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    auto node = copy();
    node->child_ = std::move(children.at(0));
    return node;
  }
  // Its one child replaced, without the list of children withChildren takes.
  std::shared_ptr<const Node> withChildrenReplaced(ReplacedChildren replaced) const override {
    if (replaced.size() != 1 || replaced.front().first != 0) return Node::withChildrenReplaced(std::move(replaced));
    auto node = copy();
    node->child_ = std::move(replaced.front().second);
    return node;
  }

  void place(RenderNode& self, const LayoutScope& scope) const override {
    const Proposal offer = childProposal(scope.offeredFor(self.frame));
    const Rect r = childRect(self.frame, offer, scope);
    placeChild(self, child_, r, scope, kNextSlot, offer);
  }

  std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const override {
    const Proposal offer = childProposal(sized.proposal);
    const Rect r = childRect({0, 0, sized.size.width, sized.size.height}, offer, scope);
    auto v = child_.node().explicitGuide(key, {offer, r.size()}, scope);
    if (!v) return std::nullopt;
    return *v + (std::holds_alternative<HorizontalAlignment>(key) ? r.x : r.y);
  }
  GuideSet guidesSet() const override { return child_.node().guidesSet(); }

 protected:
  const View& child() const { return child_; }
  const Alignment& alignment() const { return alignment_; }
  virtual std::shared_ptr<AligningNode> copy() const = 0;

 private:
  // Where the child, offered `offer`, sits in the frame.
  Rect childRect(const Rect& frame, const Proposal& offer, const LayoutScope& scope) const {
    const Size s = measure(child_, offer, scope);
    const Point o = alignedOrigin(child_, {offer, s}, frame, alignment_, scope);
    return {o.x, o.y, s.width, s.height};
  }

  View child_;
  Alignment alignment_;
};

class FixedFrameNode final : public AligningNode {
 public:
  FixedFrameNode(View child, std::optional<double> w, std::optional<double> h, Alignment a)
      : AligningNode(std::move(child), std::move(a)), width_(w), height_(h) {}
  const char* kind() const override { return "frame"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const FixedFrameNode&>(other);
    return width_ == o.width_ && height_ == o.height_ && alignment() == o.alignment();
  }
  Proposal childProposal(const Proposal& p) const override {
    return {width_ ? width_ : p.width, height_ ? height_ : p.height};
  }
  std::shared_ptr<AligningNode> copy() const override { return std::make_shared<FixedFrameNode>(*this); }
  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    if (width_ && height_) return {*width_, *height_};
    const Size s = measure(child(), childProposal(p), scope);
    return {width_.value_or(s.width), height_.value_or(s.height)};
  }
  // A set length replaces the one proposed, for the child too.
  bool ignoresProposedLength(Axis axis) const override {
    return (axis == Axis::horizontal ? width_ : height_).has_value() || child().node().ignoresProposedLength(axis);
  }

 private:
  std::optional<double> width_, height_;
};

class FlexibleFrameNode final : public AligningNode {
 public:
  FlexibleFrameNode(View child, FlexibleFrame f) : AligningNode(std::move(child), f.alignment), f_(std::move(f)) {}
  const char* kind() const override { return "frame"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const FlexibleFrameNode&>(other);
    return f_ == o.f_;
  }
  std::shared_ptr<AligningNode> copy() const override { return std::make_shared<FlexibleFrameNode>(*this); }

  Proposal childProposal(const Proposal& p) const override {
    return {clampOffer(p.width, f_.idealWidth, f_.minWidth, f_.maxWidth),
            clampOffer(p.height, f_.idealHeight, f_.minHeight, f_.maxHeight)};
  }

  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    const Proposal offer = childProposal(p);
    const Size s = measure(child(), offer, scope);
    return {resolve(s.width, offer.width, f_.minWidth, f_.maxWidth),
            resolve(s.height, offer.height, f_.minHeight, f_.maxHeight)};
  }

 private:
  static std::optional<double> clampOffer(std::optional<double> offered, std::optional<double> ideal,
                                          std::optional<double> lo, std::optional<double> hi) {
    std::optional<double> v = offered ? offered : ideal;
    if (!v) return std::nullopt;
    if (hi) v = std::min(*v, *hi);
    if (lo) v = std::max(*v, *lo);
    return v;
  }
  // With a minimum the frame is at least that and hugs a smaller child up to the offer; with a
  // maximum it takes the offer up to that, but never less than the child.
  static double resolve(double child, std::optional<double> offer, std::optional<double> lo,
                        std::optional<double> hi) {
    double r = child;
    if (lo) r = std::max(*lo, offer ? std::min(r, *offer) : r);
    if (hi) r = std::min(*hi, offer ? std::max(r, *offer) : r);
    return r;
  }

  FlexibleFrame f_;
};

class PaddingNode final : public Node {
 public:
  PaddingNode(View child, EdgeInsets insets) : child_(std::move(child)), insets_(insets) {}
  const char* kind() const override { return "padding"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const PaddingNode&>(other);
    return insets_ == o.insets_;
  }
  std::vector<View> children() const override { return {child_}; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(&child_, 1); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<PaddingNode>(std::move(children.at(0)), insets_);
  }
  std::shared_ptr<const Node> withChildrenReplaced(ReplacedChildren replaced) const override {
    if (replaced.size() != 1 || replaced.front().first != 0) return Node::withChildrenReplaced(std::move(replaced));
    return std::make_shared<PaddingNode>(std::move(replaced.front().second), insets_);
  }
  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    const Size s = measure(child_, inner(p), scope);
    return {s.width + insets_.leading + insets_.trailing, s.height + insets_.top + insets_.bottom};
  }
  bool ignoresProposedLength(Axis axis) const override { return child_.node().ignoresProposedLength(axis); }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    placeChild(self, child_, innerRect(self.frame), scope, kNextSlot, inner(scope.offeredFor(self.frame)));
  }
  std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const override {
    const Rect r = innerRect({0, 0, sized.size.width, sized.size.height});
    auto v = child_.node().explicitGuide(key, {inner(sized.proposal), r.size()}, scope);
    if (!v) return std::nullopt;
    return *v + (std::holds_alternative<HorizontalAlignment>(key) ? r.x : r.y);
  }
  GuideSet guidesSet() const override { return child_.node().guidesSet(); }
  double priority() const override { return child_.node().priority(); }
  void describe(const RenderNode&, base::OrderedJson& out) const override {
    out["insets"] = {insets_.top, insets_.leading, insets_.bottom, insets_.trailing};
  }

 private:
  Proposal inner(const Proposal& p) const {
    return {shrink(p.width, insets_.leading + insets_.trailing), shrink(p.height, insets_.top + insets_.bottom)};
  }
  Rect innerRect(const Rect& f) const {
    return {f.x + insets_.leading, f.y + insets_.top,
            std::max(0.0, f.width - insets_.leading - insets_.trailing),
            std::max(0.0, f.height - insets_.top - insets_.bottom)};
  }
  View child_;
  EdgeInsets insets_;
};

class OffsetNode final : public CopyableWrapper<OffsetNode> {
 public:
  OffsetNode(View child, double x, double y) : CopyableWrapper(std::move(child)), x_(x), y_(y) {}
  const char* kind() const override { return "offset"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const OffsetNode&>(other);
    return x_ == o.x_ && y_ == o.y_;
  }
  // The child is placed where it would be without the offset and moved by it as it is drawn,
  // hit and told: a step of a swipe gives this view new values and shares the child's placed
  // subtree, and what drawing kept for it, with the frame before. The offset is animatable, so
  // an offset changed with an animation glides there.
  void place(RenderNode& self, const LayoutScope& scope) const override {
    self.anim.values = {x_, y_};
    placeChild(self, child(), self.frame, scope, kNextSlot, scope.offeredFor(self.frame));
  }
  Point childrenShift(const RenderNode& self) const override {
    const auto& v = self.anim.values;
    return v.size() == 2 ? Point{v[0], v[1]} : Point{x_, y_};
  }
  bool toLocal(const RenderNode& self, Point& p) const override {
    return intoShiftedChildren(childrenShift(self), p);
  }
  bool toParent(const RenderNode& self, Rect& r) const override {
    return outOfShiftedChildren(childrenShift(self), r);
  }
  // A single child seen moving by whole device pixels over the very same placed subtree (a card
  // being swiped) is painted from a layer, so each step of the move costs one paint of its pixels.
  void draw(const RenderNode& self, DrawContext& dc) const override {
    const Point shift = childrenShift(self);
    graphics::CairoSave save(dc.cr);
    cairo_translate(dc.cr, shift.x, shift.y);
    if (self.children.size() != 1) {
      drawChildren(self, dc);
      return;
    }
    const RenderNode& child = self.children.front();
    const PlacedExtent& extent = extentsOf(self.children, dc.stats).each.front();
    if (!extent.drawnKnown) {
      drawChildren(self, dc);
      return;
    }
    if (dc.leavesUnseen && !overlaps(extent.drawn, seenThroughClip(dc.cr))) return;
    drawKept(child, dc, KeepRole::movedContent, &extent.drawn, [&](DrawContext& at) { drawNode(child, at); });
  }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["offset"] = {x_, y_}; }

 private:
  double x_, y_;
};

class PositionNode final : public Node {
 public:
  PositionNode(View child, double x, double y) : child_(std::move(child)), x_(x), y_(y) {}
  const char* kind() const override { return "position"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const PositionNode&>(other);
    return x_ == o.x_ && y_ == o.y_;
  }
  std::vector<View> children() const override { return {child_}; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(&child_, 1); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<PositionNode>(std::move(children.at(0)), x_, y_);
  }
  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    if (p.width && p.height) return {*p.width, *p.height};
    return p.replacingUnspecified(measure(child_, p, scope));
  }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    const Proposal offer = Proposal::of(self.frame.size());
    const Size s = measure(child_, offer, scope);
    placeChild(self, child_,
               {self.frame.x + x_ - s.width / 2, self.frame.y + y_ - s.height / 2, s.width, s.height}, scope,
               kNextSlot, offer);
  }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["position"] = {x_, y_}; }

 private:
  View child_;
  double x_, y_;
};

// Overlay and background: the primary view decides the size; the secondary is offered it.
class LayeredNode final : public Node {
 public:
  LayeredNode(View primary, View secondary, Alignment alignment, bool secondaryOnTop)
      : views_{secondaryOnTop ? std::move(primary) : std::move(secondary),
               secondaryOnTop ? std::move(secondary) : std::move(primary)},
        alignment_(std::move(alignment)),
        onTop_(secondaryOnTop) {}
  const char* kind() const override { return onTop_ ? "overlay" : "background"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const LayeredNode&>(other);
    return alignment_ == o.alignment_ && onTop_ == o.onTop_;
  }
  // In the order they are placed, which is the order that identifies them; kept in that order,
  // so they are read where they are held at every rebuild.
  std::vector<View> children() const override { return {views_[0], views_[1]}; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(views_); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<LayeredNode>(*this, std::move(children.at(0)), std::move(children.at(1)));
  }
  std::shared_ptr<const Node> withChildrenReplaced(ReplacedChildren replaced) const override {
    View first = views_[0], second = views_[1];
    for (auto& [index, child] : replaced) (index == 0 ? first : second) = std::move(child);
    return std::make_shared<LayeredNode>(*this, std::move(first), std::move(second));
  }
  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    return measure(primary(), p, scope);
  }
  bool ignoresProposedLength(Axis axis) const override { return primary().node().ignoresProposedLength(axis); }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    const LayoutScope inner = scope.inStack(std::nullopt);
    const Proposal offer = Proposal::of(self.frame.size());
    const Size s = measure(secondary(), offer, inner);
    const Point o = alignedOrigin(secondary(), {offer, s}, self.frame, alignment_, inner);
    const Rect secondaryRect{o.x, o.y, s.width, s.height};
    if (!onTop_) placeChild(self, secondary(), secondaryRect, inner, kNextSlot, offer);
    placeChild(self, primary(), self.frame, scope, kNextSlot, scope.offeredFor(self.frame));
    if (onTop_) placeChild(self, secondary(), secondaryRect, inner, kNextSlot, offer);
  }
  std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const override {
    return primary().node().explicitGuide(key, sized, scope);
  }
  GuideSet guidesSet() const override { return primary().node().guidesSet(); }
  double priority() const override { return primary().node().priority(); }
  bool isSpacer() const override { return primary().node().isSpacer(); }

  // A copy of `from` holding `first` and `second`, in the order they are placed.
  LayeredNode(const LayeredNode& from, View first, View second)
      : views_{std::move(first), std::move(second)}, alignment_(from.alignment_), onTop_(from.onTop_) {}

 private:
  const View& primary() const { return views_[onTop_ ? 0 : 1]; }
  const View& secondary() const { return views_[onTop_ ? 1 : 0]; }
  View views_[2];
  Alignment alignment_;
  bool onTop_;
};

class PriorityNode final : public CopyableWrapper<PriorityNode> {
 public:
  PriorityNode(View child, double priority) : CopyableWrapper(std::move(child)), priority_(priority) {}
  const char* kind() const override { return "layoutPriority"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const PriorityNode&>(other);
    return priority_ == o.priority_;
  }
  double priority() const override { return priority_; }
  void describe(const RenderNode&, base::OrderedJson& out) const override { out["priority"] = priority_; }

 private:
  double priority_;
};

class FixedSizeNode final : public CopyableWrapper<FixedSizeNode> {
 public:
  FixedSizeNode(View child, bool horizontal, bool vertical)
      : CopyableWrapper(std::move(child)), horizontal_(horizontal), vertical_(vertical) {}
  const char* kind() const override { return "fixedSize"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const FixedSizeNode&>(other);
    return horizontal_ == o.horizontal_ && vertical_ == o.vertical_;
  }
  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    return measure(child(), ideal(p), scope);
  }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    const Proposal offer = ideal(scope.offeredFor(self.frame));
    const Size s = measure(child(), offer, scope);
    placeChild(self, child(),
               {self.frame.midX() - s.width / 2, self.frame.midY() - s.height / 2, s.width, s.height}, scope,
               kNextSlot, offer);
  }
  std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const override {
    return WrapperNode::explicitGuide(key, {ideal(sized.proposal), sized.size}, scope);
  }

 private:
  Proposal ideal(const Proposal& p) const {
    return {horizontal_ ? std::nullopt : p.width, vertical_ ? std::nullopt : p.height};
  }
  bool horizontal_, vertical_;
};

class IdealSizeNode final : public CopyableWrapper<IdealSizeNode> {
 public:
  IdealSizeNode(View child, std::optional<double> width, std::optional<double> height)
      : CopyableWrapper(std::move(child)), width_(width), height_(height) {}
  const char* kind() const override { return "idealSize"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const IdealSizeNode&>(other);
    return width_ == o.width_ && height_ == o.height_;
  }
  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    const Size s = measure(child(), p, scope);
    return {p.width ? s.width : width_.value_or(s.width), p.height ? s.height : height_.value_or(s.height)};
  }

 private:
  std::optional<double> width_, height_;
};

class AlignmentGuideNode final : public CopyableWrapper<AlignmentGuideNode> {
 public:
  AlignmentGuideNode(View child, GuideKey key, std::function<double(Size)> value)
      : CopyableWrapper(std::move(child)), key_(std::move(key)), value_(std::move(value)) {}
  const char* kind() const override { return "alignmentGuide"; }
  std::optional<double> explicitGuide(const GuideKey& key, const Sized& sized, const LayoutScope& scope) const override {
    if (key.index() == key_.index()) {
      const bool same = std::holds_alternative<HorizontalAlignment>(key)
                            ? std::get<HorizontalAlignment>(key).sameGuide(std::get<HorizontalAlignment>(key_))
                            : std::get<VerticalAlignment>(key).sameGuide(std::get<VerticalAlignment>(key_));
      if (same) return value_(sized.size);
    }
    return WrapperNode::explicitGuide(key, sized, scope);
  }
  GuideSet guidesSet() const override { return WrapperNode::guidesSet() | guideBit(key_); }

 private:
  GuideKey key_;
  std::function<double(Size)> value_;
};

}  // namespace

View View::padding(EdgeInsets insets) const { return View(std::make_shared<PaddingNode>(*this, insets)); }

View View::frame(std::optional<double> width, std::optional<double> height, Alignment alignment) const {
  return View(std::make_shared<FixedFrameNode>(*this, width, height, std::move(alignment)));
}

View View::frame(const FlexibleFrame& f) const { return View(std::make_shared<FlexibleFrameNode>(*this, f)); }

View View::idealSize(std::optional<double> width, std::optional<double> height) const {
  return View(std::make_shared<IdealSizeNode>(*this, width, height));
}

View View::offset(double x, double y) const { return View(std::make_shared<OffsetNode>(*this, x, y)); }

View View::position(double x, double y) const { return View(std::make_shared<PositionNode>(*this, x, y)); }

View View::overlay(View content, Alignment alignment) const {
  return View(std::make_shared<LayeredNode>(*this, std::move(content), std::move(alignment), true));
}

View View::background(View content, Alignment alignment) const {
  return View(std::make_shared<LayeredNode>(*this, std::move(content), std::move(alignment), false));
}

View View::layoutPriority(double priority) const { return View(std::make_shared<PriorityNode>(*this, priority)); }

View View::fixedSize(bool horizontal, bool vertical) const {
  return View(std::make_shared<FixedSizeNode>(*this, horizontal, vertical));
}

View View::alignmentGuide(HorizontalAlignment guide, std::function<double(Size)> value) const {
  return View(std::make_shared<AlignmentGuideNode>(*this, std::move(guide), std::move(value)));
}

View View::alignmentGuide(VerticalAlignment guide, std::function<double(Size)> value) const {
  return View(std::make_shared<AlignmentGuideNode>(*this, std::move(guide), std::move(value)));
}

}  // namespace ui
