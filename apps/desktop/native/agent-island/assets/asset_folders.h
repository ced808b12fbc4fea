#pragma once
// The folders the program's own files are looked for in (the built-in sounds, the mascot
// pictures, the running-agent animation), in order: the environment's asset folder, the folder
// that holds the program, and the working directory's source tree.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace notchbar {

// What the search starts from.
struct AssetSearchPlaces {
  std::optional<std::string> assetDirectory;  // the environment's asset folder; empty counts as unset
  std::optional<std::string> programPath;     // the first command-line argument, as invoked; empty counts as none
  std::filesystem::path workingDirectory;

  // The process's now: its environment, its first argument and its working directory.
  static AssetSearchPlaces ofProcess();
};

// The folders to look in, in search order, whether or not they exist. A relative program path
// is taken against the working directory.
std::vector<std::filesystem::path> agentIslandAssetFolders(const AssetSearchPlaces& places);

}  // namespace notchbar
