#include "apps/desktop/native/agent-island/views/quota/quota_row.h"

#include "apps/desktop/native/agent-island/layout/quota_selection.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "ui/image.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

namespace Row = AgentIslandQuotaRow;

ui::Color colorOf(RgbColor c) { return ui::Color::rgb(c.red, c.green, c.blue); }

// Only the exact levels colour a chip.
ui::Color levelColor(const std::string& level) {
  if (level == "error") return colorOf(kAgentIslandErrorRed);
  if (level == "warn") return colorOf(kAgentIslandOrange);
  return ui::Color::white(1, 0.62);
}

ui::View logo(const AgentIslandQuotaItem& item, AgentIslandQuotaLogos& logos) {
  // Without an image the logo's room stays, so the chip keeps the width the host measured.
  const std::optional<ui::ImageData> image = logos.image(item.logoSvg);
  ui::View mark = image ? ui::image(*image, {.resizable = true, .contentMode = ui::ContentMode::fit, .isTemplate = true})
                        : ui::fillRect(ui::Color::clear());
  return mark.frame(Row::logoSize, Row::logoSize)
      .foregroundColor(ui::Color::white(1, 0.5))
      .transition(ui::Transition::scale(0.5, ui::UnitPoint::trailing()).combined(ui::Transition::opacity()));
}

ui::View chip(const AgentIslandQuotaItem& item, bool showsLogo, AgentIslandQuotaLogos& logos) {
  const std::string& label = showsLogo ? item.text : item.compactText.value_or(item.text);
  ui::TextStyle oneLine;
  oneLine.lineLimit = 1;
  const ui::Font font = ui::Font::system(10, ui::FontWeight::semibold, ui::FontDesign::monospaced);
  std::vector<ui::View> parts;
  if (showsLogo) parts.push_back(logo(item, logos));
  parts.push_back(ui::text({ui::TextRun{label, font, std::nullopt}}, oneLine).foregroundColor(levelColor(item.level)));
  return ui::hStack(std::move(parts), ui::VerticalAlignment::center(), showsLogo ? Row::logoGap : 0)
      .accessibilityElement(ui::AccessibilityChildren::ignore)
      .accessibilityLabel(item.accessibilityLabel)
      .help(item.accessibilityLabel)
      .opacity(item.stale ? 0.55 : 1);
}

}  // namespace

ui::View quotaRow(const std::vector<AgentIslandQuotaItem>& items, double maxWidth, AgentIslandQuotaLogos& logos) {
  Row::Selection selected = Row::selection(items, maxWidth);
  std::vector<ui::View> chips;
  for (const auto& item : selected.items) {
    chips.push_back(chip(item, !selected.logoHidden, logos)
                        .id(item.id)
                        .transition(ui::Transition::scale(0.8).combined(ui::Transition::opacity())));
  }
  return ui::hStack(std::move(chips), ui::VerticalAlignment::center(), Row::chipSpacing)
      .fixedSize()
      .animation(ui::Animation::easeOut(0.2), std::move(selected))
      // Chips come and go animated also while the island is dragged or resized.
      .transaction([](ui::Transaction& t) { t.disablesAnimations = false; });
}

}  // namespace notchbar
