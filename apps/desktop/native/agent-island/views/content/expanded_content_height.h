#pragma once
// How the expanded list measures the height of its content: a reader placed behind the content
// reports its own height under one preference key, and the list reports changes of that value
// to the host, which echoes it back as the state's measured height. The height rule reads only
// that echo.

#include "ui/environment.h"
#include "ui/view.h"

namespace notchbar {

// Default 0; where several readers report, the tallest wins.
const ui::PreferenceKey<double>& expandedContentHeightPreferenceKey();

// Fills the space it is offered with nothing visible and reports that space's height.
ui::View expandedContentHeightReader();

}  // namespace notchbar
