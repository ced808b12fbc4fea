#pragma once
// BGRA pixels as the encoder sees them: a borrowed view (of a captured surface) or an owned
// image (a downscaled copy).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace framecast {

struct ImageView {
  const std::uint8_t* pixels = nullptr;
  std::size_t width = 0;
  std::size_t height = 0;
  std::size_t bytesPerRow = 0;
};

struct OwnedImage {
  std::vector<std::uint8_t> pixels;
  std::size_t width = 0;
  std::size_t height = 0;

  ImageView view() const { return ImageView{pixels.data(), width, height, width * 4}; }
};

// The image scaled by `factor` (below 1) in both axes, each side truncated and at least 1;
// every output pixel is the average of the source pixels it covers.
OwnedImage downscale(const ImageView& source, double factor);

}  // namespace framecast
