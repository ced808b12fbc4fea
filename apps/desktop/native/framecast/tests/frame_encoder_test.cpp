#include "apps/desktop/native/framecast/frame_encoder.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace framecast {
namespace {

struct Call {
  std::size_t width;
  std::size_t height;
  double quality;
  bool operator==(const Call&) const = default;
};
void PrintTo(const Call& c, std::ostream* out) { *out << c.width << "x" << c.height << "@" << c.quality; }

// A compressor whose output length is chosen by the test from the size and quality asked for;
// the bytes name the call so the result can be told apart.
class FakeCompressor {
 public:
  explicit FakeCompressor(std::function<std::size_t(const Call&)> length) : length_(std::move(length)) {}
  CompressFunction function() {
    return [this](const ImageView& image, double quality) -> std::optional<std::string> {
      const Call call{image.width, image.height, quality};
      calls.push_back(call);
      std::string data = std::to_string(image.width) + "x" + std::to_string(image.height) + "@" + std::to_string(quality);
      data.resize(std::max(data.size(), length_(call)), ' ');
      return data;
    };
  }
  std::vector<Call> calls;

 private:
  std::function<std::size_t(const Call&)> length_;
};

OwnedImage image(std::size_t width, std::size_t height) { return OwnedImage{std::vector<std::uint8_t>(width * height * 4, 128), width, height}; }

const EncoderSettings kLongForm{0.8, 100'000, true};

TEST(FrameEncoder, ShortFormTriesOnceAndDropsAFrameOverTheLimit) {
  FakeCompressor small([](const Call&) { return 1000; });
  EXPECT_TRUE(FrameEncoder({0.55, 180'000, false}, small.function()).encode(image(64, 40).view()));
  FakeCompressor large([](const Call&) { return 180'001; });
  EXPECT_FALSE(FrameEncoder({0.55, 180'000, false}, large.function()).encode(image(64, 40).view()));
  EXPECT_EQ(large.calls, (std::vector<Call>{{64, 40, 0.55}}));
}

TEST(FrameEncoder, LongFormLowersTheQualityUntilTheFrameFits) {
  // Fits neither at the requested quality nor at 0.45, but at 0.25: full size at 0.25.
  FakeCompressor fake([](const Call& c) { return c.quality > 0.3 ? 200'000 : 90'000; });
  const auto data = FrameEncoder(kLongForm, fake.function()).encode(image(1512, 982).view());
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->starts_with("1512x982@0.25"));
  EXPECT_EQ(fake.calls, (std::vector<Call>{{1512, 982, 0.8}, {1512, 982, 0.45}, {1512, 982, 0.25}}));
}

TEST(FrameEncoder, LongFormTriesTheLadderStepsAboveTheRequestedQualityToo) {
  FakeCompressor fake([](const Call& c) { return c.quality == 0.45 ? 50'000 : 200'000; });
  const auto data = FrameEncoder({0.2, 100'000, true}, fake.function()).encode(image(100, 100).view());
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->starts_with("100x100@0.45"));
}

TEST(FrameEncoder, LongFormScalesDownByThreeQuartersAtQualityOneQuarter) {
  // Fits only after two downscales: 0.5625 of the full size in each axis, at quality 0.25.
  FakeCompressor fake([](const Call& c) { return c.width > 900 ? 200'000 : 80'000; });
  const auto data = FrameEncoder(kLongForm, fake.function()).encode(image(1512, 982).view());
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->starts_with("850x552@0.25"));
  EXPECT_EQ(fake.calls.size(), 6u);
  EXPECT_EQ(fake.calls[4], (Call{1134, 736, 0.25}));
  EXPECT_EQ(fake.calls[5], (Call{850, 552, 0.25}));
}

TEST(FrameEncoder, LongFormDropsAFrameThatFitsAfterNoneOfFourDownscales) {
  FakeCompressor fake([](const Call&) { return 100'001; });
  EXPECT_FALSE(FrameEncoder(kLongForm, fake.function()).encode(image(1512, 982).view()));
  // The requested quality, three ladder steps, four downscales, each of the one before.
  ASSERT_EQ(fake.calls.size(), 8u);
  EXPECT_EQ(fake.calls.back(), (Call{477, 310, 0.25}));
}

TEST(Downscale, AveragesTheSourcePixelsEachOutputPixelCovers) {
  // Two columns, black and white; at half width one grey pixel.
  OwnedImage source{{0, 0, 0, 255, 255, 255, 255, 255}, 2, 1};
  const auto half = downscale(source.view(), 0.5);
  ASSERT_EQ(half.width, 1u);
  ASSERT_EQ(half.height, 1u);
  EXPECT_EQ(half.pixels, (std::vector<std::uint8_t>{128, 128, 128, 255}));
  // Four columns to three: each output pixel covers one and a third source pixels.
  OwnedImage ramp{{0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255, 240, 240, 240, 255}, 4, 1};
  const auto three = downscale(ramp.view(), 0.75);
  ASSERT_EQ(three.width, 3u);
  EXPECT_NEAR(three.pixels[0], 22.5, 1);  // (0 + 90/3) * 3/4
  EXPECT_NEAR(three.pixels[4], 135, 1);   // (90*2/3 + 180*2/3) * 3/4
  EXPECT_NEAR(three.pixels[8], 225, 1);   // (180/3 + 240) * 3/4
}

}  // namespace
}  // namespace framecast
