// SVG text as the view kit parses it, then drawn.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/fuzz/image_draw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = ui::ImageData::fromSvg(std::string_view(reinterpret_cast<const char*>(data), size));
  if (image) ui::fuzz::drawEveryFrame(*image);
  return 0;
}
