// Draws the running-agent animation and writes it as an endlessly looping GIF:
//   notchbar_running_agent_gif <out.gif>
// Each frame is drawn with Cairo on black; every colour in it is a shade between black and the
// island's orange, so one 256-entry ramp holds them all exactly.

#include <cairo.h>
#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/marks/running_agent_frames.h"
#include "graphics/gobject_handles.h"

namespace {

using notchbar::kRunningAgentDots;
using notchbar::kRunningAgentGifSide;

constexpr double kRingRadius = 0.34;  // of the side
constexpr double kDotRadius = 0.075;

// Frame `f`: the comet's head on dot `f`, each dot behind it dimmer, the rest a faint ring.
graphics::SurfacePtr drawFrame(int f) {
  graphics::SurfacePtr surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kRunningAgentGifSide, kRunningAgentGifSide));
  graphics::CairoPtr cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  cairo_paint(cr.get());
  const double side = kRunningAgentGifSide;
  const auto& orange = notchbar::kAgentIslandOrange;
  for (int d = 0; d < kRunningAgentDots; ++d) {
    const int behind = (f - d + kRunningAgentDots) % kRunningAgentDots;
    const double strength = std::max(0.18, 1.0 - behind * 0.2);
    const double grow = behind == 0 ? 1.35 : 1.0;
    const double angle = -std::numbers::pi / 2 + d * 2 * std::numbers::pi / kRunningAgentDots;
    const double x = side / 2 + kRingRadius * side * std::cos(angle);
    const double y = side / 2 + kRingRadius * side * std::sin(angle);
    cairo_arc(cr.get(), x, y, kDotRadius * side * grow, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr.get(), orange.red * strength, orange.green * strength, orange.blue * strength);
    cairo_fill(cr.get());
  }
  cairo_surface_flush(surface.get());
  return surface;
}

// The ramp from black to orange.
std::vector<GifColorType> ramp() {
  const auto& orange = notchbar::kAgentIslandOrange;
  std::vector<GifColorType> colors(256);
  for (int i = 0; i < 256; ++i) {
    colors[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(std::lround(orange.red * i)),
                                           static_cast<GifByteType>(std::lround(orange.green * i)),
                                           static_cast<GifByteType>(std::lround(orange.blue * i))};
  }
  return colors;
}

// A pixel's place on the ramp, from its red channel, which the orange fills whole.
std::vector<GifByteType> indices(cairo_surface_t* surface) {
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  std::vector<GifByteType> out(static_cast<std::size_t>(kRunningAgentGifSide * kRunningAgentGifSide));
  for (int y = 0; y < kRunningAgentGifSide; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < kRunningAgentGifSide; ++x) {
      out[static_cast<std::size_t>(y * kRunningAgentGifSide + x)] = static_cast<GifByteType>((row[x] >> 16) & 0xff);
    }
  }
  return out;
}

bool fail(GifFileType* gif, const char* what) {
  std::fprintf(stderr, "notchbar_running_agent_gif: %s failed: %s\n", what, GifErrorString(gif->Error));
  int error = 0;
  EGifCloseFile(gif, &error);
  return false;
}

bool write(const char* path) {
  // An asset, readable by all as the other pictures are: made afresh (an earlier file keeps its
  // own mode through a truncation) with the mode any new file gets.
  if (::unlink(path) != 0 && errno != ENOENT) {
    std::fprintf(stderr, "notchbar_running_agent_gif: cannot replace %s: %s\n", path, std::strerror(errno));
    return false;
  }
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    std::fprintf(stderr, "notchbar_running_agent_gif: cannot open %s: %s\n", path, std::strerror(errno));
    return false;
  }
  int error = 0;
  GifFileType* gif = EGifOpenFileHandle(fd, &error);  // owns the descriptor from here on
  if (!gif) {
    ::close(fd);
    std::fprintf(stderr, "notchbar_running_agent_gif: cannot open %s: %s\n", path, GifErrorString(error));
    return false;
  }
  std::vector<GifColorType> colors = ramp();
  ColorMapObject* map = GifMakeMapObject(256, colors.data());
  EGifSetGifVersion(gif, true);
  const int described = EGifPutScreenDesc(gif, kRunningAgentGifSide, kRunningAgentGifSide, 8, 0, map);
  GifFreeMapObject(map);
  if (described == GIF_ERROR) return fail(gif, "the screen description");

  // Loop forever.
  GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  GifByteType loop[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof application, application) == GIF_ERROR ||
      EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR) {
    return fail(gif, "the loop extension");
  }
  for (int f = 0; f < kRunningAgentDots; ++f) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = notchbar::kRunningAgentFrameDelaysMs[static_cast<std::size_t>(f)] / 10;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR) {
      return fail(gif, "a frame's timing");
    }
    if (EGifPutImageDesc(gif, 0, 0, kRunningAgentGifSide, kRunningAgentGifSide, false, nullptr) == GIF_ERROR) {
      return fail(gif, "a frame's description");
    }
    const auto frame = drawFrame(f);
    std::vector<GifByteType> pixels = indices(frame.get());
    for (int y = 0; y < kRunningAgentGifSide; ++y) {
      if (EGifPutLine(gif, pixels.data() + static_cast<std::size_t>(y * kRunningAgentGifSide), kRunningAgentGifSide) ==
          GIF_ERROR) {
        return fail(gif, "a frame's pixels");
      }
    }
  }
  if (EGifCloseFile(gif, &error) == GIF_ERROR) {
    std::fprintf(stderr, "notchbar_running_agent_gif: closing %s failed: %s\n", path, GifErrorString(error));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <out.gif>\n", argv[0]);
    return 2;
  }
  return write(argv[1]) ? 0 : 1;
}
