#pragma once
// The gallery's page of containers written outside the kit on its public protocols: a flow of
// chips at two widths, a reorderable list at rest, mid-drag and after the drop, a horizontal
// scroll view set to a position, and a lazy list deep into ten thousand rows.

#include <string>

#include "ui/color.h"

namespace ui::gallery {

// False, with a reason in `error`, when the file cannot be written.
bool writeContainersPage(const std::string& path, double scale, Appearance appearance, std::string* error = nullptr);

}  // namespace ui::gallery
