#include "apps/desktop/native/agent-island/mascots/mascot_assets.h"

#include <map>
#include <mutex>

namespace notchbar {

namespace fs = std::filesystem;

std::vector<fs::path> AgentIslandAssets::mascotCandidateURLs(std::string_view fileName,
                                                             const AssetSearchPlaces& places) {
  std::vector<fs::path> candidates;
  for (const auto& folder : agentIslandAssetFolders(places)) candidates.push_back(folder / "mascots" / fileName);
  return candidates;
}

std::vector<fs::path> AgentIslandAssets::runningAgentGifCandidateURLs(const AssetSearchPlaces& places) {
  std::vector<fs::path> candidates;
  for (const auto& folder : agentIslandAssetFolders(places)) candidates.push_back(folder / runningAgentGifFileName);
  return candidates;
}

std::vector<fs::path> AgentIslandAssets::mascotCandidateURLs(std::string_view fileName) {
  return mascotCandidateURLs(fileName, AssetSearchPlaces::ofProcess());
}

std::vector<fs::path> AgentIslandAssets::runningAgentGifCandidateURLs() {
  return runningAgentGifCandidateURLs(AssetSearchPlaces::ofProcess());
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
