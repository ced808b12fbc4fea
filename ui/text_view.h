#pragma once
// Text as a view. Its font and colour come from the environment (View::font,
// View::foregroundColor) unless a run sets its own.

#include <string>
#include <vector>

#include "ui/text_layout.h"
#include "ui/view.h"

namespace ui {

View text(std::string content, TextStyle style = {});
View text(std::vector<TextRun> runs, TextStyle style = {});

}  // namespace ui
