#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/jose_compact.h"

#include <algorithm>

#include "base/base64.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/canonical_base64url.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/p256.h"

namespace credentials::jose {

namespace keychain = platform::keychain;

std::vector<std::string_view> splitCompact(std::string_view token) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const auto dot = token.find('.', start);
    if (dot == std::string_view::npos) {
      pieces.push_back(token.substr(start));
      return pieces;
    }
    pieces.push_back(token.substr(start, dot - start));
    start = dot + 1;
  }
}

std::optional<std::string> protectedHeaderText(std::string_view token) {
  const auto piece = token.substr(0, token.find('.'));
  if (piece.size() > kMaxProtectedHeaderBytes) return std::nullopt;
  const auto bytes = decodeCanonicalBase64Url(piece);
  if (!bytes) return std::nullopt;
  return std::string(asText(*bytes));
}

std::optional<base::Json> readProtectedHeader(std::string_view token) {
  const auto text = protectedHeaderText(token);
  if (!text) return std::nullopt;
  return base::parseJsonObject(*text);
}

bool hasExactMembers(const base::Json& object, std::initializer_list<std::string_view> names) {
  if (!object.is_object() || object.size() != names.size()) return false;
  return std::all_of(names.begin(), names.end(), [&](std::string_view name) { return object.contains(name); });
}

bool hasString(const base::Json& object, std::string_view name, std::string_view value) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == value;
}

std::optional<std::string> encodeProtectedHeader(const base::OrderedJson& header) {
  const auto text = base::writeJson(header, {.sortKeys = false, .escapeSlash = false});
  if (!text) return std::nullopt;
  return base::base64UrlEncode(*text);
}

std::optional<CompactJws> parseCompactJws(std::string_view token) {
  const auto pieces = splitCompact(token);
  if (pieces.size() != 3) return std::nullopt;
  auto payload = decodeCanonicalBase64Url(pieces[1]);
  auto signature = decodeCanonicalBase64Url(pieces[2]);
  if (!payload || !signature || signature->size() != crypto::kP256RawSignatureSize) return std::nullopt;
  return CompactJws{token.substr(0, pieces[0].size() + 1 + pieces[1].size()), std::move(*payload),
                    std::move(*signature)};
}

std::optional<std::string> signCompactJws(std::string_view encodedHeader, ByteView payload, const IdentityKey& signer) {
  std::string token;
  const auto encodedPayload = base::base64UrlEncode(payload);
  token.reserve(encodedHeader.size() + encodedPayload.size() + 90);
  token.append(encodedHeader).append(".").append(encodedPayload);
  const auto der = keychain::createSignature(signer.key(), keychain::KeyAlgorithm::ecdsaSignatureMessageX962Sha256,
                                             asBytes(token));
  if (der.status != keychain::Status::success) return std::nullopt;
  const auto raw = crypto::ecdsaDerToRaw(der.data);
  if (!raw) return std::nullopt;
  token.append(".").append(base::base64UrlEncode(*raw));
  return token;
}

bool verifyEs256(const keychain::KeyRef& publicKey, std::string_view signingInput, ByteView signature) {
  // Only signatures with both halves in [1, n-1] convert, so no other spelling of one passes.
  const auto der = crypto::ecdsaRawToDer(signature);
  return der && keychain::verifySignature(publicKey, keychain::KeyAlgorithm::ecdsaSignatureMessageX962Sha256,
                                          asBytes(signingInput), *der);
}

}  // namespace credentials::jose
