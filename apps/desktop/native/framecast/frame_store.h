#pragma once
// The latest frame, on the capture queue. On request it holds the newest surface and encodes
// it only when a JPEG is asked for; otherwise it encodes each frame as it arrives. The JPEG is
// kept after delivery, so two requests with no new frame between them get the same bytes.

#include <functional>
#include <optional>
#include <string>

#include "platform/pixel_surface.h"

namespace framecast {

using SurfaceEncoder = std::function<std::optional<std::string>(const platform::PixelSurface& surface)>;

class CaptureFrameStore {
 public:
  CaptureFrameStore(bool onRequest, SurfaceEncoder encoder) : onRequest_(onRequest), encoder_(std::move(encoder)) {}
  ~CaptureFrameStore() { releaseSurface(); }
  CaptureFrameStore(const CaptureFrameStore&) = delete;
  CaptureFrameStore& operator=(const CaptureFrameStore&) = delete;

  void acceptSurface(const platform::SurfaceRef& surface);
  // The JPEG to send now (a held surface is encoded first); none when there is none.
  const std::optional<std::string>& jpeg();
  // Drops the held surface and the JPEG (the display went blank).
  void clear();
  // Drops the held surface only.
  void releaseSurface();

 private:
  const bool onRequest_;
  const SurfaceEncoder encoder_;
  platform::SurfaceRef surface_;
  std::optional<std::string> jpeg_;
};

}  // namespace framecast
