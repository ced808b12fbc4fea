#include "apps/desktop/native/statusdock/panel/caption.h"

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "ui/text_view.h"

namespace statusdock::panel {

ui::View caption(const std::string& title, const std::string& detail, ui::View trailing) {
  return ui::hStack({ui::text(title, oneLine(1, -0.1)).font(ui::Font::system(12.5, ui::FontWeight::semibold)),
                     ui::text(detail, oneLine())
                         .font(ui::Font::system(11.5).withMonospacedDigits())
                         .foregroundColor(color(Palette::ink3)),
                     ui::spacer(4), std::move(trailing)},
                    ui::VerticalAlignment::firstTextBaseline(), 8);
}

}  // namespace statusdock::panel
