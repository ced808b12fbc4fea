#pragma once
// The saved-password envelope: what the vault stores for a password the viewer remembers.
// Unprotected, the password is simply wrapped (the keychain's own encryption protects it at
// rest). Protected, it is sealed with AES-GCM under a key derived by ECDH between a fresh
// ephemeral key and a Secure Enclave key bound to the current biometric set, salted and
// authenticated with the binding's storage key: only this machine, after a biometric check of
// the fingers enrolled when it was saved, and only under the same binding, opens it.

#include <memory>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_binding.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/result.h"
#include "platform/biometry.h"

namespace credentials {

inline constexpr std::string_view kSavedPasswordInfo = "tavik.desktop.saved-password.v1";
inline constexpr std::size_t kSavedPasswordMaxBytes = 4096;

// The envelope's JSON bytes (they hold the password in the unprotected form, so they are
// wiping storage). With `biometric`: unavailable without a Secure Enclave or when it refuses
// the key.
Result<SecretBytes> sealSavedPassword(ByteView password, const CredentialBinding& binding, bool biometric);

// The password. savedReadFailed for an envelope of the wrong shape or a password of the wrong
// length; cancelled when the user, the system or the program cancelled the biometric prompt;
// savedReadDenied for everything else (unreadable bytes, a key of another machine or of a
// changed biometric set, a failed or locked-out check, another binding).
Result<SecretBytes> openSavedPassword(ByteView envelope, const CredentialBinding& binding,
                                      std::shared_ptr<platform::biometry::Context> context);

}  // namespace credentials
