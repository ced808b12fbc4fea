#include "apps/desktop/native/agent-island/mascots/mascot_modes.h"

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

std::unique_ptr<AgentIslandMascotPreview> presentMascotPreview() { return AgentIslandMascotPreview::present(); }

}  // namespace notchbar
