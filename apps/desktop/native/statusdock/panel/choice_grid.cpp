#include "apps/desktop/native/statusdock/panel/choice_grid.h"

#include <utility>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock::panel {

ui::View choiceChip(std::string label, bool selected, std::function<void()> action) {
  return ui::component("ChoiceChip", [label = std::move(label), selected, action = std::move(action)](ui::Component& c) {
    const ui::State<bool> hovering = c.state("hovering", false);
    const ui::Shape capsule = ui::Shape::capsule();
    const ui::Color fill = selected ? color(Palette::ink) : *hovering ? color(Palette::ink5) : color(Palette::tile);
    ui::StrokeStyle hair;
    hair.lineWidth = 0.5;
    ui::View face = ui::text(label, oneLine(0.85))
                        .font(ui::Font::system(12, selected ? ui::FontWeight::semibold : ui::FontWeight::regular))
                        .frame(maxWidthFrame(ui::kInfinity))
                        .frame(std::nullopt, kChoiceHeight)
                        .padding(ui::EdgeInsets::horizontal(8))
                        .foregroundColor(color(selected ? Palette::onInk : Palette::ink2))
                        .background(ui::fill(capsule, fill))
                        .overlay(ui::strokeBorder(capsule, selected ? ui::Color::clear() : color(Palette::line), hair)
                                     .allowsHitTesting(false))
                        .contentShape(capsule);
    ui::View chip = pressScaleButton(action, [face](bool) { return face; })
                        .onHover(quickHover(hovering))
                        .accessibilityLabel(label)
                        .accessibilityAddTraits(ui::AccessibilityTrait::button);
    return selected ? chip.accessibilityAddTraits(ui::AccessibilityTrait::selected) : chip;
  });
}

ui::View choiceGrid(ChoiceGrid grid) {
  std::vector<ui::View> chips;
  std::string chosen;
  for (const ChoiceOption& option : grid.options) {
    const bool selected = option.id == grid.selected;
    if (selected) chosen = option.label;
    // To assistive technology each chip is one radio button of the grid's group.
    chips.push_back(choiceChip(option.label, selected, [choose = grid.choose, id = option.id] { choose(id); })
                        .accessibilityRole(ui::AccessibilityRole::radioButton)
                        .accessibilityValue(selected ? "1" : "0")
                        .id(option.id));
  }
  // Two flexible columns 6 points apart, rows 6 apart, filled row by row.
  ui::View view = ui::flexibleGrid(std::move(chips), 6, 6, ui::Alignment::center(), 2)
                      .accessibilityElement(ui::AccessibilityChildren::contain)
                      .accessibilityRole(ui::AccessibilityRole::radioGroup)
                      .accessibilityLabel(grid.label);
  return chosen.empty() ? view : view.accessibilityValue(chosen);
}

}  // namespace statusdock::panel
