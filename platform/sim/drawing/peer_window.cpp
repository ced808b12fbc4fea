// A peer's window drawn from its pixels: see peer_window.h.

#include "platform/sim/drawing/peer_window.h"

#include <algorithm>
#include <cmath>

#include "graphics/gobject_handles.h"
#include "platform/sim/peer_pixels.h"
#include "platform/sim/peers_facet.h"

namespace platform::sim {
namespace {

// How long the compositor waits for a window's picture: a hung owner costs one frame this
// much, once per window.
constexpr double kAskSeconds = 3;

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
  if (!peerPictureFits(width, height)) return false;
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
  graphics::SurfacePtr picture(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<char*>(answer->bytes.data())),
                                          CAIRO_FORMAT_ARGB32, width, height, width * 4));
  graphics::SurfacePtr target(cairo_image_surface_create_for_data(out.data(), CAIRO_FORMAT_ARGB32,
                                                                  static_cast<int>(out.width()),
                                                                  static_cast<int>(out.height()),
                                                                  static_cast<int>(out.bytesPerRow())));
  graphics::CairoPtr cr(cairo_create(target.get()));
  cairo_translate(cr.get(), (b.x - area.x) * sx, (b.y - area.y) * sy);
  cairo_scale(cr.get(), sx / scale, sy / scale);
  cairo_set_source_surface(cr.get(), picture.get(), 0, 0);
  cairo_paint_with_alpha(cr.get(), std::clamp(window.info.alpha, 0.0, 1.0));
  cairo_surface_flush(target.get());
  return true;
}

}  // namespace platform::sim
