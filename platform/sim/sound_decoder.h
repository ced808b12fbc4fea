#pragma once
// Reads a sound file as far as needed to know it is sound and how long it plays.

#include <chrono>
#include <optional>
#include <string>

namespace platform::sim {

struct DecodedSoundInfo {
  long rate = 0;                 // samples per second
  int channels = 0;
  std::chrono::nanoseconds duration{0};
};

// None when the path is not a regular file (never opened then), cannot be opened, or the
// decoder finds no sound in it.
std::optional<DecodedSoundInfo> probeSoundFile(const std::string& path);

}  // namespace platform::sim
