#pragma once
// Installations, and a hand-made JOSE toolkit for building the tokens a faulty or hostile peer
// could send: JWE made directly from the crypto primitives (any header, any IV length), JWS
// signed over any header text.

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/base64.h"
#include "base/json.h"
#include "base/openssl_handles.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/kdf.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/p256.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/random.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_public_key.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/jose_compact.h"

namespace credentials::testing {

// One installation: its device id and its long-term identity key from the keychain.
struct Installation {
  std::string id;
  std::shared_ptr<const IdentityKey> key;

  static Installation make(std::string id, IdentityRealm realm = IdentityRealm::global) {
    auto key = loadOrCreateInstallationIdentity(base::Uuid::random(), realm);
    EXPECT_TRUE(key);
    return {std::move(id), key ? *key : nullptr};
  }
  const IdentityPublicKey& publicKey() const { return key->publicKey(); }
  ChannelIdentity identity(std::string membership, platform::WallTime checkedAt,
                           IdentityRealm realm = IdentityRealm::global) const {
    return {id, std::move(membership), publicKey(), realm, checkedAt};
  }
};

inline std::string encodeHeaderText(std::string_view json) { return base::base64UrlEncode(json); }
inline std::string encodeHeader(const base::OrderedJson& header) {
  return encodeHeaderText(base::writeJson(header, {.sortKeys = false}).value());
}

// A compact JWS over exactly these pieces, signed by `signer`.
inline std::string signJws(std::string_view encodedHeader, std::string_view payload, const IdentityKey& signer) {
  return jose::signCompactJws(encodedHeader, asBytes(payload), signer).value();
}

inline std::string jwkJsonText(const IdentityPublicKey& key) { return base::writeJson(key.toJson()).value(); }

// AES-256-GCM with any IV and tag length, which the product's own cipher refuses to make.
inline std::pair<Bytes, Bytes> gcmSealAnyLength(ByteView key, ByteView iv, ByteView plaintext, ByteView aad,
                                                int tagLength) {
  base::openssl::CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  int n = 0;
  Bytes ciphertext(plaintext.size() + 16);
  Bytes tag(static_cast<std::size_t>(tagLength));
  EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(iv.size()), nullptr), 1);
  EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), iv.data()), 1);
  EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), nullptr, &n, aad.data(), static_cast<int>(aad.size())), 1);
  int written = 0;
  if (!plaintext.empty()) {
    EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), ciphertext.data(), &written, plaintext.data(),
                                static_cast<int>(plaintext.size())),
              1);
  }
  EXPECT_EQ(EVP_EncryptFinal_ex(ctx.get(), ciphertext.data() + written, &n), 1);
  ciphertext.resize(static_cast<std::size_t>(written + n));
  EXPECT_EQ(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, tagLength, tag.data()), 1);
  return {ciphertext, tag};
}

// What goes into a hand-made inner JWE. By default it is exactly what the product makes.
struct JweRecipe {
  // Header members in this order; "epk" is added with the fresh key unless `epk` says otherwise.
  base::OrderedJson header = {{"alg", "ECDH-ES"}, {"enc", "A256GCM"}, {"typ", "tavik-remote-desktop-v1"}};
  // Changes the fresh key's JWK as written in the header (the agreement still uses that key).
  std::function<void(base::OrderedJson&)> epkChange;
  std::size_t padHeaderTo = 0;  // spaces before the closing brace up to this many bytes of JSON
  std::size_t ivLength = 12;
  int tagLength = 16;
  std::string encryptedKey;  // the second piece, empty for direct agreement
};

inline std::string makeJwe(ByteView plaintext, const IdentityPublicKey& recipient, JweRecipe recipe = {}) {
  const auto ephemeral = crypto::P256PrivateKey::generate().value();
  const auto point = ephemeral.publicKey().x963();
  const IdentityPublicKey epk{"EC", "P-256", base::base64UrlEncode(ByteView(point).subspan(1, 32)),
                              base::base64UrlEncode(ByteView(point).subspan(33))};
  auto header = recipe.header;
  auto epkJson = epk.toJson();
  if (recipe.epkChange) recipe.epkChange(epkJson);
  header["epk"] = std::move(epkJson);
  std::string headerText = base::writeJson(header, {.sortKeys = false}).value();
  if (headerText.size() < recipe.padHeaderTo) headerText.insert(headerText.size() - 1, recipe.padHeaderTo - headerText.size(), ' ');
  const std::string encodedHeader = encodeHeaderText(headerText);

  Bytes point2 = {0x04};
  const auto x = base::base64UrlDecode(recipient.x).value();
  const auto y = base::base64UrlDecode(recipient.y).value();
  point2.insert(point2.end(), x.begin(), x.end());
  point2.insert(point2.end(), y.begin(), y.end());
  const auto shared = ephemeral.agree(crypto::P256PublicKey::fromX963(point2).value()).value();
  const auto key = crypto::concatKdfSha256(shared.view(), "A256GCM", {}, {}, 256).value();
  const auto iv = crypto::randomBytes(recipe.ivLength).value();
  const auto [ciphertext, tag] = gcmSealAnyLength(key.view(), iv, plaintext, asBytes(encodedHeader), recipe.tagLength);
  return encodedHeader + "." + recipe.encryptedKey + "." + base::base64UrlEncode(iv) + "." +
         base::base64UrlEncode(ciphertext) + "." + base::base64UrlEncode(tag);
}

inline const base::OrderedJson& sealedOuterHeader() {
  static const base::OrderedJson header = {{"alg", "ES256"}, {"typ", "tavik-remote-desktop-v1"}, {"cty", "JWE"}};
  return header;
}

// The three pieces of a sealed token and its inner JWE.
struct SealedPieces {
  std::string header;
  std::string inner;
  std::string signature;
};
inline SealedPieces splitSealed(std::string_view token) {
  const auto pieces = jose::splitCompact(token);
  EXPECT_EQ(pieces.size(), 3u);
  const auto inner = base::base64UrlDecode(pieces.at(1)).value();
  return {std::string(pieces.at(0)), std::string(asText(inner)), std::string(pieces.at(2))};
}

}  // namespace credentials::testing
