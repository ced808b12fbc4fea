#pragma once
// Entry points of the two mascot run modes.

#include <string>

namespace notchbar {

// Writes one PNG per mascot skin and exported state into `directory` (created with its
// parents). False, with the cause on standard error, when anything could not be written.
bool runMascotExport(const std::string& directory);

// Opens the mascot preview window; the program ends when it closes. False, with the cause on
// standard error, when the window cannot be shown.
bool presentMascotPreview();

}  // namespace notchbar
