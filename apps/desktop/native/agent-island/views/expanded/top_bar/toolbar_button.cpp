#include "apps/desktop/native/agent-island/views/expanded/top_bar/toolbar_button.h"

#include <algorithm>

#include "apps/desktop/native/agent-island/views/hover_state.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"

namespace notchbar {

double toolbarIconOpacity(double iconOpacity, bool hovered) {
  return hovered ? std::min(iconOpacity + 0.18, 0.82) : iconOpacity;
}

ui::View expandedIslandToolbarButton(const ExpandedIslandToolbarButton& button) {
  return ui::component("ExpandedIslandToolbarButton", [button](ui::Component& c) {
    const ui::State<bool> hovered = c.state(kIsHovered, false);
    const bool over = *hovered;
    const ui::Color disc = ui::Color::white(1, over ? 0.12 : 0.045);
    ui::View face = ui::symbol(button.systemName)
                        .font(ui::Font::system(10.5, ui::FontWeight::semibold))
                        .foregroundColor(ui::Color::white(1, toolbarIconOpacity(button.iconOpacity, over)))
                        .frame(ExpandedIslandToolbarButton::size, ExpandedIslandToolbarButton::size)
                        .background(ui::fill(ui::Shape::circle(), disc).overlay(ui::stroke(ui::Shape::circle(), disc)))
                        .contentShape(ui::Shape::circle());
    // A plain button: pressing shows nothing of its own, and only the disc takes the click.
    return face.onTap(button.action)
        .help(button.help)
        .accessibilityLabel(button.help)
        .onHover([hovered](bool inside) { hovered.set(inside, kHoverAnimation); });
  });
}

}  // namespace notchbar
