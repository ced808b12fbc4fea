#pragma once
// The panel's colours and animations as the view kit draws and runs them. The panel keeps its
// own values (palette.h, motion.h) so that the store and the formatting stay free of the kit.

#include "apps/desktop/native/statusdock/color.h"
#include "apps/desktop/native/statusdock/motion.h"
#include "ui/animation.h"
#include "ui/color.h"
#include "ui/view.h"

namespace statusdock::panel {

ui::Color color(const PanelColor& c);
ui::Animation animation(const Animation& a);

// A frame at most `maxWidth` wide (infinite: as wide as offered), its content placed by
// `alignment`.
ui::FlexibleFrame maxWidthFrame(double maxWidth, ui::Alignment alignment = ui::Alignment::center());

}  // namespace statusdock::panel
