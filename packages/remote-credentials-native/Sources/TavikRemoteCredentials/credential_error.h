#pragma once
// The one error vocabulary of keyward. The host application and the peer installation see the
// raw values, so they are a wire vocabulary and spelled exactly as listed.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace credentials {

// The numeric value is the error's code when bridged to a platform error.
enum class CredentialError : int {
  invalidMessage = 0,
  invalidIdentity = 1,
  unavailable = 2,
  applicationInactive = 3,
  authenticationBusy = 4,
  savedPasswordMissing = 5,
  savedBindingChanged = 6,
  savedReadDenied = 7,
  savedInteractionRequired = 8,
  savedReadFailed = 9,
  expired = 10,
  cancelled = 11,
  accessibilityRequired = 12,
  unlockUnavailable = 13,
};

std::string_view rawValue(CredentialError error);
// Exact, case-sensitive match on the whole string; nullopt for anything else.
std::optional<CredentialError> credentialErrorFromRawValue(std::string_view raw);
// The localised description is the raw value itself.
inline std::string_view errorDescription(CredentialError error) { return rawValue(error); }

// The error as code that deals in generic platform errors sees it.
struct PlatformErrorInfo {
  std::string domain;
  int code = 0;
  std::map<std::string, std::string> userInfo;
  bool operator==(const PlatformErrorInfo&) const = default;
};
inline constexpr std::string_view kCredentialErrorDomain = "TavikRemoteCredentials";
inline constexpr std::string_view kLocalizedDescriptionKey = "NSLocalizedDescription";
PlatformErrorInfo toPlatformError(CredentialError error);

// JSON: written and read as the raw value.
inline base::Json toJson(CredentialError error) { return std::string(rawValue(error)); }

}  // namespace credentials

template <>
struct base::JsonDecode<credentials::CredentialError> {
  static std::optional<credentials::CredentialError> decode(const base::Json& value, std::string& error) {
    std::optional<credentials::CredentialError> decoded;
    if (value.is_string()) decoded = credentials::credentialErrorFromRawValue(value.get_ref<const std::string&>());
    if (!decoded) error = "expected a credential error code";
    return decoded;
  }
};
