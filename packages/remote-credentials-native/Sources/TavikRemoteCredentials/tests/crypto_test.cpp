#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/hex.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/aes_gcm.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/kdf.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/p256.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/random.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/test_bytes.h"

namespace credentials::crypto {
namespace {

using testing::fromHex;
using base::hexEncode;

TEST(Sha256, MatchesTheStandardVector) {
  const auto digest = sha256(asBytes("abc"));
  EXPECT_EQ(hexEncode(digest), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Hkdf, MatchesRfc5869TestCase1) {
  const auto okm = hkdfSha256(fromHex("0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b"),
                              fromHex("000102030405060708090a0b0c"), fromHex("f0f1f2f3f4f5f6f7f8f9"), 42);
  ASSERT_TRUE(okm);
  EXPECT_EQ(hexEncode(okm->view()),
            "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
}

TEST(Hkdf, EmptySaltEqualsHashLengthZeros) {
  const Bytes ikm = fromHex("0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b0b");
  const auto withEmpty = hkdfSha256(ikm, {}, {}, 32);
  const auto withZeros = hkdfSha256(ikm, Bytes(32, 0), {}, 32);
  ASSERT_TRUE(withEmpty && withZeros);
  EXPECT_EQ(*withEmpty, *withZeros);
  EXPECT_FALSE(hkdfSha256(ikm, {}, {}, 0));
  EXPECT_FALSE(hkdfSha256(ikm, {}, {}, 255 * 32 + 1));
}

TEST(ConcatKdf, MatchesTheJoseExample) {
  // RFC 7518 appendix C: ECDH-ES with A128GCM, PartyUInfo "Alice", PartyVInfo "Bob".
  const Bytes z{158, 86,  217, 29,  129, 113, 53,  211, 114, 131, 66, 131, 191, 132, 38,  156,
                251, 49,  110, 163, 218, 128, 106, 72,  246, 218, 167, 121, 140, 254, 144, 196};
  const auto key = concatKdfSha256(z, "A128GCM", asBytes("Alice"), asBytes("Bob"), 128);
  ASSERT_TRUE(key);
  EXPECT_EQ(base::base64UrlEncode(key->view()), "VqqN6vgjbSBcIijNcacQGg");
}

TEST(ConcatKdf, LongerKeysTakeSeveralRoundsAndOddSizesAreRefused) {
  const Bytes z(32, 7);
  const auto key256 = concatKdfSha256(z, "A256GCM", {}, {}, 256);
  const auto key512 = concatKdfSha256(z, "A256GCM", {}, {}, 512);
  ASSERT_TRUE(key256 && key512);
  EXPECT_EQ(key256->size(), 32u);
  EXPECT_EQ(key512->size(), 64u);
  // The key length is part of OtherInfo, so the first round differs too.
  EXPECT_NE(hexEncode(key256->view()), hexEncode(key512->view().first(32)));
  EXPECT_FALSE(concatKdfSha256(z, "A256GCM", {}, {}, 0));
  EXPECT_FALSE(concatKdfSha256(z, "A256GCM", {}, {}, 100));
}

struct GcmVector {
  Bytes key = fromHex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
  Bytes iv = fromHex("cafebabefacedbaddecaf888");
  Bytes plaintext = fromHex(
      "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de6"
      "57ba637b39");
  Bytes aad = fromHex("feedfacedeadbeeffeedfacedeadbeefabaddad2");
  std::string ciphertext =
      "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0a"
      "bcc9f662";
  std::string tag = "76fc6ece0f4e1768cddf8853bb2d551b";
};

TEST(AesGcm, SealsThePublishedGcmTestVector) {
  const GcmVector v;
  const auto sealed = aesGcmSeal(v.key, v.iv, v.plaintext, v.aad);
  ASSERT_TRUE(sealed);
  EXPECT_EQ(hexEncode(sealed->ciphertext), v.ciphertext);
  EXPECT_EQ(hexEncode(sealed->tag), v.tag);
  const auto opened = aesGcmOpen(v.key, v.iv, fromHex(v.ciphertext), fromHex(v.tag), v.aad);
  ASSERT_TRUE(opened);
  EXPECT_EQ(hexEncode(opened->view()), hexEncode(v.plaintext));
}

TEST(AesGcm, RefusesTamperingAndInexactSizes) {
  const GcmVector v;
  const Bytes ciphertext = fromHex(v.ciphertext);
  const Bytes tag = fromHex(v.tag);
  Bytes flippedTag = tag;
  flippedTag[0] ^= 1;
  Bytes flippedText = ciphertext;
  flippedText[5] ^= 0x80;
  EXPECT_FALSE(aesGcmOpen(v.key, v.iv, ciphertext, flippedTag, v.aad));
  EXPECT_FALSE(aesGcmOpen(v.key, v.iv, flippedText, tag, v.aad));
  EXPECT_FALSE(aesGcmOpen(v.key, v.iv, ciphertext, tag, asBytes("other aad")));
  // A truncated tag would be accepted by a lax caller of the cipher; here it is a refusal.
  EXPECT_FALSE(aesGcmOpen(v.key, v.iv, ciphertext, ByteView(tag).first(12), v.aad));
  EXPECT_FALSE(aesGcmOpen(v.key, fromHex("cafebabefacedbaddecaf8"), ciphertext, tag, v.aad));
  EXPECT_FALSE(aesGcmSeal(ByteView(v.key).first(16), v.iv, v.plaintext, v.aad));
  EXPECT_FALSE(aesGcmSeal(v.key, fromHex("cafebabefacedbaddecaf88800"), v.plaintext, v.aad));
}

TEST(P256, VerifiesTheRfc6979Signature) {
  const auto key = P256PublicKey::fromX963(fromHex(testing::kRfc6979Point));
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->verify(asBytes("sample"), fromHex(testing::kRfc6979SampleSignature)));
  EXPECT_FALSE(key->verify(asBytes("samplf"), fromHex(testing::kRfc6979SampleSignature)));
  EXPECT_FALSE(key->verify(asBytes("sample"), fromHex(testing::kRfc6979SampleSignatureDer)));
}

TEST(P256, SignsVerifiesAndAgrees) {
  const auto alice = P256PrivateKey::generate();
  const auto bob = P256PrivateKey::generate();
  ASSERT_TRUE(alice && bob);
  const auto signature = alice->sign(asBytes("message"));
  ASSERT_TRUE(signature);
  EXPECT_EQ(signature->size(), kP256RawSignatureSize);
  EXPECT_TRUE(alice->publicKey().verify(asBytes("message"), *signature));
  EXPECT_FALSE(bob->publicKey().verify(asBytes("message"), *signature));

  const auto ab = alice->agree(bob->publicKey());
  const auto ba = bob->agree(alice->publicKey());
  ASSERT_TRUE(ab && ba);
  EXPECT_EQ(ab->size(), kP256SharedSecretSize);
  EXPECT_EQ(*ab, *ba);
}

TEST(P256, PublicPointsAreCheckedExactly) {
  const Bytes good = fromHex(testing::kRfc6979Point);
  ASSERT_EQ(good.size(), kP256X963Size);
  Bytes offCurve = good;
  offCurve.back() ^= 1;
  Bytes compressedPrefix = good;
  compressedPrefix[0] = 0x02;
  const Bytes tooShort(good.begin(), good.end() - 1);
  Bytes tooLong = good;
  tooLong.push_back(0);
  Bytes zeros(kP256X963Size, 0);
  zeros[0] = 0x04;
  const Bytes infinity{0x00};
  EXPECT_TRUE(P256PublicKey::fromX963(good));
  EXPECT_TRUE(P256PublicKey::fromX963(fromHex(testing::kPointAtXZero)));
  for (const Bytes& bad :
       {offCurve, compressedPrefix, tooShort, tooLong, zeros, infinity, fromHex(testing::kPointAtXZeroWrittenAsP)}) {
    EXPECT_FALSE(P256PublicKey::fromX963(bad)) << hexEncode(bad);
  }
}

TEST(EcdsaSignatureForms, ConvertBetweenDerAndRaw) {
  const auto raw = ecdsaDerToRaw(fromHex(testing::kRfc6979SampleSignatureDer));
  ASSERT_TRUE(raw);
  EXPECT_EQ(hexEncode(*raw), testing::kRfc6979SampleSignature);
  const auto der = ecdsaRawToDer(*raw);
  ASSERT_TRUE(der);
  EXPECT_EQ(hexEncode(*der), testing::kRfc6979SampleSignatureDer);

  // Small halves are padded back to 32 bytes each.
  Bytes small(kP256RawSignatureSize, 0);
  small[31] = 1;
  small[63] = 2;
  const auto smallDer = ecdsaRawToDer(small);
  ASSERT_TRUE(smallDer);
  EXPECT_EQ(hexEncode(*smallDer), "3006020101020102");
  EXPECT_EQ(ecdsaDerToRaw(*smallDer), small);
}

TEST(EcdsaSignatureForms, RefuseAnythingButTheCanonicalForms) {
  const std::string n = "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551";
  const std::string one = std::string(62, '0') + "01";
  const struct {
    const char* what;
    std::string raw;
  } rawCases[] = {
      {"63 bytes", std::string(testing::kRfc6979SampleSignature).substr(2)},
      {"65 bytes", std::string(testing::kRfc6979SampleSignature) + "00"},
      {"r zero", std::string(64, '0') + one},
      {"s zero", one + std::string(64, '0')},
      {"r equal to the order", n + one},
      {"s equal to the order", one + n},
  };
  // The largest half, n - 1, still converts both ways.
  const std::string nMinusOne = n.substr(0, 62) + "50";
  const auto largest = ecdsaRawToDer(fromHex(nMinusOne + nMinusOne));
  ASSERT_TRUE(largest);
  EXPECT_EQ(ecdsaDerToRaw(*largest), fromHex(nMinusOne + nMinusOne));
  for (const auto& c : rawCases) EXPECT_FALSE(ecdsaRawToDer(fromHex(c.raw))) << c.what;

  const struct {
    const char* what;
    const char* der;
  } derCases[] = {
      {"empty", ""},
      {"trailing byte", "300602010102010200"},
      {"padded integer", "300702020001020102"},
      {"long-form length", "308106020101020102"},
      {"negative integer", "30060201ff020102"},
      {"zero integer", "3006020100020102"},
      {"one integer only", "3003020101"},
      {"s equal to the order", "3026020101022100ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551"},
      {"integer of 33 value bytes", "3026020101022101ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632550"},
      {"a set, not a sequence", "3106020101020102"},
      {"bit string for an integer", "3006030101020102"},
      {"sequence longer than the bytes", "3007020101020102"},
      {"integer longer than the bytes", "3006020101020202"},
      {"zero length integer", "30050201010200"},
  };
  for (const auto& c : derCases) EXPECT_FALSE(ecdsaDerToRaw(fromHex(c.der))) << c.what;
}

TEST(Random, GivesFreshBytes) {
  const auto a = randomBytes(32);
  const auto b = randomBytes(32);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 32u);
  EXPECT_NE(*a, *b);
}

}  // namespace
}  // namespace credentials::crypto
