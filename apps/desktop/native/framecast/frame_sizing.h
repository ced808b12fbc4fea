#pragma once
// How large the captured frames are: the whole-display size from the display's point size,
// its current mode and the options; and the pixel size of a captured window.

#include <cstddef>
#include <optional>

#include "apps/desktop/native/framecast/capture_options.h"

namespace framecast {

struct PixelSize {
  std::size_t width = 0;
  std::size_t height = 0;
  bool operator==(const PixelSize&) const = default;
};

struct DisplayGeometry {
  std::size_t widthPoints = 0;
  std::size_t heightPoints = 0;
  std::optional<PixelSize> modePixels;  // none when the current mode cannot be read
};

struct FrameSizing {
  double limit = 0;     // target length of the frame's longer side
  PixelSize output;     // whole-display frames, each side at least 1
  double windowScale = 1;  // window points to captured pixels
  bool operator==(const FrameSizing&) const = default;
};

FrameSizing computeFrameSizing(const CaptureOptions& options, const DisplayGeometry& display);

// The pixel size at which a window of `widthPoints` x `heightPoints` is captured: scaled by
// `windowScale`, brought within `limit`, each side even and at least 2.
PixelSize windowCaptureSize(double widthPoints, double heightPoints, const FrameSizing& sizing);

}  // namespace framecast
