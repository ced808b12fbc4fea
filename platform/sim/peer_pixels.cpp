// A peer's windows drawn from their pixels: see peer_pixels.h.

#include "platform/sim/peer_pixels.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "platform/sim/own_window_pixels.h"
#include "platform/sim/peers_facet.h"

namespace platform::sim {
namespace {

// The largest picture side asked for or drawn; the whole picture also keeps within what an
// answer may carry.
constexpr int kMaxSide = 8192;
// How long the compositor waits for a window's picture, and how long its owner waits for its
// own main queue to draw it: a hung owner costs one frame this much, once per window.
constexpr double kAskSeconds = 3;
constexpr auto kDrawWait = std::chrono::milliseconds(2000);

bool fits(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 <= kMaxPeerAnswerBytes;
}

}  // namespace

bool drawPeerWindow(const SimWindow& window, const Rect& area, PixelSurface& out) {
  if (area.width <= 0 || area.height <= 0) return false;
  if (window.info.alpha <= 0) return true;  // nothing of it shows: nothing to ask for
  const Rect& b = window.info.bounds;
  const double sx = static_cast<double>(out.width()) / area.width;
  const double sy = static_cast<double>(out.height()) / area.height;
  const double scale = std::max(sx, sy);
  const int width = static_cast<int>(std::ceil(b.width * scale));
  const int height = static_cast<int>(std::ceil(b.height * scale));
  if (!fits(width, height)) return false;
  const auto [folder, socket] = withFacet<PeersFacet>([&](PeersFacet& peers) {
    const Peer* peer = peers.peer(window.info.ownerPid);
    return std::pair{peers.folder(), peer ? peer->socket : std::string()};
  });
  if (socket.empty()) return false;
  const auto answer = askPeer(folder, socket, window.info.ownerPid,
                              {{"op", "pixels"}, {"window", window.info.number}, {"width", width}, {"height", height},
                               {"scale", scale}},
                              kAskSeconds);
  if (!answer || answer->bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> picture(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<char*>(answer->bytes.data())),
                                          CAIRO_FORMAT_ARGB32, width, height, width * 4),
      cairo_surface_destroy);
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> target(
      cairo_image_surface_create_for_data(out.data(), CAIRO_FORMAT_ARGB32, static_cast<int>(out.width()),
                                          static_cast<int>(out.height()), static_cast<int>(out.bytesPerRow())),
      cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(target.get()), cairo_destroy);
  cairo_translate(cr.get(), (b.x - area.x) * sx, (b.y - area.y) * sy);
  cairo_scale(cr.get(), sx / scale, sy / scale);
  cairo_set_source_surface(cr.get(), picture.get(), 0, 0);
  cairo_paint_with_alpha(cr.get(), std::clamp(window.info.alpha, 0.0, 1.0));
  cairo_surface_flush(target.get());
  return true;
}

PeerAnswer answerPixels(const base::Json& request) {
  const auto number = base::jsonInteger<std::uint32_t>(request.value("window", base::Json()));
  const auto width = base::jsonInteger<int>(request.value("width", base::Json()));
  const auto height = base::jsonInteger<int>(request.value("height", base::Json()));
  const auto scale = request.value("scale", base::Json());
  if (!number || !width || !height || !fits(*width, *height) || !scale.is_number() || !(scale.get<double>() > 0) ||
      scale.get<double>() > 16) {
    return {{{"error", "expected a window, a width and a height within bounds, and a scale"}}, {}};
  }
  auto pixels = ownWindowPixels(*number, *width, *height, scale.get<double>(), kDrawWait);
  if (!pixels) return {{{"error", "no such window shown"}}, {}};
  return {{{"width", *width}, {"height", *height}}, std::move(*pixels)};
}

}  // namespace platform::sim
