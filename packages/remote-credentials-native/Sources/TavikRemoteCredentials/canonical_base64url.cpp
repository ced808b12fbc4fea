#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/canonical_base64url.h"

#include "base/base64.h"

namespace credentials {

// The shared decoder is strict: it takes the URL alphabet only, no padding, and a final group
// whose unused bits are zero, so every byte string has exactly one accepted spelling.
Result<Bytes> decodeCanonicalBase64Url(std::string_view text) {
  if (text.empty()) return CredentialError::invalidMessage;
  auto bytes = base::base64UrlDecode(text);
  if (!bytes) return CredentialError::invalidMessage;
  return std::move(*bytes);
}

}  // namespace credentials
