#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/kdf.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <openssl/core_names.h>

#include "base/openssl_handles.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"

namespace credentials::crypto {

using namespace base::openssl;
namespace {

void appendBigEndian32(SecretBytes& out, std::size_t& at, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.data()[at++] = static_cast<std::uint8_t>(value >> shift);
}

void appendBytes(SecretBytes& out, std::size_t& at, ByteView bytes) {
  std::copy(bytes.begin(), bytes.end(), out.data() + at);
  at += bytes.size();
}

bool fitsLengthPrefix(std::size_t size) { return size <= std::numeric_limits<std::uint32_t>::max(); }

}  // namespace

std::optional<SecretBytes> hkdfSha256(ByteView inputKey, ByteView salt, ByteView info, std::size_t length) {
  if (length == 0 || length > 255 * 32) return std::nullopt;
  KdfPtr kdf(EVP_KDF_fetch(nullptr, "HKDF", nullptr));
  if (!kdf) return std::nullopt;
  KdfCtxPtr ctx(EVP_KDF_CTX_new(kdf.get()));
  if (!ctx) return std::nullopt;
  // OpenSSL wants non-const pointers in its parameter table; it does not write through them.
  char digest[] = "SHA256";
  OSSL_PARAM params[5];
  std::size_t n = 0;
  params[n++] = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
  params[n++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t*>(inputKey.data()),
                                                  inputKey.size());
  if (!salt.empty()) {
    params[n++] = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(salt.data()),
                                                    salt.size());
  }
  params[n++] =
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<std::uint8_t*>(info.data()), info.size());
  params[n] = OSSL_PARAM_construct_end();
  SecretBytes out(length);
  if (EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) return std::nullopt;
  return out;
}

std::optional<SecretBytes> concatKdfSha256(ByteView sharedSecret, std::string_view algorithmId,
                                           ByteView partyUInfo, ByteView partyVInfo, std::size_t keyBits) {
  if (keyBits == 0 || keyBits % 8 != 0 || keyBits > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  if (!fitsLengthPrefix(algorithmId.size()) || !fitsLengthPrefix(partyUInfo.size()) ||
      !fitsLengthPrefix(partyVInfo.size())) {
    return std::nullopt;
  }
  const std::size_t keyBytes = keyBits / 8;
  const std::size_t rounds = (keyBytes + 31) / 32;
  const std::size_t inputSize =
      4 + sharedSecret.size() + 4 + algorithmId.size() + 4 + partyUInfo.size() + 4 + partyVInfo.size() + 4;
  // The round input holds Z, so it is a secret too.
  SecretBytes input(inputSize);
  std::size_t at = 4;  // the counter is written per round
  appendBytes(input, at, sharedSecret);
  appendBigEndian32(input, at, static_cast<std::uint32_t>(algorithmId.size()));
  appendBytes(input, at, asBytes(algorithmId));
  appendBigEndian32(input, at, static_cast<std::uint32_t>(partyUInfo.size()));
  appendBytes(input, at, partyUInfo);
  appendBigEndian32(input, at, static_cast<std::uint32_t>(partyVInfo.size()));
  appendBytes(input, at, partyVInfo);
  appendBigEndian32(input, at, static_cast<std::uint32_t>(keyBits));

  SecretBytes out(keyBytes);
  for (std::size_t round = 1; round <= rounds; ++round) {
    std::size_t counterAt = 0;
    appendBigEndian32(input, counterAt, static_cast<std::uint32_t>(round));
    auto digest = sha256(input.view());
    const std::size_t offset = (round - 1) * 32;
    const std::size_t take = std::min<std::size_t>(32, keyBytes - offset);
    std::copy_n(digest.begin(), take, out.data() + offset);
    wipe(digest.data(), digest.size());
  }
  return out;
}

}  // namespace credentials::crypto
