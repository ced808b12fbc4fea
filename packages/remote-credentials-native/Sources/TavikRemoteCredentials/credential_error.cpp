#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_error.h"

#include <array>
#include <utility>

namespace credentials {
namespace {

constexpr std::array<std::pair<CredentialError, std::string_view>, 14> kRawValues{{
    {CredentialError::invalidMessage, "CREDENTIAL_INVALID_MESSAGE"},
    {CredentialError::invalidIdentity, "CREDENTIAL_INVALID_IDENTITY"},
    {CredentialError::unavailable, "CREDENTIAL_UNAVAILABLE"},
    {CredentialError::applicationInactive, "CREDENTIAL_APPLICATION_INACTIVE"},
    {CredentialError::authenticationBusy, "CREDENTIAL_AUTHENTICATION_BUSY"},
    {CredentialError::savedPasswordMissing, "CREDENTIAL_SAVED_PASSWORD_MISSING"},
    {CredentialError::savedBindingChanged, "CREDENTIAL_SAVED_BINDING_CHANGED"},
    {CredentialError::savedReadDenied, "CREDENTIAL_SAVED_READ_DENIED"},
    {CredentialError::savedInteractionRequired, "CREDENTIAL_SAVED_INTERACTION_REQUIRED"},
    {CredentialError::savedReadFailed, "CREDENTIAL_SAVED_READ_FAILED"},
    {CredentialError::expired, "CREDENTIAL_EXPIRED"},
    {CredentialError::cancelled, "CREDENTIAL_CANCELLED"},
    {CredentialError::accessibilityRequired, "CREDENTIAL_ACCESSIBILITY_REQUIRED"},
    {CredentialError::unlockUnavailable, "CREDENTIAL_UNLOCK_UNAVAILABLE"},
}};

}  // namespace

std::string_view rawValue(CredentialError error) {
  for (const auto& [candidate, raw] : kRawValues) {
    if (candidate == error) return raw;
  }
  // Only reachable through a cast of a number outside the enumeration; report it as the
  // catch-all code the host application already understands.
  return "CREDENTIAL_UNAVAILABLE";
}

std::optional<CredentialError> credentialErrorFromRawValue(std::string_view raw) {
  for (const auto& [error, candidate] : kRawValues) {
    if (candidate == raw) return error;
  }
  return std::nullopt;
}

PlatformErrorInfo toPlatformError(CredentialError error) {
  return {std::string(kCredentialErrorDomain), static_cast<int>(error),
          {{std::string(kLocalizedDescriptionKey), std::string(rawValue(error))}}};
}

}  // namespace credentials
