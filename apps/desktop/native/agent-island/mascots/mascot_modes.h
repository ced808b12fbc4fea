#pragma once
// Entry points of the two mascot run modes.

#include <memory>
#include <string>

#include "apps/desktop/native/agent-island/mascots/preview/mascot_preview_window.h"

namespace notchbar {

// Writes one PNG per mascot skin and exported state into `directory` (created with its
// parents). False, with the cause on standard error, when anything could not be written.
bool runMascotExport(const std::string& directory);

// Opens the mascot preview window; the main loop ends when it closes. None, with the cause on
// standard error, when the window cannot be shown.
std::unique_ptr<AgentIslandMascotPreview> presentMascotPreview();

}  // namespace notchbar
