#pragma once
// A list whose rows a drag reorders: the dragged row follows the pointer, the rows it passes
// make room, and on release the order changes and the rows glide to their places. Written on
// the kit's public layout protocol, gestures and identified data only.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/color.h"
#include "ui/layout.h"

namespace ui::gallery {

struct ListItem {
  std::string id;
  std::string title;
  Color color;
};

// Rows of `rowHeight` stacked `spacing` apart, in the order of their slots; while a row is
// dragged by `offset` points, it is drawn there and the rows between its slot and the one it
// would land in move one slot towards where it came from.
class ReorderLayout final : public Layout {
 public:
  struct Drag {
    std::size_t from = 0;  // the dragged row's slot
    double offset = 0;
    friend bool operator==(const Drag&, const Drag&) = default;
  };
  // `slots[i]` is the slot of subview i (subviews come in drawing order: the dragged row last).
  ReorderLayout(double rowHeight, double spacing, std::vector<std::size_t> slots, std::optional<Drag> drag)
      : rowHeight_(rowHeight), spacing_(spacing), slots_(std::move(slots)), drag_(drag) {}
  Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews) const override;
  void placeSubviews(const Rect& bounds, const Proposal& proposal, std::span<const LayoutSubview> subviews) const override;
  bool sameAs(const Layout& other) const override;

  // The slot a row dragged from `from` by `offset` lands in, among `count`.
  static std::size_t landingSlot(std::size_t from, double offset, double pitch, std::size_t count);

 private:
  double rowHeight_;
  double spacing_;
  std::vector<std::size_t> slots_;
  std::optional<Drag> drag_;
};

// The list; `onReorder` is told the ids in their new order after each drop.
View reorderableList(std::vector<ListItem> items, std::function<void(const std::vector<std::string>&)> onReorder = {},
                     double rowHeight = 36, double spacing = 4);

}  // namespace ui::gallery
