#pragma once
// Small encoded images made in memory, for the gallery and tests: a PNG and a JPEG of a
// gradient, an animated GIF of solid-colour frames, and an SVG badge.

#include <cstdint>
#include <string>
#include <vector>

namespace ui::samples {

std::string gradientPng(int width, int height);
std::string gradientJpeg(int width, int height);

struct GifFrame {
  std::uint32_t rgb;   // 0xRRGGBB
  int delayCentiseconds;
};
// Every frame fills the whole image with its colour. Up to four distinct colours.
std::string solidGif(int width, int height, const std::vector<GifFrame>& frames);

extern const char* const kBadgeSvg;

}  // namespace ui::samples
