#pragma once
// AES-256-GCM with a 96-bit IV and a 128-bit tag, the only sizes the credential formats use;
// any other key, IV or tag length is refused rather than passed to the cipher.

#include <optional>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"

namespace credentials::crypto {

inline constexpr std::size_t kAesGcmKeySize = 32;
inline constexpr std::size_t kAesGcmIvSize = 12;
inline constexpr std::size_t kAesGcmTagSize = 16;

struct AesGcmSealed {
  Bytes ciphertext;
  Bytes tag;  // kAesGcmTagSize bytes
};

std::optional<AesGcmSealed> aesGcmSeal(ByteView key, ByteView iv, ByteView plaintext, ByteView aad);
// nullopt on a wrong length or when the tag does not verify; no plaintext is released then.
std::optional<SecretBytes> aesGcmOpen(ByteView key, ByteView iv, ByteView ciphertext, ByteView tag, ByteView aad);

}  // namespace credentials::crypto
