#pragma once
// Where a coverage mask is flat. A blurred mask scaled up onto the target costs a filtered
// fetch per device pixel, yet most of a large shadow's mask holds one value (inside the shape)
// or nothing (far outside it); there a plain fill at that alpha, or no drawing at all, puts
// down the same pixels.

#include <cstdint>
#include <optional>
#include <vector>

namespace ui {

// A run of whole tiles in one row of tiles, in mask pixels. `flat` is the value every sample
// that bilinear filtering may read for the run holds (samples outside the mask count as 0);
// absent when they differ.
struct MaskRun {
  int x = 0, y = 0, width = 0, height = 0;
  std::optional<std::uint8_t> flat;
  bool operator==(const MaskRun&) const = default;
};

// Splits an 8-bit mask of `width` x `height` (rows `stride` bytes apart) into square tiles of
// `tile` pixels, the last ones in a row or column cut to the mask, and joins neighbours in a
// row that are alike. Runs cover the mask exactly, row of tiles by row of tiles.
std::vector<MaskRun> maskRuns(const std::uint8_t* data, int width, int height, int stride, int tile);

// Fills `out` (`outWidth` x `outHeight`, rows `outStride` bytes apart) with the mask scaled up
// `scale` times and filtered bilinearly, sampled at pixel centres as Cairo samples it; `out`'s
// top-left pixel is (`x`, `y`) scaled pixels from the mask's. Samples beyond the mask are 0.
void upscaleMask(const std::uint8_t* data, int width, int height, int stride, int scale, int x, int y,
                 std::uint8_t* out, int outWidth, int outHeight, int outStride);

}  // namespace ui
