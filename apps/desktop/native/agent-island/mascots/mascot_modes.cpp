#include "apps/desktop/native/agent-island/mascots/mascot_modes.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "apps/desktop/native/agent-island/mascots/mascot_export.h"

namespace notchbar {

bool runMascotExport(const std::string& directory) {
  // A relative folder is taken against the working directory.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  return AgentIslandMascotExport::run(error ? std::filesystem::path(directory) : absolute);
}

// The preview window is not built yet; it says so rather than pretending to open.
bool presentMascotPreview() {
  std::fputs("notchbar: cannot open the mascot preview: the preview window is not available in this build\n", stderr);
  return false;
}

}  // namespace notchbar
