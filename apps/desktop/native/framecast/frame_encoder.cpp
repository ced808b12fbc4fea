#include "apps/desktop/native/framecast/frame_encoder.h"

namespace framecast {
namespace {

constexpr double kQualityLadder[] = {0.45, 0.25, 0.1};
constexpr double kDownscaleStep = 0.75;
constexpr int kDownscaleTries = 4;
constexpr double kDownscaleQuality = 0.25;

}  // namespace

std::optional<std::string> FrameEncoder::encode(const platform::PixelSurface& surface) const {
  return encode(ImageView{surface.data(), surface.width(), surface.height(), surface.bytesPerRow()});
}

std::optional<std::string> FrameEncoder::encode(const ImageView& image) const {
  auto data = compress_(image, settings_.quality);
  if (!settings_.cursorOverlay) return fits(data) ? data : std::nullopt;

  // The ladder does not look at the requested quality: a step above it is tried as well.
  for (const double q : kQualityLadder) {
    if (fits(data)) return data;
    data = compress_(image, q);
  }
  OwnedImage scaled;
  ImageView current = image;
  for (int i = 0; i < kDownscaleTries && !fits(data); ++i) {
    scaled = downscale(current, kDownscaleStep);
    current = scaled.view();
    data = compress_(current, kDownscaleQuality);
  }
  return fits(data) ? data : std::nullopt;
}

}  // namespace framecast
