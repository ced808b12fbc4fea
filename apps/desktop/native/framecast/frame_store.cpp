#include "apps/desktop/native/framecast/frame_store.h"

namespace framecast {

void CaptureFrameStore::acceptSurface(const platform::SurfaceRef& surface) {
  if (!onRequest_) {
    jpeg_ = encoder_(*surface);
    return;
  }
  // Take hold of the new surface before letting go of the old one: they may be the same.
  surface->incrementUseCount();
  platform::SurfaceRef held = surface;
  releaseSurface();
  surface_ = std::move(held);
  jpeg_.reset();
}

const std::optional<std::string>& CaptureFrameStore::jpeg() {
  if (surface_) {
    jpeg_ = encoder_(*surface_);
    releaseSurface();
  }
  return jpeg_;
}

void CaptureFrameStore::clear() {
  releaseSurface();
  jpeg_.reset();
}

void CaptureFrameStore::releaseSurface() {
  if (!surface_) return;
  surface_->decrementUseCount();
  surface_.reset();
}

}  // namespace framecast
