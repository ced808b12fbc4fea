#pragma once
// Texts set in earlier layouts, by what they were set from (texts, fonts, style, proposal), so
// a tree built again sets only the texts that changed. Internal to the kit.

#include "ui/internal/recent_cache.h"
#include "ui/text_layout.h"

namespace ui {

class ShapedTextCache : public RecentCache<TextMetrics> {};

}  // namespace ui
