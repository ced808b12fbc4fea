#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/canonical_base64url.h"

#include <algorithm>

#include "base/base64.h"

namespace credentials {
namespace {

bool isUrlAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

Result<Bytes> decodeCanonicalBase64Url(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), isUrlAlphabet)) return CredentialError::invalidMessage;
  auto bytes = base::base64UrlDecode(text);
  // The decoder is strict already; the round trip keeps the guarantee in this file, where a
  // lenient decoder swapped in later could not silently weaken it.
  if (!bytes || base::base64UrlEncode(*bytes) != text) return CredentialError::invalidMessage;
  return std::move(*bytes);
}

}  // namespace credentials
