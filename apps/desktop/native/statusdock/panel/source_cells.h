#pragma once
// The usage sources of the main page: measured ones as a row of cells (figure, level tube,
// logo, name and when line), the others as a compact list of rows. A tap on either opens the
// source's detail page.

#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/color.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}

namespace statusdock::panel {

// Draws a source's logo in a square of `size` points, tinted `color`.
using LogoFn = std::function<ui::View(const std::string& svg, ui::Color color, double size)>;

// Spacing 8 between fewer than 7 cells, else 4. Of cells beyond what the panel's row can show,
// only those that fit are built.
ui::View cells(MenubarStore& store, const std::vector<MBCell>& measured, const LogoFn& logo);
ui::View cellView(const MBCell& cell, int index, int fillToken, double tubeHeight, std::function<void()> action,
                  const LogoFn& logo);

ui::View unmeasuredRow(const MBCell& cell, std::function<void()> action, const LogoFn& logo);

// The row's meta text: the value label and the when text that are present, not empty and not
// "—", joined with " · ".
std::string unmeasuredMeta(const MBCell& cell);

}  // namespace statusdock::panel
