#pragma once
// A shared pixel surface as the capture system hands it out: 32-bit BGRA pixels in rows of
// `bytesPerRow` bytes. The capture system reuses a surface's memory for a later frame once its
// use count is back at 0, so a holder that keeps a frame beyond the callback raises the count
// while it holds it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class PixelSurface {
 public:
  PixelSurface(std::size_t width, std::size_t height)
      : width_(width), height_(height), pixels_(width * height * 4) {}

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  std::size_t bytesPerRow() const { return width_ * 4; }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::uint8_t* data() { return pixels_.data(); }

  void incrementUseCount() { useCount_.fetch_add(1); }
  void decrementUseCount() { useCount_.fetch_sub(1); }
  bool isInUse() const { return useCount_.load() > 0; }

 private:
  std::size_t width_;
  std::size_t height_;
  std::vector<std::uint8_t> pixels_;
  std::atomic<int> useCount_{0};
};

using SurfaceRef = std::shared_ptr<PixelSurface>;

// The four-character code of 32-bit BGRA pixels.
inline constexpr std::uint32_t kPixelFormatBGRA = 0x42475241;

}  // namespace platform
