#pragma once
// The process's fonts: the faces installed on the machine plus those registered from files.
// Fontconfig keeps one configuration per process, so registration is process-wide; this is
// the only place that touches it. Use from one thread (the UI thread).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pango/pango.h>

#include "ui/font.h"
#include "graphics/gobject_handles.h"

namespace ui::fonts {

// Makes the faces in a TrueType/OpenType file available to this process. False, with a reason
// in `error`, when the file cannot be read as a font.
bool registerFile(const std::string& path, std::string* error = nullptr);
// Counts the files registered: text set before a change may be set differently after it.
std::uint64_t generation();

struct Face {
  std::string family;
  int weight = 400;  // CSS scale
  bool italic = false;
  std::string file;
};

// The face whose PostScript name is `name`, among installed and registered fonts.
std::optional<Face> findPostScriptName(std::string_view name);

// The family and weight Pango is asked for: the system face, or the registered face named by
// `font.postScriptName` (the system face when no such face exists). Size scaled by `scale`.
graphics::FontDescriptionPtr describe(const Font& font, double scale = 1);
std::string familyOf(const Font& font);

// The context that text is shaped in: unhinted metrics, so sizes in points do not depend on
// the scale a tree is drawn at.
PangoContext* context();

}  // namespace ui::fonts
