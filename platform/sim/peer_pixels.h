#pragma once
// Another process's windows drawn from their pixels: the compositor asks the owner for a
// window's picture when it draws the window, and the owner draws it then, from its content as
// it shows now. Nothing is published per frame: a program pays only when someone captures it.

#include <cstddef>

#include "platform/sim/peer_channel.h"

namespace platform::sim {

// The largest picture side asked for or drawn.
inline constexpr int kMaxPeerPictureSide = 8192;

// Whether a picture of `width` × `height` pixels may be asked for: within the largest side, and
// within what an answer may carry.
inline bool peerPictureFits(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxPeerPictureSide && height <= kMaxPeerPictureSide &&
         static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 <= kMaxPeerAnswerBytes;
}

// This process's answer to `{"op": "pixels", "window", "width", "height", "scale"}`.
PeerAnswer answerPixels(const base::Json& request);

}  // namespace platform::sim
