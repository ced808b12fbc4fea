// This process's windows drawn for another process's compositor: see peer_pixels.h.

#include "platform/sim/peer_pixels.h"

#include <chrono>

#include "platform/sim/drawing.h"

namespace platform::sim {
namespace {

// How long the owner waits for its own main queue to draw the picture.
constexpr auto kDrawWait = std::chrono::milliseconds(2000);

}  // namespace

PeerAnswer answerPixels(const base::Json& request) {
  const auto number = base::jsonInteger<std::uint32_t>(request.value("window", base::Json()));
  const auto width = base::jsonInteger<int>(request.value("width", base::Json()));
  const auto height = base::jsonInteger<int>(request.value("height", base::Json()));
  const auto scale = request.value("scale", base::Json());
  if (!number || !width || !height || !peerPictureFits(*width, *height) || !scale.is_number() ||
      !(scale.get<double>() > 0) || scale.get<double>() > 16) {
    return {{{"error", "expected a window, a width and a height within bounds, and a scale"}}, {}};
  }
  const auto& library = drawingLibrary();
  if (!library.drawing) return {{{"error", library.error}}, {}};
  auto pixels = library.drawing->ownWindowPixels(*number, *width, *height, scale.get<double>(), kDrawWait);
  if (!pixels) return {{{"error", "no such window shown"}}, {}};
  return {{{"width", *width}, {"height", *height}}, std::move(*pixels)};
}

}  // namespace platform::sim
