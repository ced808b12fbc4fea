#pragma once
// `--display-modes <display>` lists the resolutions a display offers, one mode per size;
// `--display-mode <display> <mode>` switches the display to a mode for the login session.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/display_modes.h"
#include "platform/host_stream.h"

namespace deskhand {

// One mode per size in points: the current mode where it has that size, otherwise the one
// with the most pixels and the highest refresh rate as the system's order decides; sorted by
// width, then height. Modes the desktop cannot use are left out.
std::vector<platform::displays::ModeInfo> distinctModes(const std::vector<platform::displays::ModeInfo>& all,
                                                        const platform::displays::ModeInfo& current);

// Both modes: `argv` includes the program path; each writes its line (or nothing) and returns
// the exit status.
int displayModesServe(std::span<const std::string> argv, platform::LineWriter& out);

}  // namespace deskhand
