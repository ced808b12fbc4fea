#pragma once
// Decoding image files held in memory, as the system's image decoder does for PNG, JPEG, GIF,
// BMP, TIFF and the other formats it knows. The caller bounds the pixel count of what it asks
// to decode, so a small file that declares huge dimensions costs nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::images {

// Pixels in rows from the top, 4 bytes each: red, green, blue, alpha (not premultiplied).
struct Image {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::uint8_t> rgba;
};

// One image of a sequence (an animated GIF's frame) and how long it is shown.
struct Frame {
  Image image;
  int delayMs = 0;
};

class ImageSource {
 public:
  // None when the bytes are not an image in a format the decoder knows.
  static std::optional<ImageSource> create(std::string bytes);

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  // How many images the file holds (an animated GIF's frames; 1 for a still), read from its
  // blocks without decoding any.
  std::size_t imageCount() const;

  // Every image of the file in order, each drawn onto the file's whole canvas as it is shown,
  // with its display time; none when they cannot be decoded or all of them together have more
  // than `maxPixels` pixels.
  std::optional<std::vector<Frame>> frames(std::size_t maxPixels) const;

  // The image at `index` (0: the first of a file that holds several); none when there is no
  // such image, it cannot be decoded, or it has more than `maxPixels` pixels (a later image of
  // a sequence: it and those before it, which it is drawn over).
  std::optional<Image> imageAt(std::size_t index, std::size_t maxPixels) const;

 private:
  ImageSource(std::string bytes, std::size_t width, std::size_t height)
      : bytes_(std::move(bytes)), width_(width), height_(height) {}
  std::string bytes_;
  std::size_t width_ = 0;
  std::size_t height_ = 0;
};

}  // namespace platform::images
