#include "apps/desktop/native/statusdock/panel/remote_control_card.h"

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace statusdock::panel {

std::string RemoteControlCard::secondLine() const {
  if (names.empty()) return detail;
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += " \u00B7 ";
    joined += name;
  }
  return joined;
}

std::string RemoteControlCard::accessibilityLabel() const { return title + ", " + secondLine(); }

std::string RemoteControlCard::toolTip() const { return secondLine() + "\n" + actionLabel; }

ui::View remoteControlStatus(RemoteControlCard card) {
  return ui::component("RemoteControlStatus", [card = std::move(card)](ui::Component& c) {
    ui::State<bool> hovering = c.state("hovering", false);
    const bool over = *hovering;
    ui::View badge =
        ui::symbol("desktopcomputer")
            .font(ui::Font::system(16))
            .foregroundColor(color(Palette::ink2))
            .frame(kRemoteBadgeSize, kRemoteBadgeSize)
            .background(ui::fill(ui::Shape::circle(), color(Palette::ink5)))
            .overlay(ui::fill(ui::Shape::circle(), color(Palette::remoteControl)).frame(kRemoteDotSize, kRemoteDotSize).offset(-1, 1),
                     ui::Alignment::topTrailing());
    ui::TextStyle secondStyle;
    secondStyle.lineSpacing = 2;
    secondStyle.lineLimit = 2;
    ui::View texts =
        ui::vStack({ui::text(card.title).font(ui::Font::system(13, ui::FontWeight::medium)).foregroundColor(color(Palette::ink)),
                    ui::text(card.secondLine(), secondStyle).font(ui::Font::system(11)).foregroundColor(color(Palette::ink2))},
                   ui::HorizontalAlignment::leading(), 3)
            .fixedSize(false, true)
            .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading()));
    ui::View chevron = ui::symbol("chevron.right")
                           .font(ui::Font::system(10, ui::FontWeight::medium))
                           .foregroundColor(color(over ? Palette::ink2 : Palette::ink3));
    ui::View face = ui::hStack({badge, texts, chevron}, ui::VerticalAlignment::center(), 10)
                        .padding(10)
                        .background(ui::fill(ui::Shape::roundedRectangle(14),
                                             over ? color(Palette::ink5) : ui::Color::clear()))
                        .contentShape(ui::Shape::rectangle());
    return pressScaleButton(card.action, [face](bool) { return face; })
        .onHover(quickHover(hovering))
        .accessibilityLabel(card.accessibilityLabel())
        .accessibilityHint(card.actionLabel)
        .help(card.toolTip());
  });
}

}  // namespace statusdock::panel
