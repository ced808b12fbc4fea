#include <gtest/gtest.h>

#include <functional>

#include "base/base64.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/canonical_base64url.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/sealed_message.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/channel_test_support.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/keychain_test_support.h"

namespace credentials {
namespace {

using testing::Installation;
using testing::JweRecipe;
using testing::makeJwe;
using testing::signJws;

base::Json headerOf(std::string_view token) {
  return base::parseJsonObject(asText(base::base64UrlDecode(jose::splitCompact(token)[0]).value())).value();
}

class SealedMessageTest : public testing::KeychainTest {
 protected:
  Installation alice = Installation::make("alice");
  Installation bob = Installation::make("bob");
  Installation carol = Installation::make("carol");
  const Bytes message = toBytes("the password is hunter2");

  Result<SecretBytes> openAtBob(std::string_view token) const {
    return SealedMessage::open(token, alice.publicKey(), *bob.key);
  }
  // A token alice signs around an inner JWE made by hand.
  std::string aliceSigned(const std::string& jwe, const base::OrderedJson& header = testing::sealedOuterHeader()) const {
    return signJws(testing::encodeHeader(header), jwe, *alice.key);
  }
  void expectRefused(std::string_view token, std::string_view what) const {
    const auto opened = openAtBob(token);
    ASSERT_FALSE(opened) << what;
    EXPECT_EQ(opened.error(), CredentialError::invalidMessage) << what;
  }
};

TEST_F(SealedMessageTest, SealsForOneInstallationAndOpensThere) {
  for (const Bytes& plaintext : {message, Bytes{}, Bytes(70000, 0xA5)}) {
    const auto token = SealedMessage::seal(plaintext, *alice.key, bob.publicKey());
    ASSERT_TRUE(token);
    const auto opened = openAtBob(*token);
    ASSERT_TRUE(opened) << plaintext.size();
    EXPECT_EQ(Bytes(opened->view().begin(), opened->view().end()), plaintext);
  }
}

TEST_F(SealedMessageTest, WritesTheProfileHeadersAndFreshKeysPerMessage) {
  const auto first = SealedMessage::seal(message, *alice.key, bob.publicKey()).value();
  const auto second = SealedMessage::seal(message, *alice.key, bob.publicKey()).value();
  EXPECT_EQ(headerOf(first), (base::Json{{"alg", "ES256"}, {"typ", "tavik-remote-desktop-v1"}, {"cty", "JWE"}}));

  const auto inner = testing::splitSealed(first).inner;
  const auto pieces = jose::splitCompact(inner);
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_TRUE(pieces[1].empty());
  EXPECT_EQ(decodeCanonicalBase64Url(pieces[2])->size(), 12u);
  EXPECT_EQ(decodeCanonicalBase64Url(pieces[3])->size(), message.size());
  EXPECT_EQ(decodeCanonicalBase64Url(pieces[4])->size(), 16u);
  auto header = headerOf(inner);
  const auto epk = header["epk"];
  EXPECT_EQ(epk.size(), 4u);
  std::string why;
  const auto epkKey = IdentityPublicKey::fromJson(epk, why);
  ASSERT_TRUE(epkKey) << why;
  EXPECT_TRUE(epkKey->securityKey());
  header.erase("epk");
  EXPECT_EQ(header, (base::Json{{"alg", "ECDH-ES"}, {"enc", "A256GCM"}, {"typ", "tavik-remote-desktop-v1"}}));
  // Byte for byte what the JSON writer makes of the members in this order.
  const base::OrderedJson written = {
      {"alg", "ECDH-ES"}, {"enc", "A256GCM"}, {"typ", "tavik-remote-desktop-v1"}, {"epk", epkKey->toJson()}};
  EXPECT_EQ(jose::protectedHeaderText(inner), base::writeJson(written, {.sortKeys = false, .escapeSlash = false}));

  const auto otherInner = testing::splitSealed(second).inner;
  EXPECT_NE(headerOf(otherInner)["epk"], epk);
  EXPECT_NE(jose::splitCompact(otherInner)[2], pieces[2]);
}

TEST_F(SealedMessageTest, OpensOnlyForTheRecipientFromTheExpectedSender) {
  const auto token = SealedMessage::seal(message, *alice.key, bob.publicKey()).value();
  EXPECT_EQ(SealedMessage::open(token, alice.publicKey(), *carol.key).error(), CredentialError::invalidMessage);
  EXPECT_EQ(SealedMessage::open(token, carol.publicKey(), *bob.key).error(), CredentialError::invalidMessage);
  // Carol re-signs alice's sealed content: a valid signature, but not by the expected sender.
  const auto pieces = testing::splitSealed(token);
  expectRefused(signJws(pieces.header, pieces.inner, *carol.key), "signed by another key");
  // A recipient key that is not a P-256 point fails sealing the same way.
  auto offCurve = bob.publicKey();
  offCurve.y = alice.publicKey().y;
  EXPECT_EQ(SealedMessage::seal(message, *alice.key, offCurve).error(), CredentialError::invalidMessage);
}

std::string replaceAt(std::string text, std::size_t at) {
  text[at] = text[at] == 'A' ? 'B' : 'A';
  return text;
}

TEST_F(SealedMessageTest, RefusesAnyTamperedPiece) {
  const auto token = SealedMessage::seal(message, *alice.key, bob.publicKey()).value();
  const auto outer = jose::splitCompact(token);
  const auto inner = testing::splitSealed(token).inner;
  const auto innerPieces = jose::splitCompact(inner);
  auto withInnerPiece = [&](std::size_t index, std::string replacement) {
    std::vector<std::string> pieces(innerPieces.begin(), innerPieces.end());
    pieces[index] = std::move(replacement);
    std::string jwe = pieces[0];
    for (std::size_t i = 1; i < pieces.size(); ++i) jwe += "." + pieces[i];
    // Re-signed, so only the inner layer can give the tampering away.
    return aliceSigned(jwe);
  };
  // The same inner header members in another order: the members pass, the sealed bytes do not.
  const auto reordered = headerOf(inner);
  base::OrderedJson reorderedHeader = {{"typ", reordered["typ"]}, {"epk", reordered["epk"]},
                                       {"enc", reordered["enc"]}, {"alg", reordered["alg"]}};
  const struct {
    const char* what;
    std::string token;
  } cases[] = {
      {"outer header", replaceAt(std::string(outer[0]), 3) + "." + std::string(outer[1]) + "." + std::string(outer[2])},
      {"outer payload", std::string(outer[0]) + "." + replaceAt(std::string(outer[1]), 10) + "." + std::string(outer[2])},
      {"signature", std::string(outer[0]) + "." + std::string(outer[1]) + "." + replaceAt(std::string(outer[2]), 0)},
      {"inner header", withInnerPiece(0, testing::encodeHeader(reorderedHeader))},
      {"iv", withInnerPiece(2, replaceAt(std::string(innerPieces[2]), 0))},
      {"ciphertext", withInnerPiece(3, replaceAt(std::string(innerPieces[3]), 0))},
      {"tag", withInnerPiece(4, replaceAt(std::string(innerPieces[4]), 0))},
  };
  ASSERT_TRUE(openAtBob(withInnerPiece(2, std::string(innerPieces[2]))));  // re-signing alone is fine
  for (const auto& c : cases) expectRefused(c.token, c.what);
}

TEST_F(SealedMessageTest, RefusesPiecesOfTheWrongLengthOrCount) {
  auto recipe = [](std::function<void(JweRecipe&)> change) {
    JweRecipe r;
    change(r);
    return r;
  };
  ASSERT_TRUE(openAtBob(aliceSigned(makeJwe(message, bob.publicKey()))));
  const struct {
    const char* what;
    JweRecipe recipe;
  } jweCases[] = {
      {"iv of 11 bytes", recipe([](JweRecipe& r) { r.ivLength = 11; })},
      {"iv of 13 bytes", recipe([](JweRecipe& r) { r.ivLength = 13; })},
      {"iv of 16 bytes", recipe([](JweRecipe& r) { r.ivLength = 16; })},
      {"tag of 12 bytes", recipe([](JweRecipe& r) { r.tagLength = 12; })},
      {"tag of 15 bytes", recipe([](JweRecipe& r) { r.tagLength = 15; })},
      {"an encrypted key", recipe([](JweRecipe& r) { r.encryptedKey = "AAAA"; })},
  };
  for (const auto& c : jweCases) expectRefused(aliceSigned(makeJwe(message, bob.publicKey(), c.recipe)), c.what);

  const auto good = makeJwe(message, bob.publicKey());
  const auto token = aliceSigned(good);
  const auto outer = jose::splitCompact(token);
  const auto signature = decodeCanonicalBase64Url(outer[2]).value();
  const struct {
    const char* what;
    std::string token;
  } tokenCases[] = {
      {"six inner pieces", aliceSigned(good + ".AAAA")},
      {"four inner pieces", aliceSigned(good.substr(0, good.rfind('.')))},
      {"four outer pieces", token + ".AAAA"},
      {"two outer pieces", std::string(outer[0]) + "." + std::string(outer[1])},
      {"a 63-byte signature", std::string(outer[0]) + "." + std::string(outer[1]) + "." +
                                  base::base64UrlEncode(ByteView(signature).first(63))},
      {"a 65-byte signature", std::string(outer[0]) + "." + std::string(outer[1]) + "." +
                                  base::base64UrlEncode(signature) + "AA"},
      {"empty", ""},
  };
  for (const auto& c : tokenCases) expectRefused(c.token, c.what);
}

// The outer header text with spaces added until its length leaves spare bits in the last
// character of its encoding.
std::string outerHeaderWithSpareBits() {
  std::string text = R"({"alg":"ES256","typ":"tavik-remote-desktop-v1","cty":"JWE"})";
  while (text.size() % 3 != 1) text.insert(text.size() - 1, " ");
  return text;
}

// The same bytes in the standard alphabet ("+" and "/" where base64url has "-" and "_").
std::string standardAlphabet(std::string text) {
  for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
  return text;
}

TEST_F(SealedMessageTest, RefusesEveryNonCanonicalBase64url) {
  // Pieces of random bytes: made until they hold a "-" or "_" (ASCII JSON headers never do).
  std::string token;
  do {
    token = SealedMessage::seal(message, *alice.key, bob.publicKey()).value();
  } while (token.substr(token.rfind('.')).find_first_of("-_") == std::string::npos);
  std::string jwe;
  do {
    jwe = makeJwe(message, bob.publicKey());
  } while (jose::splitCompact(jwe)[2].find_first_of("-_") == std::string::npos);
  ASSERT_TRUE(openAtBob(token));
  ASSERT_TRUE(openAtBob(aliceSigned(jwe)));

  const auto header = outerHeaderWithSpareBits();
  const auto encodedHeader = base::base64UrlEncode(header);
  ASSERT_TRUE(openAtBob(signJws(encodedHeader, jwe, *alice.key)));
  std::string spareBits = encodedHeader;
  spareBits.back() = static_cast<char>(spareBits.back() + 1);

  const auto outer = jose::splitCompact(token);
  const auto signature = std::string(outer[2]);
  const auto signedPart = token.substr(0, token.rfind('.') + 1);
  const auto inner = jose::splitCompact(jwe);
  auto withInnerIv = [&](const std::string& iv) {
    return aliceSigned(std::string(inner[0]) + ".." + iv + "." + std::string(inner[3]) + "." + std::string(inner[4]));
  };
  const struct {
    const char* what;
    std::string token;
  } cases[] = {
      {"header with spare bits", signJws(spareBits, jwe, *alice.key)},
      {"header with padding", signJws(encodedHeader + "==", jwe, *alice.key)},
      {"header with a line break", signJws(encodedHeader.substr(0, 8) + "\n" + encodedHeader.substr(8), jwe, *alice.key)},
      {"payload with padding", std::string(outer[0]) + "." + std::string(outer[1]) + "==." + signature},
      {"signature in the standard alphabet", signedPart + standardAlphabet(signature)},
      {"signature with padding", token + "="},
      {"signature with a space", signedPart + " " + signature},
      {"iv in the standard alphabet", withInnerIv(standardAlphabet(std::string(inner[2])))},
      {"iv with padding", withInnerIv(std::string(inner[2]) + "==")},
  };
  for (const auto& c : cases) expectRefused(c.token, c.what);
}

TEST_F(SealedMessageTest, RefusesHeadersWithoutExactlyTheirMembers) {
  const auto jwe = makeJwe(message, bob.publicKey());
  auto outerWith = [&](std::function<void(base::OrderedJson&)> change) {
    auto header = testing::sealedOuterHeader();
    change(header);
    return aliceSigned(jwe, header);
  };
  auto innerWith = [&](std::function<void(JweRecipe&)> change) {
    JweRecipe recipe;
    change(recipe);
    return aliceSigned(makeJwe(message, bob.publicKey(), recipe));
  };
  const struct {
    const char* what;
    std::string token;
  } cases[] = {
      {"outer kid", outerWith([](auto& h) { h["kid"] = "k"; })},
      {"outer without cty", outerWith([](auto& h) { h.erase("cty"); })},
      {"outer cty JOSE", outerWith([](auto& h) { h["cty"] = "JOSE"; })},
      {"outer alg ES384", outerWith([](auto& h) { h["alg"] = "ES384"; })},
      {"outer alg none", outerWith([](auto& h) { h["alg"] = "none"; })},
      {"outer typ of an offer", outerWith([](auto& h) { h["typ"] = "tavik-remote-desktop-offer-v1"; })},
      {"outer typ not a string", outerWith([](auto& h) { h["typ"] = 1; })},
      {"outer header an array", aliceSigned(jwe, base::OrderedJson::array({"ES256"}))},
      {"inner zip", innerWith([](JweRecipe& r) { r.header["zip"] = "DEF"; })},
      {"inner apu", innerWith([](JweRecipe& r) { r.header["apu"] = ""; })},
      {"inner apv", innerWith([](JweRecipe& r) { r.header["apv"] = ""; })},
      {"inner kid", innerWith([](JweRecipe& r) { r.header["kid"] = "k"; })},
      {"inner typ JWT", innerWith([](JweRecipe& r) { r.header["typ"] = "JWT"; })},
      {"inner without typ", innerWith([](JweRecipe& r) { r.header.erase("typ"); })},
      {"inner enc A128GCM", innerWith([](JweRecipe& r) { r.header["enc"] = "A128GCM"; })},
      {"inner alg with key wrap", innerWith([](JweRecipe& r) { r.header["alg"] = "ECDH-ES+A256KW"; })},
  };
  for (const auto& c : cases) expectRefused(c.token, c.what);
}

// Our own outer header is recognised by its text; any other spelling of the same three members
// must still be read and accepted.
TEST_F(SealedMessageTest, AcceptsTheOuterHeaderInAnyMemberOrder) {
  const auto jwe = makeJwe(message, bob.publicKey());
  const base::OrderedJson reordered = {{"cty", "JWE"}, {"alg", "ES256"}, {"typ", "tavik-remote-desktop-v1"}};
  const auto opened = openAtBob(aliceSigned(jwe, reordered));
  ASSERT_TRUE(opened);
  EXPECT_EQ(Bytes(opened->view().begin(), opened->view().end()), message);
}

TEST_F(SealedMessageTest, AcceptsAnEpkKidOnlyWhenItIsAUuid) {
  const struct {
    const char* what;
    base::OrderedJson extra;  // object of members added to the epk
    bool opens;
  } cases[] = {
      {"kid lower-case uuid", {{"kid", "0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f"}}, true},
      {"kid upper-case uuid", {{"kid", "0B3C5F0E-7D2A-4C1B-9E8F-1A2B3C4D5E6F"}}, true},
      {"kid not a uuid", {{"kid", "key-1"}}, false},
      {"kid a braced uuid", {{"kid", "{0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f}"}}, false},
      {"kid a number", {{"kid", 7}}, false},
      {"use", {{"use", "enc"}}, false},
      {"d", {{"d", "AAAA"}}, false},
  };
  for (const auto& c : cases) {
    JweRecipe recipe;
    recipe.epkChange = [&](base::OrderedJson& epk) {
      for (const auto& [name, value] : c.extra.items()) epk[name] = value;
    };
    const auto opened = openAtBob(aliceSigned(makeJwe(message, bob.publicKey(), recipe)));
    EXPECT_EQ(opened.ok(), c.opens) << c.what;
    if (!c.opens) {
      EXPECT_EQ(opened.error(), CredentialError::invalidMessage) << c.what;
    }
  }
  const struct {
    const char* what;
    std::function<void(base::OrderedJson&)> change;
  } badKeys[] = {
      {"epk without y", [](auto& epk) { epk.erase("y"); }},
      {"epk off the curve", [&](auto& epk) { epk["y"] = alice.publicKey().y; }},
      {"epk on another curve", [](auto& epk) { epk["crv"] = "P-384"; }},
      {"epk x not canonical", [](auto& epk) { epk["x"] = epk["x"].template get<std::string>() + "="; }},
      {"epk x empty", [](auto& epk) { epk["x"] = ""; }},
      {"epk x one character short", [](auto& epk) { epk["x"] = epk["x"].template get<std::string>().substr(1); }},
      {"epk x and y swapped", [](auto& epk) { std::swap(epk["x"], epk["y"]); }},
      {"epk y with an escaped character",
       [](auto& epk) { epk["y"] = epk["y"].template get<std::string>().substr(1) + "\n"; }},
      {"epk not an object", [](auto& epk) { epk = "key"; }},
  };
  for (const auto& c : badKeys) {
    JweRecipe recipe;
    recipe.epkChange = c.change;
    expectRefused(aliceSigned(makeJwe(message, bob.publicKey(), recipe)), c.what);
  }
}

TEST_F(SealedMessageTest, BoundsEachProtectedHeaderAt4096Characters) {
  const auto jwe = makeJwe(message, bob.publicKey());
  // 3072 bytes of header JSON encode to exactly 4096 characters, 3073 to 4098.
  const std::string members = R"({"alg":"ES256","typ":"tavik-remote-desktop-v1","cty":"JWE")";
  const auto outerOf = [&](std::size_t bytes) {
    return members + std::string(bytes - members.size() - 1, ' ') + "}";
  };
  const auto at4096 = base::base64UrlEncode(outerOf(3072));
  ASSERT_EQ(at4096.size(), 4096u);
  EXPECT_TRUE(openAtBob(signJws(at4096, jwe, *alice.key)));
  expectRefused(signJws(base::base64UrlEncode(outerOf(3073)), jwe, *alice.key), "outer header over 4096");

  JweRecipe inner;
  inner.padHeaderTo = 3072;
  EXPECT_TRUE(openAtBob(aliceSigned(makeJwe(message, bob.publicKey(), inner))));
  inner.padHeaderTo = 3073;
  expectRefused(aliceSigned(makeJwe(message, bob.publicKey(), inner)), "inner header over 4096");
}

TEST_F(SealedMessageTest, SealsAndOpensAPlaintextOfExactly20MiB) {
  const Bytes largest(kSealedPlaintextMaxBytes, 0x5A);
  const auto token = SealedMessage::seal(largest, *alice.key, bob.publicKey());
  ASSERT_TRUE(token);
  EXPECT_EQ(openAtBob(*token)->size(), kSealedPlaintextMaxBytes);
}

TEST_F(SealedMessageTest, RefusesAPlaintextOver20MiBAndATokenOver40MiB) {
  const Bytes tooLarge(kSealedPlaintextMaxBytes + 1, 0x5A);
  EXPECT_EQ(SealedMessage::seal(tooLarge, *alice.key, bob.publicKey()).error(), CredentialError::invalidMessage);
  // A peer that seals more than the bound anyway is refused on opening.
  expectRefused(aliceSigned(makeJwe(tooLarge, bob.publicKey())), "plaintext over 20 MiB");
  expectRefused(std::string(kSealedTokenMaxBytes + 1, 'A'), "token over 40 MiB");
}

}  // namespace
}  // namespace credentials
