#include "apps/desktop/native/statusdock/panel/manage_row.h"

#include <optional>
#include <string>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/setting_controls.h"
#include "apps/desktop/native/statusdock/store.h"
#include "platform/runloop.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

const ui::Animation kSwing = ui::Animation::easeInOut(0.06).repeatCount(4, true);
const ui::Animation kSettle = ui::Animation::easeOut(0.05);
constexpr double kDimmed = 0.4;

// Everything a row shows, so that a list built again runs only the rows whose looks changed
// (a drag that moves rows moves them without running a body). Its handlers reach the store
// with the row it shows, whichever build made them; the drag handlers are not compared.
struct RowLooks {
  MBManageRow row;
  bool showDivider = false;
  bool dragging = false;
  std::string switchLabel, moveUp, moveDown, hint;
  bool operator==(const RowLooks&) const = default;
};

struct RowInputs {
  RowLooks looks;
  RowDrag drag;
  bool operator==(const RowInputs& other) const { return looks == other.looks; }
};

}  // namespace

ui::View manageRow(MenubarStore& store, const MBManageRow& source, bool showDivider, bool dragging, RowDrag drag) {
  RowInputs inputs{{source, showDivider, dragging, store.s("showSource", {{"name", source.title}}), store.s("moveUp"),
                    store.s("moveDown"), store.s("reorderHint")},
                   std::move(drag)};
  return ui::component("ManageRow", std::move(inputs), [&store](ui::Component& c, const RowInputs& held) {
    const RowLooks& in = held.looks;
    const MBManageRow& row = in.row;
    const ui::State<bool> hovering = c.state("hovering", false);
    const ui::State<double> shake = c.state("shake", 0.0);
    c.observe(store.shakeId);
    c.onChange<std::optional<std::string>>("shakeId", store.shakeId.get(),
                                           [shake, id = row.id](const auto&, const std::optional<std::string>& now) {
                                             if (!now || *now != id) return;
                                             shake.set(kShakeOffset, kSwing);
                                             platform::mainQueue().asyncAfter(platform::seconds(kShakeSettleSeconds),
                                                                              [shake] { shake.set(0, kSettle); });
                                           });
    const auto& logo = panelActions(c.environment())->logo;
    const double dim = row.hidden ? kDimmed : 1;

    ui::View handle = inFontAndColor(ui::symbol("line.3.horizontal"), ui::Font::system(10, ui::FontWeight::semibold),
                                     color(Palette::ink3))
                          .frame(kManageHandleWidth, kManageHandleHeight)
                          .accessibilityHidden();
    ui::View logoTile = ui::zStack({ui::fill(ui::Shape::roundedRectangle(8), color(Palette::ink5)),
                                    logo ? logo(row.logoSvg, color(Palette::ink), kManageLogoSize) : ui::emptyView()})
                            .frame(kManageLogoTileSize, kManageLogoTileSize)
                            .opacity(dim);
    // Each line dims on its own, right on the text: a line of one colour fades in its one paint,
    // where the two dimmed together would be drawn through a layer as wide as the row.
    ui::View texts =
        ui::vStack({ui::text(row.title, oneLine()).opacity(dim).font(ui::Font::system(12.5, ui::FontWeight::semibold)),
                    inFontAndColor(ui::text(row.subtitle, oneLine()).opacity(dim), ui::Font::system(10.5),
                                   color(Palette::ink3))},
                   ui::HorizontalAlignment::leading(), 0)
            .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading()));
    ui::View value =
        inFontAndColor(ui::text(row.value, oneLine()), ui::Font::system(11.5).withMonospacedDigits(), color(Palette::ink3))
            .fixedSize();
    // The switch shows the host's state; it flips only when the host's next view says so.
    ui::View toggle = settingSwitch(!row.hidden, in.switchLabel, [&store, row](bool) { store.toggleHidden(row); })
                          .offset(*shake, 0);

    ui::View body = ui::hStack({handle, logoTile, texts, value, toggle}, ui::VerticalAlignment::center(), 9)
                        .padding(ui::EdgeInsets{6, 6, 6, 8})
                        .background(ui::fill(ui::Shape::roundedRectangle(11),
                                             *hovering ? color(Palette::ink5) : ui::Color::clear()));
    if (in.showDivider) {
      body = body.overlay(ui::fillRect(color(Palette::line)).frame(std::nullopt, kHairline).padding(ui::EdgeInsets{0, 64, 0, 10}),
                          ui::Alignment::top());
    }
    const std::string id = row.id;
    auto up = [&store, id] { store.moveBy(id, -1); };
    auto down = [&store, id] { store.moveBy(id, 1); };
    // The row's handlers in one view: a list of rows is walked past them at every layout, frame
    // and pointer event.
    ui::InputHandlers handlers{.hover = [hovering](bool inside) { hovering.set(inside, kRowHover); },
                               .drop = held.drag.drop,
                               .dragItem = held.drag.item,
                               .contextMenu = {ui::Command{in.moveUp, up}, ui::Command{in.moveDown, down}},
                               .accessibilityActions = {ui::Command{in.moveUp, up}, ui::Command{in.moveDown, down}}};
    return body.opacity(in.dragging ? 0.35 : 1)
        .contentShape(ui::Shape::rectangle())
        .onInput(std::move(handlers))
        .accessibilityElement(ui::AccessibilityChildren::contain)
        .accessibilityLabel(row.title)
        .accessibilityHint(in.hint);
  });
}

}  // namespace statusdock::panel
