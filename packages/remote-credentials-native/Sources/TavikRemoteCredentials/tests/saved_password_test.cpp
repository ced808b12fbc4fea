// Saved passwords: the binding and its storage key, the envelope with and without the
// biometry-bound Secure Enclave key, and the vault's keychain items.

#include <gtest/gtest.h>

#include <string>

#include "base/base64.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_vault.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/sha256.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_credential_secret.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/keychain_test_support.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/test_bytes.h"
#include "platform/keychain.h"
#include "testkit/sim_desktop.h"

namespace credentials {
namespace {

using testing::setKeychain;

base::Json setBiometry(base::Json fields) {
  fields["cmd"] = "set";
  fields["facet"] = "biometry";
  return testkit::simRequest(fields);
}
void script(std::initializer_list<const char*> outcomes) {
  base::Json prompts = base::Json::array();
  for (const char* o : outcomes) prompts.push_back(o);
  ASSERT_EQ(setBiometry({{"prompts", prompts}})["ok"], true);
}
std::vector<base::Json> promptsLogged() {
  std::vector<base::Json> out;
  for (const auto& entry : testkit::simLog()) {
    if (entry.value("log", "") == "biometric-prompt") out.push_back(entry);
  }
  return out;
}

CredentialBinding binding(std::optional<std::string> version = "0b0c2e8a-5a7f-4c1e-9d3b-2f6a7c8d9e0f") {
  return {IdentityRealm::global, "member/ship", "viewer-1", "host-1", "thumb", "record-1", std::move(version)};
}

const std::string kPassword = "correct horse battery staple";
ByteView pw(const std::string& s) { return asBytes(s); }

class SavedPasswordTest : public testing::KeychainTest {
 protected:
  void TearDown() override {
    setBiometry({{"available", true}, {"enrolled", true}, {"secureEnclave", true}, {"prompts", base::Json::array()}});
    KeychainTest::TearDown();
  }
  std::shared_ptr<platform::biometry::Context> context(const std::string& reason = "unlock") {
    auto c = platform::biometry::Context::create();
    c->setLocalizedReason(reason);
    return c;
  }
};

// ---- Binding

TEST(CredentialBindingTest, StorageKeyIsTheDigestOfTheSortedCompactJsonWithTheSolidusEscaped) {
  const std::string expected =
      R"({"controller":"viewer-1","membership":"member\/ship","protectionVersion":"0b0c2e8a-5a7f-4c1e-9d3b-2f6a7c8d9e0f",)"
      R"("realm":"global","systemRecord":"record-1","target":"host-1","targetThumbprint":"thumb"})";
  const auto key = binding().storageKey();
  ASSERT_TRUE(key);
  EXPECT_EQ(*key, base::base64UrlEncode(crypto::sha256(asBytes(expected))));
  EXPECT_EQ(key->size(), kStorageKeySize);
}

TEST(CredentialBindingTest, EveryMemberChangesTheStorageKeyAndEquality) {
  const auto base = binding();
  std::vector<CredentialBinding> changed(8, base);
  changed[0].realm = IdentityRealm::cn;
  changed[1].membership += "x";
  changed[2].controller += "x";
  changed[3].target += "x";
  changed[4].targetThumbprint += "x";
  changed[5].systemRecord += "x";
  changed[6].protectionVersion = "other";
  changed[7].protectionVersion.reset();
  for (const auto& other : changed) {
    EXPECT_NE(other, base);
    EXPECT_NE(*other.storageKey(), *base.storageKey());
  }
}

TEST(CredentialBindingTest, DecodingTakesWhatTheRecordsAllowAndRefusesTheRest) {
  struct Case {
    const char* name;
    const char* json;
    bool decodes;
  };
  const std::string b = R"({"realm":"global","membership":"m","controller":"c","target":"t","targetThumbprint":"p","systemRecord":"r"})";
  const std::vector<Case> cases = {
      {"settings without a public key", R"({"binding":B,"biometric":false})", true},
      {"settings with a null public key", R"({"binding":B,"biometric":true,"targetPublicKey":null})", true},
      {"settings without biometric", R"({"binding":B})", false},
      {"a binding with an unknown realm",
       R"({"binding":{"realm":"Global","membership":"m","controller":"c","target":"t","targetThumbprint":"p","systemRecord":"r"},"biometric":false})",
       false},
      {"a binding without its record", R"({"binding":{"realm":"cn","membership":"m","controller":"c","target":"t","targetThumbprint":"p"},"biometric":false})", false},
  };
  for (const auto& c : cases) {
    std::string text = c.json;
    if (auto at = text.find('B'); at != std::string::npos && text.compare(at, 2, "B,") == 0) text.replace(at, 1, b);
    if (auto at = text.find("B}"); at != std::string::npos) text.replace(at, 1, b);
    std::string why;
    const auto decoded = SavedUnlockSettings::fromJson(*base::parseJson(text), why);
    EXPECT_EQ(decoded.has_value(), c.decodes) << c.name << " " << why;
    if (decoded) {
      EXPECT_FALSE(decoded->targetPublicKey) << c.name;
      EXPECT_FALSE(decoded->binding.protectionVersion) << c.name;
    }
  }
}

// ---- Envelope

TEST_F(SavedPasswordTest, AnUnprotectedEnvelopeOpensWithoutAPrompt) {
  const auto sealed = sealSavedPassword(pw(kPassword), binding(), false);
  ASSERT_TRUE(sealed);
  const auto json = base::parseJson(sealed->text());
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["version"], 1);
  EXPECT_EQ((*json)["plain"], base::base64Encode(kPassword));
  EXPECT_EQ(json->size(), 2U);
  const auto before = promptsLogged().size();
  const auto opened = openSavedPassword(sealed->view(), binding(), context());
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->text(), kPassword);
  EXPECT_EQ(promptsLogged().size(), before);
}

TEST_F(SavedPasswordTest, AProtectedEnvelopeOpensAfterTheBiometricPromptWithItsReasonOnlyUnderItsBinding) {
  const auto sealed = sealSavedPassword(pw(kPassword), binding(), true);
  ASSERT_TRUE(sealed);
  EXPECT_EQ(sealed->text().find(kPassword), std::string::npos);
  const auto json = *base::parseJson(sealed->text());
  EXPECT_FALSE(json.contains("plain"));
  EXPECT_EQ(base::base64Decode(json["peer"].get<std::string>())->size(), 65U);

  script({"success", "success"});
  const auto before = promptsLogged().size();
  const auto opened = openSavedPassword(sealed->view(), binding(), context("to unlock ada"));
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->text(), kPassword);
  const auto prompts = promptsLogged();
  ASSERT_EQ(prompts.size(), before + 1);
  EXPECT_EQ(prompts.back()["reason"], "to unlock ada");

  // The same bytes under another saved copy's binding do not open.
  const auto other = openSavedPassword(sealed->view(), binding("another-version"), context());
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(), CredentialError::savedReadDenied);
}

TEST_F(SavedPasswordTest, WhatTheUserDoesAtThePromptDecidesTheError) {
  const auto sealed = sealSavedPassword(pw(kPassword), binding(), true);
  ASSERT_TRUE(sealed);
  const std::vector<std::pair<const char*, CredentialError>> cases = {
      {"userCancel", CredentialError::cancelled},     {"systemCancel", CredentialError::cancelled},
      {"fallback", CredentialError::savedReadDenied}, {"lockout", CredentialError::savedReadDenied},
      {"failed", CredentialError::savedReadDenied},   {"notEnrolled", CredentialError::savedReadDenied},
  };
  for (const auto& [outcome, error] : cases) {
    script({outcome});
    const auto opened = openSavedPassword(sealed->view(), binding(), context());
    ASSERT_FALSE(opened) << outcome;
    EXPECT_EQ(opened.error(), error) << outcome;
  }
}

TEST_F(SavedPasswordTest, AChangedEnrolmentMakesTheKeyInvalidWithoutAPrompt) {
  const auto sealed = sealSavedPassword(pw(kPassword), binding(), true);
  ASSERT_TRUE(sealed);
  ASSERT_TRUE(testkit::simRequest({{"cmd", "enrol"}}).contains("enrolment"));
  script({"success"});
  const auto before = promptsLogged().size();
  const auto opened = openSavedPassword(sealed->view(), binding(), context());
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), CredentialError::savedReadDenied);
  EXPECT_EQ(promptsLogged().size(), before);
  // A password protected after the change opens again.
  const auto fresh = sealSavedPassword(pw(kPassword), binding(), true);
  EXPECT_TRUE(openSavedPassword(fresh->view(), binding(), context()));
}

TEST_F(SavedPasswordTest, APeerThatIsNoPointOfTheCurveIsRefusedBeforeThePrompt) {
  const auto sealed = *base::parseJson(sealSavedPassword(pw(kPassword), binding(), true)->text());
  auto offCurve = *base::base64Decode(sealed["peer"].get<std::string>());
  offCurve.back() ^= 1;
  const std::vector<std::pair<const char*, Bytes>> peers = {
      {"off the curve", offCurve},
      {"x written as the field prime", testing::fromHex(testing::kPointAtXZeroWrittenAsP)},
      {"the point at infinity", Bytes{0x00}},
  };
  for (const auto& [name, peer] : peers) {
    auto envelope = sealed;
    envelope["peer"] = base::base64Encode(peer);
    script({"success"});
    const auto before = promptsLogged().size();
    const auto opened = openSavedPassword(asBytes(envelope.dump()), binding(), context());
    ASSERT_FALSE(opened) << name;
    EXPECT_EQ(opened.error(), CredentialError::savedReadDenied) << name;
    EXPECT_EQ(promptsLogged().size(), before) << name;
  }
}

TEST_F(SavedPasswordTest, WithoutASecureEnclaveOnlyTheUnprotectedFormIsMade) {
  ASSERT_EQ(setBiometry({{"secureEnclave", false}})["ok"], true);
  const auto protectedForm = sealSavedPassword(pw(kPassword), binding(), true);
  ASSERT_FALSE(protectedForm);
  EXPECT_EQ(protectedForm.error(), CredentialError::unavailable);
  EXPECT_TRUE(sealSavedPassword(pw(kPassword), binding(), false));
}

TEST_F(SavedPasswordTest, TwoSealsOfOnePasswordShareNothing) {
  const auto a = *base::parseJson(sealSavedPassword(pw(kPassword), binding(), true)->text());
  const auto b = *base::parseJson(sealSavedPassword(pw(kPassword), binding(), true)->text());
  for (const char* member : {"key", "peer", "sealed"}) EXPECT_NE(a[member], b[member]) << member;
}

TEST_F(SavedPasswordTest, EnvelopesOfTheWrongShapeOrLengthAreRefused) {
  const std::string p = base::base64Encode(std::string("pw"));
  const auto sealed = *base::parseJson(sealSavedPassword(pw(kPassword), binding(), true)->text());
  auto missingPeer = sealed;
  missingPeer.erase("peer");
  auto tamperedKey = sealed;
  auto keyBytes = *base::base64Decode(tamperedKey["key"].get<std::string>());
  keyBytes.back() ^= 1;
  tamperedKey["key"] = base::base64Encode(keyBytes);
  const std::vector<std::tuple<const char*, std::string, CredentialError>> cases = {
      {"version 2", R"({"version":2,"plain":")" + p + R"("})", CredentialError::savedReadFailed},
      {"plain beside a key", R"({"version":1,"plain":")" + p + R"(","key":")" + p + R"("})", CredentialError::savedReadFailed},
      {"protected without its peer", missingPeer.dump(), CredentialError::savedReadFailed},
      {"an empty password", R"({"version":1,"plain":""})", CredentialError::savedReadFailed},
      {"a password over 4096 bytes", R"({"version":1,"plain":")" + base::base64Encode(std::string(4097, 'a')) + R"("})",
       CredentialError::savedReadFailed},
      {"not JSON", "plain", CredentialError::savedReadDenied},
      {"no version", R"({"plain":")" + p + R"("})", CredentialError::savedReadDenied},
      {"a key this machine did not make", tamperedKey.dump(), CredentialError::savedReadDenied},
  };
  for (const auto& [name, text, error] : cases) {
    script({"success"});
    const auto opened = openSavedPassword(asBytes(text), binding(), context());
    ASSERT_FALSE(opened) << name;
    EXPECT_EQ(opened.error(), error) << name;
  }
  const auto longest = R"({"version":1,"plain":")" + base::base64Encode(std::string(4096, 'a')) + R"("})";
  EXPECT_TRUE(openSavedPassword(asBytes(longest), binding(), context()));
}

// ---- Vault

TEST_F(SavedPasswordTest, TheVaultStoresReadsReplacesAndRemovesUnderTheBindingOnly) {
  const CredentialVault vault(base::Uuid::random());
  EXPECT_EQ(vault.store(pw(std::string(4097, 'a')), binding(), false).error(), CredentialError::unavailable);
  EXPECT_EQ(vault.store(pw(""), binding(), false).error(), CredentialError::unavailable);
  EXPECT_FALSE(*vault.contains(binding()));
  ASSERT_TRUE(vault.store(pw(std::string(4096, 'a')), binding(), false));
  ASSERT_TRUE(vault.store(pw(kPassword), binding(), false));
  EXPECT_EQ(vault.read(binding(), "r", context())->text(), kPassword);
  EXPECT_TRUE(*vault.contains(binding()));
  for (const auto& other : {binding("another"), binding(std::nullopt)}) {
    EXPECT_EQ(vault.read(other, "r", context()).error(), CredentialError::savedPasswordMissing);
  }
  // Local to this machine and trusting only this program.
  const auto world = testkit::simRequest({{"cmd", "dump"}, {"facet", "keychain"}});
  bool found = false;
  for (const auto& item : world["world"]["keychain"]["passwords"]) {
    if (item["service"] != vault.service()) continue;
    found = true;
    EXPECT_EQ(item["synchronizable"], false);
    EXPECT_EQ(item["access"]["description"], kVaultAccessDescription);
    EXPECT_EQ(item["access"]["trusted"].size(), 1U);
  }
  EXPECT_TRUE(found);
  ASSERT_TRUE(vault.remove(binding()));
  EXPECT_TRUE(vault.remove(binding()));
  EXPECT_EQ(vault.read(binding(), "r", context()).error(), CredentialError::savedPasswordMissing);
}

TEST_F(SavedPasswordTest, TheVaultMapsEveryKeychainAnswerOfARead) {
  const CredentialVault vault(base::Uuid::random());
  ASSERT_TRUE(vault.store(pw(kPassword), binding(), false));
  const std::vector<std::pair<const char*, CredentialError>> cases = {
      {"authFailed", CredentialError::savedReadDenied},
      {"interactionNotAllowed", CredentialError::savedInteractionRequired},
      {"userCanceled", CredentialError::cancelled},
      {"decode", CredentialError::savedReadFailed},
  };
  for (const auto& [status, error] : cases) {
    testing::failNext("copyPassword", status);
    EXPECT_EQ(vault.read(binding(), "r", context()).error(), error) << status;
  }
  testing::failNext("copyPassword", "interactionNotAllowed");
  EXPECT_EQ(vault.contains(binding()).value(), true);
  testing::failNext("copyPassword", "decode");
  EXPECT_EQ(vault.contains(binding()).error(), CredentialError::unavailable);

  // An item too large for an envelope.
  const std::string big(kVaultItemMaxBytes + 1, 'x');
  ASSERT_EQ(platform::keychain::updatePassword({vault.service(), *binding().storageKey(), false}, asBytes(big)),
            platform::keychain::Status::success);
  EXPECT_EQ(vault.read(binding(), "r", context()).error(), CredentialError::savedReadFailed);
}

TEST_F(SavedPasswordTest, SettingsAreNoneUntilWrittenAndAnUnreadableRecordFailsWithTheDecodersError) {
  const CredentialVault vault(base::Uuid::random());
  EXPECT_FALSE(*vault.settings("key"));
  const SavedUnlockSettings settings{std::nullopt, binding(), true};
  ASSERT_TRUE(vault.setSettings("key", settings));
  EXPECT_EQ(**vault.settings("key"), settings);
  ASSERT_TRUE(vault.setSettings("key", std::nullopt));
  EXPECT_FALSE(*vault.settings("key"));
  EXPECT_TRUE(vault.setSettings("key", std::nullopt));
  const platform::keychain::PasswordQuery item{vault.service() + kVaultSettingsSuffix, "key", false};
  ASSERT_EQ(platform::keychain::addPassword(item, asBytes("{"), std::nullopt), platform::keychain::Status::success);
  for (const char* record : {"{", "[]", R"({"biometric":true})"}) {
    SCOPED_TRACE(record);
    ASSERT_EQ(platform::keychain::updatePassword(item, asBytes(record)), platform::keychain::Status::success);
    const auto read = vault.settings("key");
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.failure().isDecoding());
  }
  // The keychain's own failure is no decoding one.
  testing::failNext("copyPassword", "decode");
  const auto refused = vault.settings("key");
  ASSERT_FALSE(refused);
  EXPECT_FALSE(refused.failure().isDecoding());
  EXPECT_EQ(refused.error(), CredentialError::unavailable);
}

}  // namespace
}  // namespace credentials
