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
  // Unpadded text has one spelling per byte string once its length is possible and the bits
  // its last character carries beyond the data are zero. Checked here rather than left to the
  // decoder, so a lenient decoder swapped in later could not silently weaken it; the check
  // stands in for encoding the bytes again, which costs a copy of every large message.
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const auto lastValue = kAlphabet.find(text.back());
  const std::size_t tail = text.size() % 4;
  if (tail == 1 || (tail == 2 && (lastValue & 0xF) != 0) || (tail == 3 && (lastValue & 0x3) != 0)) {
    return CredentialError::invalidMessage;
  }
  auto bytes = base::base64UrlDecode(text);
  if (!bytes) return CredentialError::invalidMessage;
  return std::move(*bytes);
}

}  // namespace credentials
