#include "apps/desktop/native/statusdock/panel/source_list.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/manage_row.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/reorder_drop.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/windowed_list.h"

namespace statusdock::panel {
namespace {

// The tile's inset around its rows, and its room beside the column's edges.
constexpr double kTileInset = 3;
constexpr double kTileMargin = 12;
constexpr double kTileRadius = 14;
// A source row before one is measured: the logo tile and the row's padding.
constexpr double kEstimatedRowHeight = kManageLogoTileSize + 12;

// One row of the column. A source's row says all it shows in its fields (the texts the store
// gives it included), so it is handed on as it was while it stays; the page's rows above and
// below the tile are known by the page build that made them.
struct ColumnRow {
  enum class Kind { above, tileTop, source, tileBottom, below };
  Kind kind = Kind::above;
  std::uint64_t build = 0;  // the page build; 0 for a source
  double width = 0;
  std::optional<MBManageRow> row = std::nullopt;
  bool showDivider = false;
  bool dragging = false;
  std::string switchLabel{}, moveUp{}, moveDown{}, hint{};
  friend bool operator==(const ColumnRow&, const ColumnRow&) = default;
};

std::string idOf(const ColumnRow& r) {
  switch (r.kind) {
    case ColumnRow::Kind::above: return "above";
    case ColumnRow::Kind::tileTop: return "tile top";
    case ColumnRow::Kind::source: return "source " + r.row->id;
    case ColumnRow::Kind::tileBottom: return "tile bottom";
    case ColumnRow::Kind::below: return "below";
  }
  return "";
}

std::string kindOf(const ColumnRow& r) { return r.kind == ColumnRow::Kind::source ? "source" : ""; }

}  // namespace

ui::View sourceList(MenubarStore& store, SourceColumn column) {
  return ui::component("ManageSourceList", [&store, column = std::move(column)](ui::Component& c) {
    c.observe(store.draftOrder);
    const ui::State<std::optional<std::string>> dragging = c.state("dragging", std::optional<std::string>());
    // Built once: the list's content stays as it was while the rows do.
    const ui::View tile = *c.state("tile", tileBackdrop(kTileRadius).padding(ui::EdgeInsets::horizontal(kTileMargin)));

    std::vector<ColumnRow> rows;
    rows.push_back({.kind = ColumnRow::Kind::above, .build = column.build, .width = column.width});
    rows.push_back({.kind = ColumnRow::Kind::tileTop, .width = column.width});
    const std::size_t tileTop = rows.size() - 1;
    const std::string moveUp = store.s("moveUp"), moveDown = store.s("moveDown"), hint = store.s("reorderHint");
    // Should the host repeat an id, only its first row is listed: identities must be distinct.
    std::vector<std::string> listed;
    for (const MBManageRow* shown : store.orderedManageRows()) {
      const MBManageRow& row = *shown;
      if (std::find(listed.begin(), listed.end(), row.id) != listed.end()) continue;
      const bool first = listed.empty();
      listed.push_back(row.id);
      rows.push_back({.kind = ColumnRow::Kind::source,
                      .width = column.width,
                      .row = row,
                      .showDivider = !first,
                      .dragging = *dragging == row.id,
                      .switchLabel = store.s("showSource", {{"name", row.title}}),
                      .moveUp = moveUp,
                      .moveDown = moveDown,
                      .hint = hint});
    }
    rows.push_back({.kind = ColumnRow::Kind::tileBottom, .width = column.width});
    const std::size_t tileBottom = rows.size() - 1;
    rows.push_back({.kind = ColumnRow::Kind::below, .build = column.build, .width = column.width});

    auto build = [&store, dragging, above = column.above, below = column.below](const ColumnRow& r) -> ui::View {
      ui::View shown = ui::emptyView();
      switch (r.kind) {
        case ColumnRow::Kind::above:
          shown = above;
          break;
        case ColumnRow::Kind::below:
          shown = below;
          break;
        case ColumnRow::Kind::tileTop:
        case ColumnRow::Kind::tileBottom:
          return ui::emptyView().frame(std::nullopt, kTileInset);
        case ColumnRow::Kind::source: {
          const std::string& id = r.row->id;
          RowDrag drag{.item = [dragging, id] {
                         dragging.set(id);
                         return id;
                       },
                       .drop = ReorderDropDelegate{id, store, dragging}.dropTarget()};
          // Inset by the list (the backdrop's row inset), and as wide as it offers.
          return manageRow(store, *r.row, r.showDivider, r.dragging, std::move(drag));
        }
      }
      return shown.frame(r.width, std::nullopt, ui::Alignment::leading());
    };
    return ui::windowedList<ColumnRow>(std::move(rows), idOf, std::move(build),
                                       {.alignment = ui::HorizontalAlignment::leading(),
                                        .estimatedRowHeight = kEstimatedRowHeight,
                                        .onMetrics = column.onMetrics,
                                        .backdrop = ui::RowsBackdrop{tileTop, tileBottom, tile,
                                                                     kTileMargin + kTileInset}},
                                       kindOf);
  });
}

}  // namespace statusdock::panel
