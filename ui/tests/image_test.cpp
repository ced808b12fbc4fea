// Decoding images, and SVG that must not reach outside its own text.

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "ui/image.h"
#include "ui/render.h"
#include "ui/gallery/sample_images.h"
#include "ui/shape_view.h"
#include "ui/tests/dump_queries.h"

namespace ui {
namespace {

TEST(ImageDecoding, RasterFormatsFromBytesAndFiles) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string format;
  };
  for (const Case& c : {Case{"png", samples::gradientPng(30, 20), "png"},
                        Case{"jpeg", samples::gradientJpeg(30, 20), "jpeg"},
                        Case{"gif", samples::solidGif(30, 20, {{0xff0000, 5}}), "gif"}}) {
    std::string error;
    auto image = ImageData::fromBytes(c.bytes, &error);
    ASSERT_TRUE(image) << c.name << ": " << error;
    EXPECT_EQ(image->format(), c.format);
    EXPECT_EQ(image->size(), (Size{30, 20})) << c.name;
  }
  const auto path = std::filesystem::temp_directory_path() / "ui_image_test.png";
  std::ofstream(path, std::ios::binary) << samples::gradientPng(40, 10);
  auto fromFile = ImageData::fromFile(path.string(), nullptr, 2);
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->size(), (Size{20, 5}));  // two pixels per point
  std::filesystem::remove(path);
}

TEST(ImageDecoding, RefusesWhatItCannotRead) {
  std::string error;
  EXPECT_FALSE(ImageData::fromBytes("", &error));
  EXPECT_FALSE(ImageData::fromBytes("<svg xmlns='http://www.w3.org/2000/svg'/>", &error));
  EXPECT_NE(error.find("not a PNG"), std::string::npos);
  const std::string png = samples::gradientPng(30, 20);
  EXPECT_FALSE(ImageData::fromBytes(png.substr(0, 40), &error));  // header only
  EXPECT_FALSE(ImageData::fromFile("/nonexistent/file.png", &error));
  EXPECT_FALSE(ImageData::fromSvg("<svg", &error));
}

// A one-pixel GIF whose header claims a logical screen of width × height, with frames of
// that one pixel: every frame is still composited onto the whole screen.
std::string gifClaiming(int width, int height, int frames) {
  std::string gif = samples::solidGif(1, 1, std::vector<samples::GifFrame>(frames, {0xff0000, 5}));
  gif[6] = static_cast<char>(width & 0xff);
  gif[7] = static_cast<char>(width >> 8);
  gif[8] = static_cast<char>(height & 0xff);
  gif[9] = static_cast<char>(height >> 8);
  return gif;
}

// A small JPEG whose frame header claims width × height.
std::string jpegClaiming(int width, int height) {
  std::string jpeg = samples::gradientJpeg(8, 8);
  const auto sof = jpeg.find("\xff\xc0");
  if (sof == std::string::npos) return {};
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height & 0xff);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width & 0xff);
  return jpeg;
}

TEST(ImageDecoding, RefusesSizesClaimedBeyondWhatItWouldDraw) {
  struct Case {
    const char* why;
    std::string bytes;
    const char* error;
  };
  // A few bytes of header once made the GIF loader ask for 14.8 GB.
  for (const Case& c : {Case{"a GIF screen of 60000 x 60000", gifClaiming(60000, 60000, 1), "gif image too large"},
                        Case{"a JPEG of 65000 x 65000", jpegClaiming(65000, 65000), "jpeg image too large"},
                        Case{"three frames of an allowed 4000 x 4000 screen", gifClaiming(4000, 4000, 3),
                             "gif image too large"}}) {
    ASSERT_FALSE(c.bytes.empty()) << c.why;
    std::string error;
    EXPECT_FALSE(ImageData::fromBytes(c.bytes, &error)) << c.why;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.why << ": " << error;
  }
  // A claimed screen larger than the frames, within bounds, still decodes at the screen's size.
  std::string error;
  auto image = ImageData::fromBytes(gifClaiming(400, 300, 3), &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->frameCount(), 3u);
  EXPECT_EQ(image->size(), (Size{400, 300}));
}

TEST(ImageDecoding, GifFramesKeepTheirColoursAndDelays) {
  auto gif = ImageData::fromBytes(samples::solidGif(4, 4, {{0xff0000, 10}, {0x00ff00, 25}, {0x0000ff, 7}}));
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->frameCount(), 3u);
  EXPECT_EQ(gif->frameDelaysMs(), (std::vector<int>{100, 250, 70}));
  const Rgba expected[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (std::size_t i = 0; i < 3; ++i) {
    const Bitmap b = renderBitmap(image(gif->frame(i)), {4, 4}, 1);
    const Rgba c = b.at(2, 2);
    EXPECT_NEAR(c.r, expected[i].r, 0.02) << i;
    EXPECT_NEAR(c.g, expected[i].g, 0.02) << i;
    EXPECT_NEAR(c.b, expected[i].b, 0.02) << i;
  }
}

TEST(ImageView, AspectFitFillAndTemplateTint) {
  auto png = ImageData::fromBytes(samples::gradientPng(40, 20));
  ASSERT_TRUE(png);
  struct Case {
    ImageOptions options;
    Size expected;
  };
  for (const Case& c : {Case{{}, {40, 20}}, Case{{true, std::nullopt, false}, {100, 100}},
                        Case{{true, ContentMode::fit, false}, {100, 50}},
                        Case{{true, ContentMode::fill, false}, {200, 100}}}) {
    const base::Json dump = dumpRenderTree(image(*png, c.options).accessibilityLabel("i").frame(100, 100), {100, 100});
    EXPECT_EQ(testing::frameOf(testing::labelled(dump, "i")).size(), c.expected);
  }
  const Bitmap tinted =
      renderBitmap(image(*png, {true, std::nullopt, true}).foregroundColor(Color::rgb(0, 1, 0)), {10, 10}, 1);
  const Rgba c = tinted.at(1, 1);
  EXPECT_NEAR(c.g, 1, 0.02);
  EXPECT_NEAR(c.r, 0, 0.02);
}

// Watches a file for being opened or read while it exists.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& path) : fd_(inotify_init1(IN_NONBLOCK)) {
    if (fd_ >= 0) watch_ = inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS);
  }
  ~OpenWatch() {
    if (fd_ >= 0) close(fd_);
  }
  bool valid() const { return fd_ >= 0 && watch_ >= 0; }
  bool touched() const {
    char buffer[4096];
    return read(fd_, buffer, sizeof buffer) > 0;
  }

 private:
  int fd_;
  int watch_ = -1;
};

TEST(SvgIsolation, ExternalReferencesAreNeitherReadNorDrawn) {
  const auto dir = std::filesystem::temp_directory_path() / "ui_svg_isolation";
  std::filesystem::create_directories(dir);
  const std::string pngPath = (dir / "red.png").string();
  const std::string svgPath = (dir / "shape.svg").string();
  const std::string cssPath = (dir / "style.css").string();
  {
    // An image, a second SVG and a stylesheet, each of which would paint the canvas if loaded.
    std::ofstream(pngPath, std::ios::binary) << samples::gradientPng(40, 40);
    std::ofstream(svgPath) << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                              "<rect id='r' width='40' height='40' fill='red'/></svg>";
    std::ofstream(cssPath) << "rect { fill: red; }";
  }
  struct Case {
    std::string name;
    std::string body;
    std::string watched;
  };
  const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                           "width='40' height='40'>";
  const std::vector<Case> cases = {
      {"image by absolute path", "<image href='" + pngPath + "' width='40' height='40'/>", pngPath},
      {"image by file URL", "<image xlink:href='file://" + pngPath + "' width='40' height='40'/>", pngPath},
      {"image by relative path", "<image href='red.png' width='40' height='40'/>", pngPath},
      {"use of another document", "<use href='file://" + svgPath + "#r'/>", svgPath},
      {"stylesheet import", "<style>@import url(file://" + cssPath + ");</style><rect width='40' height='40' fill='none'/>",
       cssPath},
  };
  for (const Case& c : cases) {
    OpenWatch watch(c.watched);
    ASSERT_TRUE(watch.valid()) << c.name;
    auto svg = ImageData::fromSvg(head + c.body + "</svg>");
    ASSERT_TRUE(svg) << c.name;
    const Bitmap b = renderBitmap(image(*svg), {40, 40}, 1);
    int painted = 0;
    for (auto p : b.pixels) painted += (p >> 24) != 0;
    EXPECT_EQ(painted, 0) << c.name;
    EXPECT_FALSE(watch.touched()) << c.name << " opened " << c.watched;
  }
  // Inline content still draws.
  auto inlineSvg = ImageData::fromSvg(head + "<rect width='40' height='40' fill='#00ff00'/></svg>");
  ASSERT_TRUE(inlineSvg);
  EXPECT_NEAR(renderBitmap(image(*inlineSvg), {40, 40}, 1).at(20, 20).g, 1, 0.01);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ui
