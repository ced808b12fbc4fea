#pragma once
// How a page asks the panel for the height it wants: the ceiling of its measured parts plus one
// point, kept only when it moves by more than half a point, so layout jitter never resizes the
// panel. The page states it as its ideal height, which the panel's content tells its window as
// the size it prefers; 0 until the page has measured itself.

#include <optional>

#include "ui/component.h"
#include "ui/view.h"

namespace statusdock::panel {

// None while the content has not been measured (0 or less).
std::optional<double> wantedHeight(double above, double content, double below);

// Keeps `wanted` in `asked` when it is above 0 and differs from it by more than 0.5.
void askHeight(const ui::State<double>& asked, std::optional<double> wanted);

// `page`, asking for the height `asked` (its ideal height; laid out in the panel, it is
// still as tall as its content).
ui::View askingHeight(ui::View page, double asked);

// The measured height of a region, carried up from the clear reader behind it.
ui::PreferenceKey<double> heightKey(const char* region);
// `region` with a clear reader behind it that reports its height under `key`.
ui::View measured(ui::View region, const ui::PreferenceKey<double>& key);

}  // namespace statusdock::panel
