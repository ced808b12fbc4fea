#include <gtest/gtest.h>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_error.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_realm.h"

namespace credentials {
namespace {

TEST(CredentialError, RawValuesAndCodesFollowTheTable) {
  const std::pair<CredentialError, const char*> table[] = {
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
  };
  int code = 0;
  for (const auto& [error, raw] : table) {
    EXPECT_EQ(rawValue(error), raw);
    EXPECT_EQ(errorDescription(error), raw);
    EXPECT_EQ(credentialErrorFromRawValue(raw), error);
    const auto bridged = toPlatformError(error);
    EXPECT_EQ(bridged.code, code++) << raw;
    EXPECT_EQ(bridged.domain, "TavikRemoteCredentials");
    EXPECT_EQ(bridged.userInfo, (std::map<std::string, std::string>{{"NSLocalizedDescription", raw}}));
    EXPECT_EQ(toJson(error), base::Json(raw));
  }
}

TEST(CredentialError, OnlyExactRawValuesGiveACase) {
  for (const char* text : {"credential_cancelled", "CREDENTIAL_CANCELLED ", " CREDENTIAL_CANCELLED", "",
                           "CREDENTIAL_", "cancelled", "Credential_Cancelled"}) {
    EXPECT_FALSE(credentialErrorFromRawValue(text)) << '"' << text << '"';
  }
}

TEST(CredentialError, DecodesFromJsonOnlyAsAKnownString) {
  std::string why;
  EXPECT_EQ(base::decodeJson<CredentialError>(base::Json("CREDENTIAL_EXPIRED"), why), CredentialError::expired);
  EXPECT_FALSE(base::decodeJson<CredentialError>(base::Json("CREDENTIAL_NOPE"), why));
  EXPECT_FALSE(base::decodeJson<CredentialError>(base::Json(10), why));
}

TEST(IdentityRealm, AcceptsExactlyTheTwoNames) {
  EXPECT_EQ(identityRealmFromRawValue("global"), IdentityRealm::global);
  EXPECT_EQ(identityRealmFromRawValue("cn"), IdentityRealm::cn);
  EXPECT_EQ(rawValue(IdentityRealm::global), "global");
  EXPECT_EQ(rawValue(IdentityRealm::cn), "cn");
  for (const char* text : {"Global", "CN", "", "global ", "eu"}) {
    EXPECT_FALSE(identityRealmFromRawValue(text)) << '"' << text << '"';
  }
  std::string why;
  EXPECT_FALSE(base::decodeJson<IdentityRealm>(base::Json("GLOBAL"), why));
  EXPECT_EQ(base::decodeJson<IdentityRealm>(base::Json("cn"), why), IdentityRealm::cn);
}

}  // namespace
}  // namespace credentials
