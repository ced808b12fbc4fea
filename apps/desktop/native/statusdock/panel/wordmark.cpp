#include "apps/desktop/native/statusdock/panel/wordmark.h"

#include "apps/desktop/native/statusdock/host_brand.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/panel_assets.h"
#include "apps/desktop/native/statusdock/panel/shapes.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/still_layer.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

ui::View nameText(ui::TextStyle style = {}) {
  return ui::text(HostBrand::name(), style)
      .font(ui::Font::system(13, ui::FontWeight::bold))
      .foregroundColor(color(Palette::ink));
}

}  // namespace

ui::View wordmark() {
  return ui::component("Wordmark", [](ui::Component& c) {
    if (HostBrand::usesCustomName()) {
      return nameText(oneLine(0.7));
    }
    const auto images = c.environment().get(kWordmarkKey);
    const ui::ImageData* picture =
        images ? images->image(c.environment().appearance == ui::Appearance::dark) : nullptr;
    if (!picture) return nameText();
    // Scaled down from a large picture through a filter at every frame it is drawn: kept in a
    // layer once per size and appearance instead.
    return ui::stillLayer(ui::image(*picture, {.resizable = true, .contentMode = ui::ContentMode::fit}))
        .accessibilityLabel(HostBrand::name());
  });
}

ui::View wordmarkArtwork() {
  // The prompt mark leaning into a lower-case name, drawn large so it scales down cleanly.
  ui::TextStyle tight;
  tight.tracking = -1.2;
  return ui::hStack({ui::fill(ui::Shape::custom("brandPrompt", brandPromptPath), color(Palette::brand)).frame(kWordmarkPromptWidth, kWordmarkPromptHeight),
                     ui::text("tavik", tight)
                         .font(ui::Font::system(44, ui::FontWeight::heavy))
                         .foregroundColor(color(Palette::ink))},
                    ui::VerticalAlignment::center(), 9)
      .padding(ui::EdgeInsets{-8, 2, -9, 4});  // cut to the letters: no descenders to make room for
}

}  // namespace statusdock::panel
