#include "apps/desktop/native/framecast/frame_sizing.h"

#include <algorithm>

namespace framecast {
namespace {

constexpr double kLongFormLimit = 4096;
constexpr double kShortFormLimit = 1280;

std::size_t atLeastOne(double value) {
  const auto whole = static_cast<std::size_t>(value);
  return whole == 0 ? 1 : whole;
}

// Encoders want even sides; a side that would come out below 3 is taken as 2.
std::size_t evenSide(double value) {
  const auto even = static_cast<std::size_t>(value) & ~static_cast<std::size_t>(1);
  return even < 3 ? 2 : even;
}

}  // namespace

FrameSizing computeFrameSizing(const CaptureOptions& options, const DisplayGeometry& display) {
  FrameSizing sizing;
  double w = static_cast<double>(display.widthPoints);
  double h = static_cast<double>(display.heightPoints);
  sizing.limit = options.cursorOverlay ? kLongFormLimit : kShortFormLimit;
  if (options.maxDim != 0) {
    const double longerPoints = std::max(w, h);
    if (display.modePixels && static_cast<double>(display.modePixels->width) > w &&
        static_cast<double>(display.modePixels->height) > h) {
      w = static_cast<double>(display.modePixels->width);
      h = static_cast<double>(display.modePixels->height);
    }
    // maxDim lowers nothing: it only lets the frame grow past the display's point size.
    sizing.limit = std::max(std::min(sizing.limit, longerPoints), static_cast<double>(options.maxDim));
    if (display.modePixels) {
      const double divisor = std::max(1.0, static_cast<double>(display.heightPoints));
      sizing.windowScale = std::max(1.0, static_cast<double>(display.modePixels->height) / divisor);
    }
  }
  const double longer = std::max(w, h);
  const double scale = longer > 0 ? std::min(1.0, sizing.limit / longer) : 1.0;
  sizing.output = PixelSize{atLeastOne(w * scale), atLeastOne(h * scale)};
  return sizing;
}

PixelSize windowCaptureSize(double widthPoints, double heightPoints, const FrameSizing& sizing) {
  const double w = widthPoints * sizing.windowScale;
  const double h = heightPoints * sizing.windowScale;
  const double longer = std::max(w, h);
  const double f = longer > 0 ? std::min(1.0, sizing.limit / longer) : 1.0;
  return PixelSize{evenSide(w * f), evenSide(h * f)};
}

}  // namespace framecast
