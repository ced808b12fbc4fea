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

}  // namespace statusdock::panel
