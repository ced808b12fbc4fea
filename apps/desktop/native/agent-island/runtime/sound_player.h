#pragma once
// Plays the sounds the host asks for: one of the eight built-in sounds by identifier, found as
// "sounds/<id>.mp3" in the asset folders, or any sound file by path. Each plays at a fixed
// volume and is kept until it has finished; several may play at once. Nothing is reported
// back: a request that cannot be served ends silently. Main thread only.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/agent-island/assets/asset_folders.h"
#include "platform/sound.h"

namespace notchbar {

inline constexpr double kAgentIslandSoundVolume = 0.58;

// The asset folders the sounds are looked for in: the program's (assets/asset_folders.h).
std::vector<std::filesystem::path> soundBaseDirectories(const AssetSearchPlaces& places);
// The first "sounds/<id>.mp3" that exists in those folders.
std::optional<std::filesystem::path> soundURL(std::string_view soundId, const AssetSearchPlaces& places);
bool isBuiltinSoundId(std::string_view soundId);

class AgentIslandSoundPlayer {
 public:
  // `programPath` is the first command-line argument; the environment and the working
  // directory are read afresh for every lookup.
  explicit AgentIslandSoundPlayer(std::string programPath) : programPath_(std::move(programPath)) {}
  AgentIslandSoundPlayer(const AgentIslandSoundPlayer&) = delete;
  AgentIslandSoundPlayer& operator=(const AgentIslandSoundPlayer&) = delete;

  void play(std::string_view soundId);
  void playFile(const std::string& path);
  std::size_t activeCount() const { return activeSounds_.size(); }

 private:
  void playUrl(const std::filesystem::path& file);
  AssetSearchPlaces places() const;

  std::string programPath_;
  // Held until each has finished; oldest first.
  std::vector<std::unique_ptr<platform::sound::Sound>> activeSounds_;
};

}  // namespace notchbar
