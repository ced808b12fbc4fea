#pragma once
// Which of the host's quota chips fit into the width a row has. The lowest quota has the first
// claim on the room; when not even one chip fits with its logo, the first lowest chip may still
// show alone without it.

#include <vector>

#include "apps/desktop/native/agent-island/records/pill_records.h"

namespace notchbar::AgentIslandQuotaRow {

inline constexpr double logoSize = 10;
inline constexpr double logoGap = 3;
inline constexpr double chipSpacing = 8;

struct Selection {
  std::vector<AgentIslandQuotaItem> items;  // in the host's order
  bool logoHidden = false;                  // only for the one chip shown without its logo

  bool operator==(const Selection&) const = default;
  // How wide the row will be, for the views that place it.
  double nominalWidth() const;
};

// Walks the lowest chips first, then the others, each in the host's order, adding a chip's width
// (and the spacing before every chip but the first) while the total stays within `maxWidth` plus
// half a point; the first chip that does not fit ends the walk. Chips are chosen by id: every
// chip whose id was chosen shows, so chips sharing an id come and go together.
Selection selection(const std::vector<AgentIslandQuotaItem>& items, double maxWidth);

}  // namespace notchbar::AgentIslandQuotaRow
