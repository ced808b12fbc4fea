#include "ui/gallery/reorderable_list.h"

#include <algorithm>
#include <cmath>

#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace ui::gallery {

std::size_t ReorderLayout::landingSlot(std::size_t from, double offset, double pitch, std::size_t count) {
  if (count == 0 || pitch <= 0) return 0;
  const double at = std::round(static_cast<double>(from) + offset / pitch);
  return static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(count - 1)));
}

Size ReorderLayout::sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews) const {
  double width = 0;
  if (proposal.width && std::isfinite(*proposal.width)) {
    width = *proposal.width;
  } else {
    for (const auto& s : subviews) width = std::max(width, s.sizeThatFits({std::nullopt, rowHeight_}).width);
  }
  const double n = static_cast<double>(subviews.size());
  return {width, subviews.empty() ? 0 : n * rowHeight_ + (n - 1) * spacing_};
}

void ReorderLayout::placeSubviews(const Rect& bounds, const Proposal&, std::span<const LayoutSubview> subviews) const {
  const double pitch = rowHeight_ + spacing_;
  const std::size_t count = subviews.size();
  const std::size_t to = drag_ ? landingSlot(drag_->from, drag_->offset, pitch, count) : 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t slot = i < slots_.size() ? slots_[i] : i;
    double y = static_cast<double>(slot) * pitch;
    if (drag_) {
      if (slot == drag_->from) y += drag_->offset;
      else if (drag_->from < slot && slot <= to) y -= pitch;
      else if (to <= slot && slot < drag_->from) y += pitch;
    }
    subviews[i].place({bounds.x, bounds.y + y}, {bounds.width, rowHeight_});
  }
}

bool ReorderLayout::sameAs(const Layout& other) const {
  const auto& o = static_cast<const ReorderLayout&>(other);
  return rowHeight_ == o.rowHeight_ && spacing_ == o.spacing_ && slots_ == o.slots_ && drag_ == o.drag_;
}

namespace {

View rowView(const ListItem& item, bool lifted) {
  const Color ink = Color::dynamic(Color::hex(0x1c1c1e), Color::hex(0xf2f2f7));
  View card = fill(Shape::roundedRectangle(8, CornerStyle::continuous),
                   Color::dynamic(Color::hex(0xffffff), Color::hex(0x3a3a3c)));
  View content = hStack({fill(Shape::circle(), item.color).frame(12, 12),
                         text(item.title).font(Font::system(13, FontWeight::medium)).foregroundColor(ink), spacer(),
                         vStack({fillRect(ink.opacity(0.35)).frame(14, 1.5), fillRect(ink.opacity(0.35)).frame(14, 1.5),
                                 fillRect(ink.opacity(0.35)).frame(14, 1.5)},
                                HorizontalAlignment::center(), 3)},
                        VerticalAlignment::center(), 10)
                     .padding(EdgeInsets{0, 12, 0, 12})
                     .frame(FlexibleFrame{.minWidth = {}, .idealWidth = {}, .maxWidth = kInfinity, .minHeight = {},
                                          .idealHeight = {}, .maxHeight = kInfinity});
  // Lifted or not, the row has the same views, so it changes in place.
  return content.background(card.shadow(Color::hex(0x000000).opacity(lifted ? 0.25 : 0.06), lifted ? 8 : 1, 0,
                                        lifted ? 3 : 0.5))
      .scaleEffect(lifted ? 1.02 : 1);
}

}  // namespace

View reorderableList(std::vector<ListItem> items, std::function<void(const std::vector<std::string>&)> onReorder,
                     double rowHeight, double spacing) {
  return component("ReorderableList", [items = std::move(items), onReorder = std::move(onReorder), rowHeight,
                                       spacing](Component& c) {
    std::vector<std::string> initial;
    for (const auto& item : items) initial.push_back(item.id);
    State<std::vector<std::string>> order = c.state("order", initial);
    State<std::optional<ReorderLayout::Drag>> drag = c.state("drag", std::optional<ReorderLayout::Drag>());
    const double pitch = rowHeight + spacing;

    std::vector<ListItem> ordered;
    for (const auto& id : *order)
      for (const auto& item : items)
        if (item.id == id) ordered.push_back(item);
    // The dragged row is drawn last, over the others; each subview keeps its slot.
    std::vector<std::size_t> drawOrder;
    for (std::size_t i = 0; i < ordered.size(); ++i)
      if (!*drag || (*drag)->from != i) drawOrder.push_back(i);
    if (*drag && (*drag)->from < ordered.size()) drawOrder.push_back((*drag)->from);
    std::vector<ListItem> drawn;
    for (std::size_t i : drawOrder) drawn.push_back(ordered[i]);

    std::vector<View> rows = forEach(drawn, [](const ListItem& item) { return item.id; }, [&](const ListItem& item) {
      const std::size_t slot = static_cast<std::size_t>(
          std::find(order->begin(), order->end(), item.id) - order->begin());
      const bool lifted = *drag && (*drag)->from == slot;
      // Measured in the list's space, so the row moving under the pointer does not disturb it.
      return rowView(item, lifted).gesture(
          {.minimumDistance = 4,
           .onChanged = [drag, slot](const DragValue& v) { drag.set(ReorderLayout::Drag{slot, v.translation().height}); },
           .onEnded =
               [drag, order, slot, pitch, onReorder](const DragValue& v) {
                 std::vector<std::string> next = *order;
                 const std::size_t to = ReorderLayout::landingSlot(slot, v.translation().height, pitch, next.size());
                 const std::string moved = next[slot];
                 next.erase(next.begin() + static_cast<std::ptrdiff_t>(slot));
                 next.insert(next.begin() + static_cast<std::ptrdiff_t>(to), moved);
                 drag.set(std::nullopt);
                 order.set(next, Animation::spring(0.3, 0.85));
                 if (onReorder) onReorder(next);
               },
           .coordinateSpace = CoordinateSpace::named("reorderableList"),
           .axis = Axis::vertical});
    });
    return layout(ReorderLayout(rowHeight, spacing, drawOrder, *drag), std::move(rows)).coordinateSpace("reorderableList");
  });
}

}  // namespace ui::gallery
