// The node of a container laid out by a program's own Layout.

#include <optional>
#include <typeinfo>
#include <utility>

#include "ui/layout.h"
#include "ui/internal/node.h"

namespace ui {

struct SubviewPlacement {
  std::optional<Rect> frame;
  Proposal proposal;
};

Size LayoutSubview::sizeThatFits(const Proposal& proposal) const { return measure(*view_, proposal, *scope_); }
double LayoutSubview::priority() const { return view_->node().priority(); }
bool LayoutSubview::isSpacer() const { return view_->node().isSpacer(); }

void LayoutSubview::place(Point position, const Proposal& proposal, UnitPoint anchor) const {
  if (!placement_) return;  // asked while the layout was only sizing
  const Size s = sizeThatFits(proposal);
  placement_->frame = Rect{position.x - anchor.x * s.width, position.y - anchor.y * s.height, s.width, s.height};
  placement_->proposal = proposal;
}

class CustomLayoutNode final : public Node {
 public:
  CustomLayoutNode(std::shared_ptr<const Layout> layout, std::vector<View> children)
      : layout_(std::move(layout)), children_(std::move(children)) {}

  const char* kind() const override { return "layout"; }
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const CustomLayoutNode&>(other);
    return children_.size() == o.children_.size() && typeid(*layout_) == typeid(*o.layout_) &&
           layout_->sameAs(*o.layout_);
  }
  std::vector<View> children() const override { return children_; }
  std::optional<std::span<const View>> heldChildren() const override { return std::span<const View>(children_); }
  std::shared_ptr<const Node> withChildren(std::vector<View> children) const override {
    return std::make_shared<CustomLayoutNode>(layout_, std::move(children));
  }

  bool holdsRows() const override { return layout_->keepsRows() || layout_->drawnAfresh(); }
  // Below a scroll view its rows are kept as the scroll view keeps its rows; elsewhere, as rows
  // in a clip of their own. Drawn afresh its rows are still rows, so that a row on its way stands
  // where a kept drawing puts it.
  void draw(const RenderNode& self, DrawContext& dc) const override {
    if (layout_->drawnAfresh()) {
      const double rows = std::exchange(dc.keepsRowsUpTo, 0.0);
      drawChildren(self, dc);
      dc.keepsRowsUpTo = rows;
      return;
    }
    if (!layout_->keepsRows() || dc.rowsUpTo > 0) {
      drawChildren(self, dc);
      return;
    }
    drawRowsInClip(self, dc);
  }

  Size sizeThatFits(const Proposal& p, const LayoutScope& scope) const override {
    const LayoutScope inner = scope.inStack(std::nullopt);
    std::vector<LayoutSubview> subviews;
    subviews.reserve(children_.size());
    for (const View& child : children_) subviews.push_back(LayoutSubview(child, inner, nullptr));
    return layout_->sizeThatFits(p, subviews);
  }

  void place(RenderNode& self, const LayoutScope& scope) const override {
    const LayoutScope inner = scope.inStack(std::nullopt);
    std::vector<SubviewPlacement> placements(children_.size());
    std::vector<LayoutSubview> subviews;
    subviews.reserve(children_.size());
    for (std::size_t i = 0; i < children_.size(); ++i) subviews.push_back(LayoutSubview(children_[i], inner, &placements[i]));
    layout_->placeSubviews(self.frame, scope.offeredFor(self.frame), subviews);
    for (std::size_t i = 0; i < children_.size(); ++i) {
      SubviewPlacement& p = placements[i];
      if (!p.frame) {
        const Size s = measure(children_[i], {}, inner);
        p.frame = Rect{self.frame.midX() - s.width / 2, self.frame.midY() - s.height / 2, s.width, s.height};
        p.proposal = {};
      }
      placeChild(self, children_[i], *p.frame, inner, i, p.proposal);
    }
  }

 private:
  std::shared_ptr<const Layout> layout_;
  std::vector<View> children_;
};

View layout(std::shared_ptr<const Layout> layout, std::vector<View> subviews) {
  return View(std::make_shared<CustomLayoutNode>(std::move(layout), std::move(subviews)));
}

}  // namespace ui
