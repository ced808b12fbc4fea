#include "platform/sim/peer_service.h"

#include "platform/sim/peer_accessibility.h"
#include "platform/sim/peer_pixels.h"

namespace platform::sim {

PeerAnswer answerPeerRequest(const base::Json& request) {
  const auto op = request.value("op", base::Json());
  if (op == "ax") return answerAccessibility(request);
  if (op == "pixels") return answerPixels(request);
  return {{{"error", "unknown op"}}, {}};
}

}  // namespace platform::sim
