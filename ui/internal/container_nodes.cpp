// Containers that choose, arrange or build their content from the space they get.

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/internal/children_shift.h"
#include "ui/internal/layout_reuse.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

class FitsOrFallbackNode final : public Node {
 public:
  explicit FitsOrFallbackNode(std::vector<View> candidates) : candidates_(std::move(candidates)) {}
  const char* kind() const override { return "fitsOrFallback"; }
  bool sameAs(const Node&) const override { return true; }
  std::vector<View> children() const override { return candidates_; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(candidates_); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<FitsOrFallbackNode>(std::move(children));
  }

  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    if (candidates_.empty()) return {};
    return measure(candidates_[choose(p, scope)], p, scope);
  }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    if (candidates_.empty()) return;
    const Proposal offered = scope.offeredFor(self.frame);
    const std::size_t i = choose(offered, scope);
    self.data = i;
    placeChild(self, candidates_[i], self.frame, scope, i, offered);
  }
  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    if (self.data.has_value()) out["chosen"] = std::any_cast<std::size_t>(self.data);
  }

 private:
  std::size_t choose(const Proposal& p, const LayoutScope& scope) const {
    for (std::size_t i = 0; i + 1 < candidates_.size(); ++i) {
      if (!p.width) return i;
      const Size ideal = measure(candidates_[i], {std::nullopt, p.height}, scope);
      if (ideal.width <= *p.width + 0.001) return i;
    }
    return candidates_.size() - 1;
  }
  std::vector<View> candidates_;
};

class GridNode final : public Node {
 public:
  GridNode(std::vector<View> cells, double hSpacing, double vSpacing, Alignment alignment, int columns)
      : cells_(std::move(cells)), hSpacing_(hSpacing), vSpacing_(vSpacing), alignment_(std::move(alignment)),
        columns_(std::max(1, columns)) {}
  const char* kind() const override { return "grid"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const GridNode&>(other);
    return hSpacing_ == o.hSpacing_ && vSpacing_ == o.vSpacing_ && alignment_ == o.alignment_ && columns_ == o.columns_;
  }
  std::vector<View> children() const override { return cells_; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(cells_); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<GridNode>(std::move(children), hSpacing_, vSpacing_, alignment_, columns_);
  }

  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override { return plan(p, scope).size; }

  void place(RenderNode& self, const LayoutScope& scope) const override {
    const Plan plan = this->plan(scope.offeredFor(self.frame), scope);
    const LayoutScope inner = scope.inStack(std::nullopt);
    double y = self.frame.y;
    for (std::size_t row = 0; row < plan.rowHeights.size(); ++row) {
      for (std::size_t col = 0; col < static_cast<std::size_t>(columns_); ++col) {
        const std::size_t i = row * static_cast<std::size_t>(columns_) + col;
        if (i >= cells_.size()) break;
        const Rect cell{self.frame.x + static_cast<double>(col) * (plan.columnWidth + hSpacing_), y,
                        plan.columnWidth, plan.rowHeights[row]};
        const Point o = alignedOrigin(cells_[i], {plan.offers[i], plan.sizes[i]}, cell, alignment_, inner);
        placeChild(self, cells_[i], {o.x, o.y, plan.sizes[i].width, plan.sizes[i].height}, inner, kNextSlot,
                   plan.offers[i]);
      }
      y += plan.rowHeights[row] + vSpacing_;
    }
  }

 private:
  struct Plan {
    double columnWidth = 0;
    std::vector<Size> sizes;
    std::vector<Proposal> offers;  // what each cell is laid out for: its column, or its narrowed size
    std::vector<double> rowHeights;
    Size size;
  };
  Plan plan(const Proposal& p, const LayoutScope& scope) const {
    return memoisedPlan<Plan>(*this, p, scope, [&] { return makePlan(p, scope); });
  }
  Plan makePlan(const Proposal& p, const LayoutScope& scope) const {
    const LayoutScope inner = scope.inStack(std::nullopt);
    const double cols = static_cast<double>(columns_);
    Plan plan;
    double width = 0;
    if (p.width && std::isfinite(*p.width)) {
      width = *p.width;
    } else {
      double widest = 0;
      for (const auto& c : cells_) widest = std::max(widest, measure(c, {}, inner).width);
      width = widest * cols + hSpacing_ * (cols - 1);
    }
    plan.columnWidth = std::max(0.0, (width - hSpacing_ * (cols - 1)) / cols);
    double height = 0;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      const Proposal offer{plan.columnWidth, std::nullopt};
      const Size s = measure(cells_[i], offer, inner);
      plan.sizes.push_back({std::min(s.width, plan.columnWidth), s.height});
      plan.offers.push_back(s.width <= plan.columnWidth ? offer : Proposal::of(plan.sizes.back()));
      const std::size_t row = i / static_cast<std::size_t>(columns_);
      if (row >= plan.rowHeights.size()) plan.rowHeights.push_back(0);
      plan.rowHeights[row] = std::max(plan.rowHeights[row], s.height);
    }
    for (double h : plan.rowHeights) height += h;
    if (!plan.rowHeights.empty()) height += vSpacing_ * static_cast<double>(plan.rowHeights.size() - 1);
    plan.size = {width, height};
    return plan;
  }

  std::vector<View> cells_;
  double hSpacing_, vSpacing_;
  Alignment alignment_;
  int columns_;
};

class GeometryReaderNode final : public Node {
 public:
  explicit GeometryReaderNode(std::function<View(Size)> content) : content_(std::move(content)) {}
  const char* kind() const override { return "geometryReader"; }
  // Its size is what it is offered whatever it builds; what it builds is compared apart.
  bool sameAs(const Node&) const override { return true; }
  const std::function<View(Size)>* contentBuilder() const override { return &content_; }
  Size sizeThatFits(const Proposal& p, const LayoutScope&) const override {
    return p.replacingUnspecified({10, 10});
  }
  void place(RenderNode& self, const LayoutScope& scope) const override {
    const LayoutScope inner = scope.inStack(std::nullopt);
    // What it builds is placed as its only child, so it is resolved under that child's identity.
    View built = scope.resolver ? scope.resolver->build(content_, self.frame.size(), self.id, *scope.env)
                                : content_(self.frame.size());
    // Content equal to what the reader placed there before at this size is that content, so
    // what was placed of it is taken over rather than placed again.
    const RenderNode* before = scope.previous;
    if (before && before->built.size() == 1 && before->frame.size() == self.frame.size() &&
        sameViews(built, before->built.front()))
      built = before->built.front();
    const View& content = self.built.emplace_back(std::move(built));
    const Proposal offer = Proposal::of(self.frame.size());
    const Size s = measure(content, offer, inner);
    placeChild(self, content, {self.frame.x, self.frame.y, s.width, s.height}, inner, kNextSlot, offer);
  }

 private:
  std::function<View(Size)> content_;
};

class ScrollNode final : public Node {
 public:
  ScrollNode(View content, double offset, std::function<void(const ScrollMetrics&)> onMetrics,
             Axis axis = Axis::vertical)
      : content_(std::move(content)), offset_(offset), onMetrics_(std::move(onMetrics)), axis_(axis) {}
  const char* kind() const override { return "scroll"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const ScrollNode&>(other);
    return offset_ == o.offset_ && axis_ == o.axis_ && !onMetrics_ && !o.onMetrics_;
  }
  std::vector<View> children() const override { return {content_}; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(&content_, 1); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<ScrollNode>(std::move(children.at(0)), offset_, onMetrics_, axis_);
  }

  // Each length is the proposal's where it gives one, or else the content's own: across the axis
  // as the content would be unconstrained, along it as the content is at that length across.
  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    const LayoutScope inner = scope.inStack(std::nullopt);
    const bool horizontal = axis_ == Axis::horizontal;
    const std::optional<double> across = horizontal ? p.height : p.width;
    const std::optional<double> along = horizontal ? p.width : p.height;
    const double acrossLength = across ? *across : lengthAcross(measure(content_, {}, inner));
    const double alongLength = along ? *along : lengthAlong(measure(content_, offerAcross(acrossLength), inner));
    return horizontal ? Size{alongLength, acrossLength} : Size{acrossLength, alongLength};
  }

  void place(RenderNode& self, const LayoutScope& scope) const override {
    const LayoutScope inner = scope.inStack(std::nullopt);
    const bool horizontal = axis_ == Axis::horizontal;
    const Proposal offer = offerAcross(lengthAcross(self.frame.size()));
    const Size s = measure(content_, offer, inner);
    ScrollMetrics m;
    m.viewportHeight = self.frame.height;
    m.viewportWidth = self.frame.width;
    m.contentHeight = s.height;
    m.contentWidth = s.width;
    m.offset = std::clamp(offset_, 0.0, std::max(0.0, lengthAlong(s) - lengthAlong(self.frame.size())));
    self.data = m;
    self.anim.values = {m.offset};
    // Content that is shorter across the axis than the viewport sits in its middle.
    const Rect placed = horizontal ? Rect{self.frame.x, self.frame.midY() - s.height / 2, s.width, s.height}
                                   : Rect{self.frame.midX() - s.width / 2, self.frame.y, s.width, s.height};
    placeChild(self, content_, placed, inner, kNextSlot, offer);
  }

  // The content is placed as if not scrolled and moved by the offset as it is drawn and hit,
  // so a step of scrolling places nothing in it again. The offset is an animatable value: a
  // position set with an animation glides there.

  void deliverLayoutResults(const RenderNode& self) const override {
    if (onMetrics_) onMetrics_(std::any_cast<const ScrollMetrics&>(self.data));
  }
  bool reportsLayoutResults() const override { return static_cast<bool>(onMetrics_); }

  void draw(const RenderNode& self, DrawContext& dc) const override {
    graphics::CairoSave save(dc.cr);
    cairo_new_path(dc.cr);
    cairo_rectangle(dc.cr, self.frame.x, self.frame.y, self.frame.width, self.frame.height);
    cairo_clip(dc.cr);
    const Point shift = childrenShift(self);
    cairo_translate(dc.cr, shift.x, shift.y);
    // A step of scrolling moves the rows by whole device pixels, mostly, and an update changes a
    // few of them: the rest are painted from what was drawn for them before.
    drawRowsInClip(self, dc);
  }

  bool excludesPoint(const RenderNode& self, Point p) const override { return !self.frame.contains(p); }
  std::optional<Rect> childrenClip(const RenderNode& self) const override { return self.frame; }
  Point childrenShift(const RenderNode& self) const override {
    const double offset = self.anim.values.empty() ? 0 : self.anim.values.front();
    return axis_ == Axis::horizontal ? Point{-offset, 0} : Point{0, -offset};
  }
  bool toLocal(const RenderNode& self, Point& p) const override {
    return intoShiftedChildren(childrenShift(self), p);
  }
  bool toParent(const RenderNode& self, Rect& r) const override {
    return outOfShiftedChildren(childrenShift(self), r);
  }

  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    const auto& m = std::any_cast<const ScrollMetrics&>(self.data);
    out["offset"] = m.offset;
    if (axis_ == Axis::horizontal) out["contentWidth"] = m.contentWidth;
    else out["contentHeight"] = m.contentHeight;
  }

 private:
  double lengthAlong(Size s) const { return axis_ == Axis::horizontal ? s.width : s.height; }
  double lengthAcross(Size s) const { return axis_ == Axis::horizontal ? s.height : s.width; }
  // The content is offered the viewport's length across the axis and all it wants along it.
  Proposal offerAcross(double length) const {
    return axis_ == Axis::horizontal ? Proposal{std::nullopt, length} : Proposal{length, std::nullopt};
  }

  View content_;
  double offset_;
  std::function<void(const ScrollMetrics&)> onMetrics_;
  Axis axis_;
};

}  // namespace

View fitsOrFallback(std::vector<View> candidates) {
  return View(std::make_shared<FitsOrFallbackNode>(std::move(candidates)));
}

View flexibleGrid(std::vector<View> cells, double horizontalSpacing, double verticalSpacing, Alignment cellAlignment,
                  int columns) {
  return View(std::make_shared<GridNode>(std::move(cells), horizontalSpacing, verticalSpacing,
                                         std::move(cellAlignment), columns));
}

View geometryReader(std::function<View(Size)> content) {
  return View(std::make_shared<GeometryReaderNode>(std::move(content)));
}

View scrollView(View content, double offset, std::function<void(const ScrollMetrics&)> onMetrics) {
  return View(std::make_shared<ScrollNode>(std::move(content), offset, std::move(onMetrics)));
}

View scrollView(View content, Axis axis, double offset, std::function<void(const ScrollMetrics&)> onMetrics) {
  return View(std::make_shared<ScrollNode>(std::move(content), offset, std::move(onMetrics), axis));
}

}  // namespace ui
