#include "apps/desktop/native/agent-island/mascots/mascot_assets.h"

#include <map>
#include <mutex>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "platform/environment.h"
#include "platform/process.h"

namespace notchbar {

namespace fs = std::filesystem;

namespace {

// The folders searched, in order.
std::vector<fs::path> baseFolders(const AssetSearchPlaces& places) {
  std::vector<fs::path> folders;
  if (places.assetDirectory && !places.assetDirectory->empty()) folders.emplace_back(*places.assetDirectory);
  if (places.programPath && !places.programPath->empty()) {
    folders.push_back((places.workingDirectory / *places.programPath).parent_path());
  }
  folders.push_back(places.workingDirectory / "apps" / "desktop" / "native" / "agent-island");
  return folders;
}

AssetSearchPlaces processPlaces() {
  AssetSearchPlaces places;
  places.assetDirectory = platform::environmentVariable(kAssetDirVariable);
  const auto arguments = platform::processArguments();
  if (!arguments.empty()) places.programPath = arguments.front();
  std::error_code error;
  places.workingDirectory = fs::current_path(error);
  return places;
}

}  // namespace

std::vector<fs::path> AgentIslandAssets::mascotCandidateURLs(std::string_view fileName,
                                                             const AssetSearchPlaces& places) {
  std::vector<fs::path> candidates;
  for (const auto& folder : baseFolders(places)) candidates.push_back(folder / "mascots" / fileName);
  return candidates;
}

std::vector<fs::path> AgentIslandAssets::runningAgentGifCandidateURLs(const AssetSearchPlaces& places) {
  std::vector<fs::path> candidates;
  for (const auto& folder : baseFolders(places)) candidates.push_back(folder / runningAgentGifFileName);
  return candidates;
}

std::vector<fs::path> AgentIslandAssets::mascotCandidateURLs(std::string_view fileName) {
  return mascotCandidateURLs(fileName, processPlaces());
}

std::vector<fs::path> AgentIslandAssets::runningAgentGifCandidateURLs() {
  return runningAgentGifCandidateURLs(processPlaces());
}

std::optional<ui::ImageData> AgentIslandAssets::loadFirst(const std::vector<fs::path>& candidates, double points) {
  for (const auto& file : candidates) {
    if (auto image = ui::ImageData::fromFile(file.string())) return image->withSize({points, points});
  }
  return std::nullopt;
}

std::optional<ui::ImageData> AgentIslandAssets::mascotImage(std::string_view fileName, double points) {
  return loadFirst(mascotCandidateURLs(fileName), points);
}

const std::optional<ui::ImageData>& AgentIslandAssets::runningAgentGifImage() {
  static const std::optional<ui::ImageData> image = loadFirst(runningAgentGifCandidateURLs(), 128);
  return image;
}

const std::optional<ui::ImageData>& AgentIslandAssets::spritePicture(std::string_view skin) {
  // One slot per skin, filled once; the map's nodes never move, so references stay valid.
  static std::mutex mutex;
  static std::map<std::string, std::optional<ui::ImageData>, std::less<>> pictures;
  std::lock_guard lock(mutex);
  if (auto found = pictures.find(skin); found != pictures.end()) return found->second;
  const double points = skin == "lumigrove" ? 134 : 128;
  return pictures.emplace(std::string(skin), mascotImage(std::string(skin) + ".png", points)).first->second;
}

}  // namespace notchbar
