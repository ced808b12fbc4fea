// cjose, an independent JOSE implementation, reads what this library seals and signs, and this
// library reads what cjose makes with the same profile.

#include <cjose/cjose.h>

#include <gtest/gtest.h>

#include <memory>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/native_channel.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/sealed_message.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/channel_test_support.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/keychain_test_support.h"

namespace credentials {
namespace {

using testing::Installation;

struct JwkRelease {
  void operator()(cjose_jwk_t* jwk) const { cjose_jwk_release(jwk); }
};
struct JwsRelease {
  void operator()(cjose_jws_t* jws) const { cjose_jws_release(jws); }
};
struct JweRelease {
  void operator()(cjose_jwe_t* jwe) const { cjose_jwe_release(jwe); }
};
struct HeaderRelease {
  void operator()(cjose_header_t* header) const { cjose_header_release(header); }
};
struct FreeC {
  void operator()(void* p) const { cjose_get_dealloc()(p); }
};
using Jwk = std::unique_ptr<cjose_jwk_t, JwkRelease>;
using Jws = std::unique_ptr<cjose_jws_t, JwsRelease>;
using Jwe = std::unique_ptr<cjose_jwe_t, JweRelease>;
using Header = std::unique_ptr<cjose_header_t, HeaderRelease>;

// Some of cjose's paths write their error record without checking for one.
cjose_err* errorRecord() {
  thread_local cjose_err err{};
  return &err;
}

Jwk cjoseKey() { return Jwk(cjose_jwk_create_EC_random(CJOSE_JWK_EC_P_256, errorRecord())); }

Jwk cjosePublicKey(const IdentityPublicKey& key) {
  const auto json = testing::jwkJsonText(key);
  return Jwk(cjose_jwk_import(json.data(), json.size(), errorRecord()));
}

IdentityPublicKey identityKeyOf(const cjose_jwk_t* jwk) {
  std::unique_ptr<char, FreeC> json(cjose_jwk_to_json(jwk, false, errorRecord()));
  std::string why;
  return IdentityPublicKey::fromJson(base::parseJsonObject(json.get()).value(), why).value();
}

Header headerOf(std::initializer_list<std::pair<const char*, const char*>> members) {
  Header header(cjose_header_new(errorRecord()));
  for (const auto& [name, value] : members) EXPECT_TRUE(cjose_header_set(header.get(), name, value, errorRecord()));
  return header;
}

// cjose's compact JWS of `payload`.
std::string cjoseSigned(const cjose_jwk_t* signer, cjose_header_t* header, std::string_view payload) {
  Jws jws(cjose_jws_sign(signer, header, reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), errorRecord()));
  EXPECT_TRUE(jws);
  const char* compact = nullptr;
  EXPECT_TRUE(cjose_jws_export(jws.get(), &compact, errorRecord()));
  return compact;
}

// The payload of a JWS that cjose verifies with `signer`, or nullopt.
std::optional<std::string> cjoseVerified(std::string_view token, const cjose_jwk_t* signer) {
  Jws jws(cjose_jws_import(token.data(), token.size(), errorRecord()));
  if (!jws || !cjose_jws_verify(jws.get(), signer, errorRecord())) return std::nullopt;
  uint8_t* plaintext = nullptr;
  size_t length = 0;
  if (!cjose_jws_get_plaintext(jws.get(), &plaintext, &length, errorRecord())) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(plaintext), length);
}

class CjoseInterop : public testing::KeychainTest {
 protected:
  Installation alice = Installation::make("alice");
  Installation bob = Installation::make("bob");
  const std::string message = "the password is hunter2 / \xe2\x9c\x93";
};

TEST_F(CjoseInterop, CjoseOpensWhatThisLibrarySeals) {
  const auto recipient = cjoseKey();
  const auto sender = cjosePublicKey(alice.publicKey());
  ASSERT_TRUE(recipient && sender);
  const auto token = SealedMessage::seal(asBytes(message), *alice.key, identityKeyOf(recipient.get())).value();

  const auto inner = cjoseVerified(token, sender.get());
  ASSERT_TRUE(inner);
  Jwe jwe(cjose_jwe_import(inner->data(), inner->size(), errorRecord()));
  ASSERT_TRUE(jwe);
  size_t length = 0;
  std::unique_ptr<uint8_t, FreeC> plaintext(cjose_jwe_decrypt(jwe.get(), recipient.get(), &length, errorRecord()));
  ASSERT_TRUE(plaintext);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plaintext.get()), length), message);
  // And cjose refuses it from anyone else.
  EXPECT_FALSE(cjoseVerified(token, cjosePublicKey(bob.publicKey()).get()));
}

TEST_F(CjoseInterop, ThisLibraryOpensWhatCjoseSeals) {
  const auto sender = cjoseKey();
  const auto recipient = cjosePublicKey(bob.publicKey());
  ASSERT_TRUE(sender && recipient);
  const auto jweHeader = headerOf({{CJOSE_HDR_ALG, CJOSE_HDR_ALG_ECDH_ES},
                                   {CJOSE_HDR_ENC, CJOSE_HDR_ENC_A256GCM},
                                   {"typ", "tavik-remote-desktop-v1"}});
  cjose_err err{};
  Jwe jwe(cjose_jwe_encrypt(recipient.get(), jweHeader.get(), reinterpret_cast<const uint8_t*>(message.data()),
                            message.size(), &err));
  ASSERT_TRUE(jwe) << (err.message ? err.message : "");
  std::unique_ptr<char, FreeC> inner(cjose_jwe_export(jwe.get(), errorRecord()));
  ASSERT_TRUE(inner);
  const auto jwsHeader = headerOf({{CJOSE_HDR_ALG, CJOSE_HDR_ALG_ES256}, {"typ", "tavik-remote-desktop-v1"},
                                   {CJOSE_HDR_CTY, "JWE"}});
  const auto token = cjoseSigned(sender.get(), jwsHeader.get(), inner.get());

  const auto opened = SealedMessage::open(token, identityKeyOf(sender.get()), *bob.key);
  ASSERT_TRUE(opened) << token;
  EXPECT_EQ(asText(opened->view()), message);
  EXPECT_EQ(SealedMessage::open(token, alice.publicKey(), *bob.key).error(), CredentialError::invalidMessage);
  EXPECT_EQ(SealedMessage::open(token, identityKeyOf(sender.get()), *alice.key).error(),
            CredentialError::invalidMessage);
}

TEST_F(CjoseInterop, OffersVerifyBothWays) {
  const auto clock = [] { return platform::WallTime(std::chrono::seconds(1767225600)); };
  const auto now = clock();
  const std::string membership = "membership/1";
  auto viewerEnd = NativeChannel::create(alice.identity(membership, now), bob.identity(membership, now), alice.key,
                                         clock, [] { return 100.0; })
                       .value();
  // cjose verifies the offer this library signs.
  const auto offer = viewerEnd->offer().value();
  const auto payload = cjoseVerified(offer, cjosePublicKey(alice.publicKey()).get());
  ASSERT_TRUE(payload);
  EXPECT_EQ(ChannelOffer::fromPayload(asBytes(*payload))->from, "alice");

  // An offer from a peer whose long-term key cjose holds, signed by cjose.
  const auto peer = cjoseKey();
  const auto peerEphemeral = IdentityKey::ephemeral().value();
  auto peerIdentity = bob.identity(membership, now);
  peerIdentity.publicKey = identityKeyOf(peer.get());
  auto withCjosePeer = NativeChannel::create(alice.identity(membership, now), peerIdentity, alice.key, clock,
                                             [] { return 100.0; })
                           .value();
  const ChannelOffer peerOffer{"tavik.remote-desktop.offer.v1", IdentityRealm::global, membership, "bob", "alice",
                               "0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f", peerEphemeral->publicKey(),
                               std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() +
                                   60000};
  const auto header = headerOf({{CJOSE_HDR_ALG, CJOSE_HDR_ALG_ES256}, {"typ", "tavik-remote-desktop-offer-v1"}});
  EXPECT_TRUE(withCjosePeer->accept(cjoseSigned(peer.get(), header.get(), peerOffer.payload().value())));
}

}  // namespace
}  // namespace credentials
