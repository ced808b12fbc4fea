#pragma once
// Before a kit-against-bare pair is timed, both sides draw the same moments and their frames are
// compared pixel by pixel: a pair whose sides drew different pictures would time different
// work, and a bare side placed from figures of the kit's layout drifts when that layout moves.

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testkit::bench {

// How far two frames of the same picture may be apart: at most `share` of the pixels (0 to 1)
// may differ by more than `levels` (0 to 255) in a channel.
struct Tolerance {
  int levels = 0;
  double share = 0;
};

class FrameCheck {
 public:
  // `name` names the pair in what the check prints and in the files it writes.
  FrameCheck(std::string name, Tolerance tolerance);

  // Compares the two sides' frames of one moment; the moment farthest apart is kept.
  void compare(std::string_view moment, cairo_surface_t* kit, cairo_surface_t* bare);

  // Prints how far apart the frames came (and, when they came farther than the tolerance, says
  // so on the error stream); with `folder`, writes the farthest moment's frames there as
  // `name`-kit.png and `name`-bare.png, and where they differ as `name`-apart.png. True when
  // every moment stayed within the tolerance.
  bool verdict(const std::optional<std::string>& folder) const;

 private:
  struct Frame {
    int width = 0, height = 0, stride = 0;
    std::vector<std::uint8_t> pixels;
  };
  struct Apart {
    std::string moment;
    long beyond = 0;  // pixels that differ by more than the tolerance's levels
    long pixels = 0;  // pixels in the frame
    int largest = 0;  // the largest difference of one channel
    std::string mismatch;  // why the frames could not be compared, if they could not
  };
  bool within(const Apart& apart) const;

  std::string name_;
  Tolerance tolerance_;
  int moments_ = 0;
  std::optional<Apart> farthest_;
  Frame kit_, bare_;  // the farthest moment's frames
};

}  // namespace testkit::bench
