#pragma once
// The gallery's page of motion: for a spring, a transition and a matched-geometry move, a strip
// of frames drawn by a view host at fixed moments after the change.

#include <string>

#include "ui/color.h"

namespace ui::gallery {

// False, with a reason in `error`, when the file cannot be written.
bool writeMotionStrip(const std::string& path, double scale, Appearance appearance, std::string* error = nullptr);

}  // namespace ui::gallery
