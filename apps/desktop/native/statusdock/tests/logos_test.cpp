// Logos: decoded once and kept, the product mark behind the sentinel, the status icon in its
// four variants and the host's own icon under a custom name, drawn and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "apps/desktop/native/statusdock/logos.h"
#include "testkit/temp_dir.h"
#include "ui/render.h"

namespace statusdock {
namespace {

namespace app = platform::app;

// One image drawn at 4 pixels per point, read as un-premultiplied RGBA.
class Pixels {
 public:
  explicit Pixels(const app::Image& image, double scale = 4)
      : width_(static_cast<int>(image.size().width * scale)), height_(static_cast<int>(image.size().height * scale)),
        data_(static_cast<std::size_t>(width_ * height_)) {
    image.draw({reinterpret_cast<std::uint8_t*>(data_.data()), width_, height_, width_ * 4}, scale);
  }
  int width() const { return width_; }
  std::uint32_t alpha(int x, int y) const { return at(x, y) >> 24; }
  // The colour as 0xRRGGBB, un-premultiplied; 0 where nothing is drawn.
  std::uint32_t rgb(int x, int y) const {
    const std::uint32_t p = at(x, y);
    const std::uint32_t a = p >> 24;
    if (a == 0) return 0;
    const auto channel = [&](int shift) { return (((p >> shift) & 0xFF) * 255 + a / 2) / a; };
    return channel(16) << 16 | channel(8) << 8 | channel(0);
  }

 private:
  std::uint32_t at(int x, int y) const { return data_[static_cast<std::size_t>(y * width_ + x)]; }
  int width_;
  int height_;
  std::vector<std::uint32_t> data_;
};

// Points of the 18-point icon, in pixels at scale 4: inside the mark clear of its chevron and
// strands; the remote-control dot's centre (4.5, 4.5); the middle of the clear ring around it
// (2.875 points out); and outside the mark altogether.
constexpr int kMarkX = 37, kMarkY = 21;
constexpr int kDotX = 18, kDotY = 18;
constexpr int kRingX = 18, kRingY = 29;
constexpr int kOutsideX = 68, kOutsideY = 68;

TEST(StatusIcon, FourVariantsInTheirColoursEachMadeOnce) {
  Logos logos(HostBrand::Values{"Tavik", nullptr});
  struct Variant {
    bool dark;
    bool controlled;
    std::uint32_t mark;
  };
  for (const Variant v : {Variant{false, false, 0x000000}, Variant{true, false, 0xFFFFFF},
                          Variant{false, true, 0x000000}, Variant{true, true, 0xFFFFFF}}) {
    SCOPED_TRACE(std::to_string(v.dark) + std::to_string(v.controlled));
    const app::ImageRef icon = logos.statusIcon(v.dark, v.controlled);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(logos.statusIcon(v.dark, v.controlled), icon);
    EXPECT_FALSE(icon->isTemplate());
    EXPECT_EQ(icon->size(), (platform::Size{18, 18}));
    EXPECT_EQ(icon->accessibilityDescription(), "Tavik");
    const Pixels pixels(*icon);
    EXPECT_EQ(pixels.rgb(kMarkX, kMarkY), v.mark);
    EXPECT_EQ(pixels.alpha(kOutsideX, kOutsideY), 0u);
    if (v.controlled) {
      EXPECT_EQ(pixels.rgb(kDotX, kDotY), 0xFF9F0Au);
      EXPECT_EQ(pixels.alpha(kRingX, kRingY), 0u);
    } else {
      EXPECT_EQ(pixels.rgb(kDotX, kDotY), v.mark);
      EXPECT_EQ(pixels.rgb(kRingX, kRingY), v.mark);
    }
  }
  EXPECT_NE(logos.statusIcon(false, false), logos.statusIcon(true, false));
}

TEST(StatusIcon, StrandsAreGreyBandsOverTheMark) {
  const std::string svg = Logos::statusIconSvg(true, false);
  EXPECT_NE(svg.find("fill=\"#686868\" fill-opacity=\"0.58\""), std::string::npos);
  EXPECT_EQ(Logos::statusIconSvg(false, false).find("#686868"), std::string::npos);
  EXPECT_NE(Logos::statusIconSvg(false, true).find("fill=\"#FF9F0A\""), std::string::npos);
  EXPECT_EQ(Logos::statusIconSvg(false, false).find("#FF9F0A"), std::string::npos);
}

// A 20 × 20 PNG of one colour.
std::string writeSolidPng(const testkit::TempDir& dir, const std::string& name, double r, double g, double b) {
  const std::string path = dir.file(name);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return path;
}

TEST(StatusIcon, UnderACustomNameTheHostIconWithTheDotInItsOwnColours) {
  testkit::TempDir dir("logos");
  const auto icon = HostBrand::iconFrom(writeSolidPng(dir, "host.png", 0, 0, 1).c_str());
  ASSERT_NE(icon, nullptr);
  Logos logos(HostBrand::Values{"Acme", icon});
  const app::ImageRef plain = logos.statusIcon(false, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(logos.statusIcon(true, false), plain);  // one image for both menu bars
  EXPECT_FALSE(plain->isTemplate());
  EXPECT_EQ(plain->size(), (platform::Size{18, 18}));
  EXPECT_EQ(plain->accessibilityDescription(), "Acme");
  EXPECT_EQ(Pixels(*plain).rgb(kDotX, kDotY), 0x0000FFu);

  const app::ImageRef controlled = logos.statusIcon(true, true);
  ASSERT_NE(controlled, nullptr);
  EXPECT_EQ(logos.statusIcon(false, true), controlled);
  EXPECT_EQ(controlled->accessibilityDescription(), "Acme");
  const Pixels pixels(*controlled);
  EXPECT_EQ(pixels.rgb(kDotX, kDotY), 0xFF9F0Au);
  EXPECT_EQ(pixels.alpha(kRingX, kRingY), 0u);
  EXPECT_EQ(pixels.rgb(kOutsideX, kOutsideY), 0x0000FFu);
}

TEST(StatusIcon, UnderACustomNameWithoutAnIconThereIsNone) {
  Logos logos(HostBrand::Values{"", nullptr});
  for (const bool controlled : {false, true}) EXPECT_EQ(logos.statusIcon(false, controlled), nullptr);
}

const std::string kSquareSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)svg";

TEST(LogoImages, SvgTextIsDecodedOnceIntoATemplateAndBadTextIsNeverKept) {
  Logos logos(HostBrand::Values{"Tavik", nullptr});
  const LogoRef square = logos.image(kSquareSvg);
  ASSERT_NE(square, nullptr);
  EXPECT_TRUE(square->isTemplate);
  EXPECT_EQ(logos.image(kSquareSvg), square);
  for (const char* bad : {"", "not svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">"}) {
    EXPECT_EQ(logos.image(bad), nullptr);
    EXPECT_EQ(logos.image(bad), nullptr);
  }
}

TEST(LogoImages, TheSentinelIsTheMarkUnderTheDefaultNameAndTheHostIconUnderACustomOne) {
  Logos plain(HostBrand::Values{"Tavik", nullptr});
  const LogoRef mark = plain.image("tavik:mark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->isTemplate);
  EXPECT_EQ(mark->data.size(), (ui::Size{24, 24}));
  EXPECT_EQ(plain.image("tavik:mark"), mark);

  testkit::TempDir dir("logos");
  const auto icon = HostBrand::iconFrom(writeSolidPng(dir, "host.png", 1, 0, 0).c_str());
  Logos custom(HostBrand::Values{"Acme", icon});
  const LogoRef host = custom.image("tavik:mark");
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(host->isTemplate);
  EXPECT_EQ(host->data.size(), (ui::Size{20, 20}));
  Logos iconless(HostBrand::Values{"Acme", nullptr});
  EXPECT_EQ(iconless.image("tavik:mark"), nullptr);
}

TEST(LogoImages, ReferencesToOtherFilesAreNotLoaded) {
  testkit::TempDir dir("logos");
  const std::string red = writeSolidPng(dir, "red.png", 1, 0, 0);
  const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="20" height="20">)svg"
                          R"svg(<rect width="4" height="4"/><image width="20" height="20" xlink:href="file://)svg" +
                          red + R"svg("/></svg>)svg";
  Logos logos(HostBrand::Values{"Tavik", nullptr});
  const LogoRef logo = logos.image(svg);
  ASSERT_NE(logo, nullptr);
  const ui::Bitmap bitmap = ui::renderBitmap(ui::image(logo->data), {20, 20}, 1);
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const ui::Rgba c = bitmap.at(x, y);
      ASSERT_FALSE(c.a > 0 && c.r > 0.5 && c.g < 0.5) << x << "," << y;
    }
  }
  EXPECT_GT(bitmap.at(1, 1).a, 0.9);  // what the document draws itself is there
}

TEST(HostIcon, ReadFromPngOrSvgFilesAndNoneOtherwise) {
  testkit::TempDir dir("logos");
  EXPECT_NE(HostBrand::iconFrom(writeSolidPng(dir, "a.png", 0, 1, 0).c_str()), nullptr);
  const auto svg = HostBrand::iconFrom(dir.write("a.svg", kSquareSvg).c_str());
  ASSERT_NE(svg, nullptr);
  EXPECT_EQ(svg->size(), (ui::Size{10, 10}));
  EXPECT_EQ(HostBrand::iconFrom(nullptr), nullptr);
  EXPECT_EQ(HostBrand::iconFrom(dir.file("missing.png").c_str()), nullptr);
  EXPECT_EQ(HostBrand::iconFrom(dir.write("junk.png", "not an image").c_str()), nullptr);
  EXPECT_EQ(HostBrand::iconFrom(dir.path().c_str()), nullptr);
}

// Seven levels of ten uses each: a few hundred bytes that would draw ten million squares.
std::string nestedUsesSvg() {
  std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><defs><rect id="l0" width="1" height="1"/>)svg";
  for (int level = 1; level <= 7; ++level) {
    svg += "<g id=\"l" + std::to_string(level) + "\">";
    for (int i = 0; i < 10; ++i) svg += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
    svg += "</g>";
  }
  return svg + R"svg(</defs><use href="#l7"/></svg>)svg";
}

TEST(LogoView, AnyLogoTakesItsSquareAndOneThatMakesNoImageStaysEmpty) {
  Logos logos(HostBrand::Values{"Tavik", nullptr});
  struct Case {
    std::string name;
    std::string svg;
    bool image;
  };
  for (const Case& c : {Case{"square", kSquareSvg, true}, Case{"mark", "tavik:mark", true}, Case{"broken", "broken", false},
                        Case{"asks too much", nestedUsesSvg(), false}}) {
    SCOPED_TRACE(c.name);
    const base::Json dump = ui::dumpRenderTree(logoView(logos, c.svg, ui::Color::black(), 20), {100, 100});
    EXPECT_EQ(dump["frame"], (base::Json{40, 40, 20, 20}));
    EXPECT_EQ(dump.dump().find("\"image\"") != std::string::npos, c.image) << dump.dump();
  }
}

TEST(LogoImages, NewLogosInEveryViewKeepTheCacheWithinItsLimits) {
  Logos logos(HostBrand::Values{"Tavik", nullptr});
  const std::string filler(64 * 1024, 'x');
  LogoRef latest;
  for (int i = 0; i < 300; ++i) {
    latest = logos.image(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><!-- )svg" +
                         std::to_string(i) + filler + R"svg( --><rect width="10" height="10"/></svg>)svg");
    ASSERT_NE(latest, nullptr);
  }
  EXPECT_LE(logos.cachedCount(), Logos::kCacheLimits.entries);
  EXPECT_LE(logos.cachedCount() * 2 * filler.size(), Logos::kCacheLimits.bytes);
  EXPECT_EQ(logos.image(R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><!-- )svg" + std::to_string(299) +
                        filler + R"svg( --><rect width="10" height="10"/></svg>)svg"),
            latest);
}

}  // namespace
}  // namespace statusdock
