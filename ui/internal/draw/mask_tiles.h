#pragma once
// Where a coverage mask is flat. A blurred mask scaled up onto the target costs a filtered
// fetch per device pixel, yet most of a large shadow's mask holds one value (inside the shape)
// or nothing (far outside it); there a plain fill at that alpha, or no drawing at all, puts
// down the same pixels.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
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
// row that are alike. Runs cover the mask exactly, row of tiles by row of tiles. A run stays
// flat with the mask moved by less than one scaled pixel: the samples read then stay within
// the pixel beside the run.
std::vector<MaskRun> maskRuns(const std::uint8_t* data, int width, int height, int stride, int tile);

// The same runs with each run joined to the one below it when both span the same columns and
// are alike (flat at one value, or both varying): a tall shadow's edges and inside become a few
// tall runs, each painted with one call rather than one per row of tiles. They still cover the
// mask exactly.
std::vector<MaskRun> stackRuns(const std::vector<MaskRun>& runs);

// What painting one mask works out that painting it again may use: its runs, and its varying
// runs scaled up for each phase it was painted at (a few, as positions are rounded; see
// maskWithOffscreen).
struct MaskPaintMemory {
  struct Piece {
    int x = 0, y = 0, width = 0, height = 0, stride = 0;  // in device pixels from the mask's corner
    std::vector<std::uint8_t> pixels;
  };
  std::optional<std::vector<MaskRun>> runs;  // stacked (stackRuns)
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<Piece>> scaled;  // by phase, in 1/65536ths
};

// Fills `out` (`outWidth` x `outHeight`, rows `outStride` bytes apart) with the mask scaled up
// `scale` times and filtered bilinearly, sampled at pixel centres as Cairo samples it; `out`'s
// top-left pixel is (`x`, `y`) scaled pixels from the mask's, with the mask moved right and
// down by (`phaseX`, `phaseY`), fractions of a scaled pixel in [0, 1). Samples beyond the mask
// are 0.
void upscaleMask(const std::uint8_t* data, int width, int height, int stride, int scale, int x, int y,
                 std::uint8_t* out, int outWidth, int outHeight, int outStride, double phaseX = 0,
                 double phaseY = 0);

}  // namespace ui
