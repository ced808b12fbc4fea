#include "apps/desktop/native/agent-island/runtime/sound_player.h"

#include <algorithm>

#include "apps/desktop/native/agent-island/scene/constants.h"

namespace notchbar {

namespace fs = std::filesystem;

std::vector<fs::path> soundBaseDirectories(const AssetSearchPlaces& places) { return agentIslandAssetFolders(places); }

std::optional<fs::path> soundURL(std::string_view soundId, const AssetSearchPlaces& places) {
  for (const auto& folder : soundBaseDirectories(places)) {
    fs::path file = folder / "sounds" / (std::string(soundId) + ".mp3");
    std::error_code error;
    if (fs::exists(file, error)) return file;
  }
  return std::nullopt;
}

bool isBuiltinSoundId(std::string_view soundId) {
  return std::find(kAgentIslandSoundIds.begin(), kAgentIslandSoundIds.end(), soundId) != kAgentIslandSoundIds.end();
}

AssetSearchPlaces AgentIslandSoundPlayer::places() const {
  AssetSearchPlaces places = AssetSearchPlaces::ofProcess();
  places.programPath = programPath_;
  return places;
}

void AgentIslandSoundPlayer::play(std::string_view soundId) {
  if (!isBuiltinSoundId(soundId)) return;
  if (auto file = soundURL(soundId, places())) playUrl(*file);
}

void AgentIslandSoundPlayer::playFile(const std::string& path) {
  if (path.empty()) return;
  std::error_code error;
  if (!fs::exists(fs::path(path), error)) return;
  // Used as given: the host chose the file. The sound facility opens it read-only and only
  // when it is a regular file.
  playUrl(fs::path(path));
}

void AgentIslandSoundPlayer::playUrl(const fs::path& file) {
  auto sound = platform::sound::Sound::fromFile(file.string());
  if (!sound) return;
  sound->setVolume(kAgentIslandSoundVolume);
  platform::sound::Sound* playing = sound.get();
  activeSounds_.push_back(std::move(sound));
  // The sounds are this player's and are destroyed with it, which silences their finish.
  playing->play([this, playing] {
    std::erase_if(activeSounds_, [playing](const auto& s) { return s.get() == playing; });
  });
}

}  // namespace notchbar
