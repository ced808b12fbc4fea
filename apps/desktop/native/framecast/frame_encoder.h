#pragma once
// Turns a captured surface into a JPEG that fits the byte limit. The short form tries once at
// its quality; the long form lowers the quality (0.45, 0.25, 0.1) and then the size (0.75 per
// step, at most four steps, at quality 0.25) until the JPEG fits. A frame that does not fit is
// dropped (none).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "apps/desktop/native/framecast/image.h"
#include "platform/pixel_surface.h"

namespace framecast {

struct EncoderSettings {
  double quality = 0.55;
  std::uint64_t maxBytes = 180'000;
  bool cursorOverlay = false;
};

// Compresses pixels at a quality in 0 ... 1; none when it cannot.
using CompressFunction = std::function<std::optional<std::string>(const ImageView& image, double quality)>;

class FrameEncoder {
 public:
  FrameEncoder(EncoderSettings settings, CompressFunction compress)
      : settings_(settings), compress_(std::move(compress)) {}

  std::optional<std::string> encode(const platform::PixelSurface& surface) const;
  std::optional<std::string> encode(const ImageView& image) const;

 private:
  bool fits(const std::optional<std::string>& data) const { return data && data->size() <= settings_.maxBytes; }

  EncoderSettings settings_;
  CompressFunction compress_;
};

}  // namespace framecast
