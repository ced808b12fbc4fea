#pragma once
// The few surfaces a capture stream draws into, in turn. A surface is drawn into again only
// once nobody uses it (its use count is 0), as the capture system does; when every surface is
// in use the frame is skipped.

#include <cstddef>
#include <vector>

#include "platform/pixel_surface.h"

namespace platform::sim {

class SurfacePool {
 public:
  SurfacePool(std::size_t width, std::size_t height, std::size_t depth) : width_(width), height_(height), depth_(depth) {}

  // A surface to draw the next frame into; null when all are in use.
  SurfaceRef next() {
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
      auto& candidate = surfaces_[(turn_ + i) % surfaces_.size()];
      if (!candidate->isInUse()) {
        turn_ = (turn_ + i + 1) % surfaces_.size();
        return candidate;
      }
    }
    if (surfaces_.size() >= depth_) return nullptr;
    surfaces_.push_back(std::make_shared<PixelSurface>(width_, height_));
    return surfaces_.back();
  }

 private:
  std::size_t width_;
  std::size_t height_;
  std::size_t depth_;
  std::size_t turn_ = 0;
  std::vector<SurfaceRef> surfaces_;
};

}  // namespace platform::sim
