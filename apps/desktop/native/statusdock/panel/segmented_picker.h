#pragma once
// A small segmented picker: its choices side by side in one rounded track, the chosen one on a
// raised face. Each segment is a button labelled with its title, the chosen one marked selected
// for assistive technology; tapping a segment hands its index to `choose`. It keeps its ideal
// size.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/view.h"

namespace statusdock::panel {

// `selected` is none when the current value is none of the choices.
ui::View segmentedPicker(std::vector<std::string> titles, std::optional<std::size_t> selected,
                         std::function<void(std::size_t)> choose);

}  // namespace statusdock::panel
