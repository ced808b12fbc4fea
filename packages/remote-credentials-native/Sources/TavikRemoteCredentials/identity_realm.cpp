#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_realm.h"

namespace credentials {

std::string_view rawValue(IdentityRealm realm) {
  switch (realm) {
    case IdentityRealm::global: return "global";
    case IdentityRealm::cn: return "cn";
  }
  return "global";
}

std::optional<IdentityRealm> identityRealmFromRawValue(std::string_view raw) {
  if (raw == "global") return IdentityRealm::global;
  if (raw == "cn") return IdentityRealm::cn;
  return std::nullopt;
}

}  // namespace credentials
