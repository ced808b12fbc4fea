#include "platform/sim/peer_service.h"

#include "platform/sim/peer_accessibility.h"

namespace platform::sim {

PeerAnswer answerPeerRequest(const base::Json& request) {
  const auto op = request.value("op", base::Json());
  if (op == "ax") return answerAccessibility(request);
  return {{{"error", "unknown op"}}, {}};
}

}  // namespace platform::sim
