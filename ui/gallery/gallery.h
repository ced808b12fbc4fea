#pragma once
// Scenes that exercise the kit: the gallery shows every primitive for a person to check by eye;
// the panel is a realistic screenful of about two hundred views for timing.

#include <string>

#include "ui/geometry.h"
#include "ui/view.h"

namespace ui::gallery {

inline constexpr Size kGallerySize{860, 1800};
inline constexpr Size kPanelSize{360, 640};

// Registers the gallery's extra font and decodes its sample images on first use.
View galleryScene();
// A menu-bar-panel-like list: header, cards, rows of text, symbols and progress bars, on a
// backdrop that casts a shadow unless `shadow` is false.
View panelScene(bool shadow = true);
// Stacks of alternating axes nested `depth` deep, each holding a text and the next, aligned on
// text baselines: the hardest case for a layout that asks children more than once.
View nestedStacks(int depth);
// One row of a long list: a title, a count and a bar as long as the count, on a rounded card.
View listRow(const std::string& title, int count);
// The number of views in panelScene, counted in its render tree.
int countViews(const View& root, Size size);

}  // namespace ui::gallery
