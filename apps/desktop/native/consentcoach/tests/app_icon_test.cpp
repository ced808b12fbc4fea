// The drag's image is the icon the card shows, drawn at the scale the drag asks for.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "apps/desktop/native/consentcoach/app_icon.h"
#include "testkit/temp_dir.h"

namespace consentcoach {
namespace {

std::uint32_t centrePixel(const platform::app::Image& image, double scale) {
  const int side = static_cast<int>(image.size().width * scale);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side * side), 0);
  image.draw({reinterpret_cast<std::uint8_t*>(pixels.data()), side, side, side * 4}, scale);
  return pixels[static_cast<std::size_t>(side / 2 * side + side / 2)];
}

TEST(AppIcon, TheDragImageIsTheBundlesIconAt64Points) {
  testkit::TempDir dir("consentcoach-icon");
  const std::string bundle = dir.path() + "/Operilo.app";
  std::filesystem::create_directories(bundle + "/Contents");
  const auto icon = loadAppIcon(bundle);  // no icon of its own: the generic application icon
  ASSERT_TRUE(icon.has_value());
  const auto image = dragImage(icon);
  EXPECT_EQ(image->size().width, 64);
  EXPECT_EQ(image->size().height, 64);
  EXPECT_EQ(image->accessibilityDescription(), "Velonix");
  for (const double scale : {1.0, 2.0}) {
    const std::uint32_t pixel = centrePixel(*image, scale);
    EXPECT_EQ(pixel >> 24, 0xffu) << "scale " << scale << ": " << std::hex << pixel;
  }
  // Without an icon the image is left empty rather than drawn with something else.
  EXPECT_EQ(centrePixel(*dragImage(std::nullopt), 1), 0u);
}

}  // namespace
}  // namespace consentcoach
