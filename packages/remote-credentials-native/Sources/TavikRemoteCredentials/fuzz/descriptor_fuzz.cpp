// A peer's identity descriptor as the credential host receives it. What is accepted names
// exactly the expected device, membership and realm, and encodes to a text that is accepted
// again as the same descriptor.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/local_credential_identity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using credentials::IdentityRealm;
  using credentials::LocalCredentialIdentity;
  constexpr std::string_view kDevice = "device/1";
  constexpr std::string_view kMembership = "membership-7";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto decoded = LocalCredentialIdentity::decode(text, kDevice, kMembership, IdentityRealm::global);
  if (!decoded) return 0;
  if (decoded->device != kDevice || decoded->membership != kMembership || decoded->realm != IdentityRealm::global) {
    std::abort();
  }
  const auto encoded = decoded->encoded();
  if (!encoded) std::abort();
  const auto again = LocalCredentialIdentity::decode(*encoded, kDevice, kMembership, IdentityRealm::global);
  if (!again || *again != *decoded) std::abort();
  return 0;
}
