#pragma once
// The companions' photos, decoded from the Base64 JPEG text the host repeats in every update.
// Each distinct text is decoded once: its picture, or its failure, is kept under the text, so a
// broken photo is not tried again. Sixteen texts at most are kept; a seventeenth empties the
// store first.
//
// One store serves the whole process, as the island's marks are built deep inside views whose
// interfaces take no store; it locks itself so a test may also use it from another thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/image.h"

namespace notchbar {

class AgentIslandCompanionAvatarStore {
 public:
  static constexpr std::size_t kCapacity = 16;

  // Turns a photo's bytes into a picture; none when they are not one.
  using Decoder = std::function<std::optional<ui::ImageData>(std::string_view bytes)>;

  // The system's image decoding: a header that claims more pixels than the decoder's cap is
  // refused before anything is decoded.
  static std::optional<ui::ImageData> decodePhoto(std::string_view bytes);

  explicit AgentIslandCompanionAvatarStore(Decoder decode = decodePhoto);

  static AgentIslandCompanionAvatarStore& shared();

  // The photo for this text: strict Base64 (a line break, a blank or a "data:" prefix fail)
  // of bytes that decode as a picture; none otherwise.
  std::optional<ui::ImageData> image(const std::string& jpegBase64);

  std::size_t count() const;
  // Forgets every photo; for tests of the shared store.
  void clear();

 private:
  Decoder decode_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::optional<ui::ImageData>> cache_;
};

}  // namespace notchbar
