#pragma once
// The panel's colours as the view kit draws them. The panel keeps its own values (palette.h) so
// that the store and the formatting stay free of the kit's drawing.

#include "apps/desktop/native/statusdock/color.h"
#include "apps/desktop/native/statusdock/motion.h"
#include "ui/animation.h"
#include "ui/color.h"
#include "ui/view.h"

namespace statusdock::panel {

ui::Color color(const PanelColor& c);

// A frame at most `maxWidth` wide (infinite: as wide as offered), its content placed by
// `alignment`.
ui::FlexibleFrame maxWidthFrame(double maxWidth, ui::Alignment alignment = ui::Alignment::center());

// `content` in `font` and `color`, set by one environment view rather than one for each: a list
// of rows holds one view fewer per text, which every layout and every frame walks past.
ui::View inFontAndColor(ui::View content, ui::Font font, ui::Color color);

}  // namespace statusdock::panel
