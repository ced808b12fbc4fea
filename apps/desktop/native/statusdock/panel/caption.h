#pragma once
// A caption row: a title, a detail in the small secondary style and a trailing view pushed to
// the far side, on one text baseline.

#include <string>

#include "ui/view.h"

namespace statusdock::panel {

ui::View caption(const std::string& title, const std::string& detail, ui::View trailing);

}  // namespace statusdock::panel
