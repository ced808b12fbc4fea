#include "apps/desktop/native/framecast/image.h"

#include <algorithm>
#include <cmath>

namespace framecast {
namespace {

// For each output index along one axis, the source range it covers and the weights of its
// first and last source samples (the ones only partly covered).
struct Span {
  std::size_t first = 0;
  std::size_t last = 0;  // inclusive
  double firstWeight = 1;
  double lastWeight = 1;
};

std::vector<Span> spans(std::size_t sourceLength, std::size_t outputLength) {
  std::vector<Span> out(outputLength);
  const double step = static_cast<double>(sourceLength) / static_cast<double>(outputLength);
  for (std::size_t i = 0; i < outputLength; ++i) {
    const double begin = static_cast<double>(i) * step;
    const double end = std::min(static_cast<double>(sourceLength), begin + step);
    Span& s = out[i];
    s.first = static_cast<std::size_t>(begin);
    s.last = std::min(sourceLength - 1, static_cast<std::size_t>(std::ceil(end)) - 1);
    s.firstWeight = std::min(end, static_cast<double>(s.first + 1)) - begin;
    s.lastWeight = s.last == s.first ? s.firstWeight : end - static_cast<double>(s.last);
  }
  return out;
}

double weightAt(const Span& s, std::size_t index) {
  if (index == s.first) return s.firstWeight;
  if (index == s.last) return s.lastWeight;
  return 1;
}

}  // namespace

OwnedImage downscale(const ImageView& source, double factor) {
  OwnedImage out;
  out.width = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(source.width) * factor));
  out.height = std::max<std::size_t>(1, static_cast<std::size_t>(static_cast<double>(source.height) * factor));
  out.pixels.resize(out.width * out.height * 4);
  if (source.width == 0 || source.height == 0) return out;
  const auto columns = spans(source.width, out.width);
  const auto rows = spans(source.height, out.height);
  std::vector<double> accumulated(out.width * 4);
  for (std::size_t oy = 0; oy < out.height; ++oy) {
    std::fill(accumulated.begin(), accumulated.end(), 0.0);
    double rowWeights = 0;
    const Span& row = rows[oy];
    for (std::size_t sy = row.first; sy <= row.last; ++sy) {
      const double wy = weightAt(row, sy);
      rowWeights += wy;
      const std::uint8_t* line = source.pixels + sy * source.bytesPerRow;
      for (std::size_t ox = 0; ox < out.width; ++ox) {
        const Span& column = columns[ox];
        double* acc = &accumulated[ox * 4];
        for (std::size_t sx = column.first; sx <= column.last; ++sx) {
          const double w = wy * weightAt(column, sx);
          const std::uint8_t* p = line + sx * 4;
          acc[0] += w * p[0];
          acc[1] += w * p[1];
          acc[2] += w * p[2];
          acc[3] += w * p[3];
        }
      }
    }
    std::uint8_t* target = &out.pixels[oy * out.width * 4];
    for (std::size_t ox = 0; ox < out.width; ++ox) {
      const Span& column = columns[ox];
      double columnWeights = 0;
      for (std::size_t sx = column.first; sx <= column.last; ++sx) columnWeights += weightAt(column, sx);
      const double total = rowWeights * columnWeights;
      for (int c = 0; c < 4; ++c) {
        target[ox * 4 + c] = static_cast<std::uint8_t>(std::clamp(std::lround(accumulated[ox * 4 + c] / total), 0L, 255L));
      }
    }
  }
  return out;
}

}  // namespace framecast
