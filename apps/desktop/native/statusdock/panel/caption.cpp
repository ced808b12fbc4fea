#include "apps/desktop/native/statusdock/panel/caption.h"

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "ui/text_view.h"

namespace statusdock::panel {

ui::View caption(const std::string& title, const std::string& detail, ui::View trailing) {
  ui::TextStyle titleStyle;
  titleStyle.lineLimit = 1;
  titleStyle.tracking = -0.1;
  ui::TextStyle detailStyle;
  detailStyle.lineLimit = 1;
  return ui::hStack({ui::text(title, titleStyle).font(ui::Font::system(12.5, ui::FontWeight::semibold)),
                     ui::text(detail, detailStyle)
                         .font(ui::Font::system(11.5).withMonospacedDigits())
                         .foregroundColor(color(Palette::ink3)),
                     ui::spacer(4), std::move(trailing)},
                    ui::VerticalAlignment::firstTextBaseline(), 8);
}

}  // namespace statusdock::panel
