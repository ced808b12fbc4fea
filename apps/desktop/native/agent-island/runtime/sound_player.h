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

#include "platform/sound.h"

namespace notchbar {

inline constexpr double kAgentIslandSoundVolume = 0.58;

// Where the asset folders are looked for.
struct SoundSearchPlaces {
  std::optional<std::string> assetDirectory;  // the environment's asset folder; empty counts as unset
  std::string programPath;                    // the first command-line argument
  std::filesystem::path workingDirectory;
};

// The asset folders in search order: the environment's, the program's own folder, and the
// working directory's "apps/desktop/native/agent-island".
std::vector<std::filesystem::path> soundBaseDirectories(const SoundSearchPlaces& places);
// The first "sounds/<id>.mp3" that exists in those folders.
std::optional<std::filesystem::path> soundURL(std::string_view soundId, const SoundSearchPlaces& places);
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
  SoundSearchPlaces places() const;

  std::string programPath_;
  // Held until each has finished; oldest first.
  std::vector<std::unique_ptr<platform::sound::Sound>> activeSounds_;
};

}  // namespace notchbar
