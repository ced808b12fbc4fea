#pragma once
// What this process answers the other processes of its session (peer_channel.h): reads and
// presses of its accessibility tree (`"op": "ax"`) and its windows' pixels (`"op": "pixels"`).

#include "base/json.h"
#include "platform/sim/peer_channel.h"

namespace platform::sim {

PeerAnswer answerPeerRequest(const base::Json& request);

}  // namespace platform::sim
