#pragma once
// The kit names the shared drawing handles in its own namespace.

#include "graphics/gobject_handles.h"

namespace ui {

using graphics::AttrListPtr;
using graphics::CairoDeleter;
using graphics::CairoPtr;
using graphics::CairoSave;
using graphics::ErrorPtr;
using graphics::FontDescriptionPtr;
using graphics::GErrorDeleter;
using graphics::GObjectDeleter;
using graphics::GObjectPtr;
using graphics::PangoDeleter;
using graphics::PatternPtr;
using graphics::shareSurface;
using graphics::SurfacePtr;

}  // namespace ui
