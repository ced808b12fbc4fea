#include "apps/desktop/native/agent-island/runtime/run_mode.h"

#include <algorithm>

#include "apps/desktop/native/agent-island/scene/constants.h"

namespace notchbar {

RunMode chooseRunMode(const std::vector<std::string>& arguments) {
  const auto exportFlag = std::find(arguments.begin(), arguments.end(), kAgentIslandExportMascotsFlag);
  if (exportFlag != arguments.end() && std::next(exportFlag) != arguments.end()) {
    return MascotExportRun{*std::next(exportFlag)};
  }
  if (std::find(arguments.begin(), arguments.end(), kAgentIslandMascotPreviewFlag) != arguments.end()) {
    return MascotPreviewRun{};
  }
  return NormalRun{};
}

}  // namespace notchbar
