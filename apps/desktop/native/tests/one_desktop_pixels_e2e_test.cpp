// One desktop across processes: framecast's capture of a display shows the windows another
// program shows there, drawn from that program's own pixels (notchbar's expanded island, dark,
// where the window list puts it), not as the plain panels the desktop draws for windows it
// knows nothing of. ONE_DESKTOP_SNAPSHOT_DIR keeps the captured frame as a PNG.

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/framecast/tests/framecast_fixture.h"
#include "apps/desktop/native/tests/one_desktop_fixture.h"
#include "base/base64.h"

namespace one_desktop_test {
namespace {

// A decoded frame, RGB, three bytes a pixel.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  int brightness(int x, int y) const {
    const auto* p = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
    return (p[0] + p[1] + p[2]) / 3;
  }
  void writePng(const std::string& path) const {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    cairo_surface_flush(surface.get());
    auto* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const auto* s = &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
        auto* d = data + y * stride + x * 4;
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = 255;
      }
    }
    cairo_surface_mark_dirty(surface.get());
    cairo_surface_write_to_png(surface.get(), path.c_str());
  }
};

std::optional<Frame> decode(const std::string& base64) {
  const auto bytes = base::base64Decode(base64);
  if (!bytes) return std::nullopt;
  tjhandle handle = tjInitDecompress();
  Frame f;
  int subsampling = 0, colourspace = 0;
  bool ok = tjDecompressHeader3(handle, bytes->data(), bytes->size(), &f.width, &f.height, &subsampling, &colourspace) == 0;
  if (ok) {
    f.rgb.resize(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height) * 3);
    ok = tjDecompress2(handle, bytes->data(), bytes->size(), f.rgb.data(), f.width, 0, f.height, TJPF_RGB, 0) == 0;
  }
  tjDestroy(handle);
  if (!ok) return std::nullopt;
  return f;
}

TEST_F(OneDesktop, ACaptureOfTheDisplayShowsTheIslandAnotherProgramDrawsWhereItStands) {
  Program notchbar = startNotchbarExpanded();
  auto options = framecast_test::launch({"1"}, notchbar::testing::twoDisplays());
  options.stateFile = stateFile();
  framecast_test::Framecast framecast(std::move(options));
  framecast.waitFor("display-stream-started");
  framecast.request();
  framecast.run();
  const auto line = framecast.line();
  ASSERT_TRUE(line);
  const auto frame = decode(*line);
  ASSERT_TRUE(frame);
  if (const char* dir = std::getenv("ONE_DESKTOP_SNAPSHOT_DIR")) frame->writePng(std::string(dir) + "/one-desktop-island-capture.png");

  // The notebook's 1512 points across the frame's width. The expanded island's window is
  // 680 × 208 points at (416, 0); the island in it is dark, narrower and shorter than the window,
  // which shows nothing around it.
  const double scale = frame->width / 1512.0;
  const auto at = [&](double x, double y) { return frame->brightness(static_cast<int>(x * scale), static_cast<int>(y * scale)); };
  struct Probe {
    const char* where;
    double x, y;
    bool dark;
  };
  const Probe probes[] = {
      {"the island, left of its card", 560, 100, true},
      {"the island, right of its card", 950, 100, true},
      {"the island, below its card", 756, 115, true},
      {"the menu bar, through the island's window beside the island", 430, 20, false},
      {"the desktop beside the island's window", 300, 50, false},
      {"the window below the island", 756, 400, false},
  };
  for (const Probe& p : probes) {
    if (p.dark) {
      EXPECT_LT(at(p.x, p.y), 40) << p.where;
    } else {
      EXPECT_GT(at(p.x, p.y), 60) << p.where;
    }
  }
  // The card's text shows on it: some light pixels on the card's row.
  int light = 0;
  for (double x = 560; x < 950; x += 1) light += at(x, 60) > 150 ? 1 : 0;
  EXPECT_GT(light, 0) << "no text on the island's card";
}

}  // namespace
}  // namespace one_desktop_test
