#pragma once
// The frame the island's outline and its contents share: all the space offered, the content at
// the top.

#include "ui/filling_frame.h"

namespace notchbar {

inline ui::FlexibleFrame fillingFromTop() { return ui::fillingFrame(ui::Alignment::top()); }

}  // namespace notchbar
