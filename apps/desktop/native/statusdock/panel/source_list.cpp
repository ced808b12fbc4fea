#include "apps/desktop/native/statusdock/panel/source_list.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/statusdock/panel/manage_row.h"
#include "apps/desktop/native/statusdock/panel/reorder_drop.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/scroll.h"

namespace statusdock::panel {

ui::View sourceList(MenubarStore& store) {
  return ui::component("ManageSourceList", [&store](ui::Component& c) {
    c.observe(store.draftOrder);
    const ui::State<std::optional<std::string>> dragging = c.state("dragging", std::optional<std::string>());
    std::vector<ui::View> rows;
    // Should the host repeat an id, only its first row is listed: identities must be distinct.
    std::vector<std::string> listed;
    for (const MBManageRow* shown : store.orderedManageRows()) {
      const MBManageRow& row = *shown;
      if (std::find(listed.begin(), listed.end(), row.id) != listed.end()) continue;
      const bool first = listed.empty();
      listed.push_back(row.id);
      RowDrag drag{.item = [dragging, id = row.id] {
                      dragging.set(id);
                      return id;
                    },
                    .drop = ReorderDropDelegate{row.id, store, dragging}.dropTarget()};
      rows.push_back(manageRow(store, row, !first, *dragging == row.id, std::move(drag)).id(row.id));
    }
    return ui::rowList(std::move(rows), ui::HorizontalAlignment::center(), 0).padding(3);
  });
}

}  // namespace statusdock::panel
