#pragma once
// One end of a secure channel, as the channel is built from it.

#include <string>

#include "platform/clock.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_public_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_realm.h"

namespace credentials {

struct ChannelIdentity {
  std::string id;            // the device identifier its descriptor carries as "device"
  std::string membershipId;  // the membership both ends must belong to
  IdentityPublicKey publicKey;
  IdentityRealm realm = IdentityRealm::global;
  platform::WallTime checkedAt;  // when it was last checked against its descriptor
};

}  // namespace credentials
