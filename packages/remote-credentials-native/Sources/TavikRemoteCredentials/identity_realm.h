#pragma once
// The service region an installation's identity lives in. It is part of the identity key's
// keychain tag, of every identity descriptor and of every channel offer.

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace credentials {

enum class IdentityRealm { global, cn };

std::string_view rawValue(IdentityRealm realm);
// Exactly "global" or "cn" (case-sensitive); nullopt for anything else.
std::optional<IdentityRealm> identityRealmFromRawValue(std::string_view raw);

inline base::Json toJson(IdentityRealm realm) { return std::string(rawValue(realm)); }

}  // namespace credentials

template <>
struct base::JsonDecode<credentials::IdentityRealm> {
  static std::optional<credentials::IdentityRealm> decode(const base::Json& value, std::string& error) {
    std::optional<credentials::IdentityRealm> decoded;
    if (value.is_string()) decoded = credentials::identityRealmFromRawValue(value.get_ref<const std::string&>());
    if (!decoded) error = "expected \"global\" or \"cn\"";
    return decoded;
  }
};
