#include "apps/desktop/native/agent-island/assets/asset_folders.h"

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace notchbar {

namespace fs = std::filesystem;

AssetSearchPlaces AssetSearchPlaces::ofProcess() {
  AssetSearchPlaces places;
  places.assetDirectory = platform::environmentVariable(kAssetDirVariable);
  const auto arguments = platform::processArguments();
  if (!arguments.empty()) places.programPath = arguments.front();
  std::error_code error;
  places.workingDirectory = fs::current_path(error);
  return places;
}

std::vector<fs::path> agentIslandAssetFolders(const AssetSearchPlaces& places) {
  std::vector<fs::path> folders;
  if (places.assetDirectory && !places.assetDirectory->empty()) folders.emplace_back(*places.assetDirectory);
  if (places.programPath && !places.programPath->empty()) {
    folders.push_back((places.workingDirectory / *places.programPath).parent_path());
  }
  folders.push_back(places.workingDirectory / "apps" / "desktop" / "native" / "agent-island");
  return folders;
}

}  // namespace notchbar
