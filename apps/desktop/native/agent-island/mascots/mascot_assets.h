#pragma once
// Where the mascot pictures and the running-agent animation are found on disk, and their
// loading: each picture is looked for in the program's asset folders (assets/asset_folders.h).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/agent-island/assets/asset_folders.h"
#include "ui/image.h"

namespace notchbar {

inline constexpr std::string_view runningAgentGifFileName = "running-agent.gif";

struct AgentIslandAssets {
  // Candidate files in search order, whether or not they exist.
  static std::vector<std::filesystem::path> mascotCandidateURLs(std::string_view fileName,
                                                                const AssetSearchPlaces& places);
  static std::vector<std::filesystem::path> runningAgentGifCandidateURLs(const AssetSearchPlaces& places);
  // The same, from the process's environment, arguments and working directory now.
  static std::vector<std::filesystem::path> mascotCandidateURLs(std::string_view fileName);
  static std::vector<std::filesystem::path> runningAgentGifCandidateURLs();

  // The first candidate that loads as a picture, shown at `points` × `points`; a file that is
  // not a picture falls through to the next. Nothing when none loads.
  static std::optional<ui::ImageData> loadFirst(const std::vector<std::filesystem::path>& candidates, double points);
  static std::optional<ui::ImageData> mascotImage(std::string_view fileName, double points);

  // Loaded on first use and kept, loaded or absent, for the life of the process.
  static const std::optional<ui::ImageData>& runningAgentGifImage();
  // The picture of a sprite skin, "<skin>.png" in the "mascots" folders; "lumigrove" shows at
  // 134 points, the others at 128.
  static const std::optional<ui::ImageData>& spritePicture(std::string_view skin);
};

}  // namespace notchbar
