#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/keychain_test_support.h"
#include "testkit/build_paths.h"
#include "testkit/sim_desktop.h"
#include "testkit/temp_dir.h"

namespace credentials {
namespace {

namespace keychain = platform::keychain;
using testing::failNext;
using testing::setKeychain;

keychain::KeyQuery queryFor(const base::Uuid& installation, IdentityRealm realm) {
  const std::string tag = identityKeyTag(installation, realm);
  return {Bytes(tag.begin(), tag.end()), keychain::KeyType::ecSecPrimeRandom, keychain::KeyClass::privateKey};
}

bool isStored(const base::Uuid& installation, IdentityRealm realm) {
  return keychain::copyMatchingKey(queryFor(installation, realm)).status == keychain::Status::success;
}

base::Json storedKeyEntry(const std::string& tag) {
  const auto world = testkit::simRequest({{"cmd", "dump"}, {"facet", "keychain"}});
  for (const auto& key : world["world"]["keychain"]["keys"]) {
    if (key["applicationTag"] == tag) return key;
  }
  return nullptr;
}

class InstallationIdentityTest : public testing::KeychainTest {
 protected:
  base::Uuid installation = base::Uuid::random();
};

TEST_F(InstallationIdentityTest, TagNamesRealmAndLowerCaseInstallation) {
  const auto uuid = base::Uuid::parse("0B3C5F0E-7D2A-4C1B-9E8F-1A2B3C4D5E6F");
  ASSERT_TRUE(uuid);
  EXPECT_EQ(identityKeyTag(*uuid, IdentityRealm::global),
            "tavik.remote.identity.v2.login-keychain.global.0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f");
  EXPECT_EQ(identityKeyTag(*uuid, IdentityRealm::cn),
            "tavik.remote.identity.v2.login-keychain.cn.0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f");
}

TEST_F(InstallationIdentityTest, CreatesOnceAndFindsTheSameKeyAgain) {
  const auto first = loadOrCreateInstallationIdentity(installation, IdentityRealm::global);
  ASSERT_TRUE(first);
  const auto second = loadOrCreateInstallationIdentity(installation, IdentityRealm::global);
  ASSERT_TRUE(second);
  EXPECT_EQ((*second)->publicKey(), (*first)->publicKey());
  EXPECT_EQ((*second)->publicKey().thumbprint(), (*first)->publicKey().thumbprint());

  const auto stored = storedKeyEntry(identityKeyTag(installation, IdentityRealm::global));
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["extractable"], false);
  EXPECT_EQ(stored["sensitive"], true);
  EXPECT_EQ(stored["access"]["description"], "Tavik remote desktop identity");
  ASSERT_EQ(stored["access"]["trusted"].size(), 1u);
  EXPECT_EQ(stored["access"]["trusted"][0], std::filesystem::read_symlink("/proc/self/exe").string());
}

TEST_F(InstallationIdentityTest, EachRealmHasItsOwnKey) {
  const auto global = loadOrCreateInstallationIdentity(installation, IdentityRealm::global);
  const auto cn = loadOrCreateInstallationIdentity(installation, IdentityRealm::cn);
  ASSERT_TRUE(global && cn);
  EXPECT_NE((*global)->publicKey(), (*cn)->publicKey());
}

TEST_F(InstallationIdentityTest, AnUpperCaseTagNeverMatches) {
  ASSERT_TRUE(loadOrCreateInstallationIdentity(installation, IdentityRealm::global));
  const std::string upper = "tavik.remote.identity.v2.login-keychain.global." + installation.toString();
  const auto found = keychain::copyMatchingKey(
      {Bytes(upper.begin(), upper.end()), keychain::KeyType::ecSecPrimeRandom, keychain::KeyClass::privateKey});
  EXPECT_EQ(found.status, keychain::Status::itemNotFound);
}

TEST_F(InstallationIdentityTest, KeychainRefusalsAreUnavailableAndCreateNothing) {
  const struct {
    const char* operation;
    const char* status;
  } cases[] = {
      {"copyMatchingKey", "interactionNotAllowed"},
      {"copyMatchingKey", "authFailed"},
      {"copyMatchingKey", "userCanceled"},
      {"copyMatchingKey", "notAvailable"},
      {"copyMatchingKey", "-67671"},  // any other status, passed on verbatim by the keychain
      {"trustedApplication", "param"},
      {"createAccess", "param"},
      {"createRandomKey", "param"},
      {"createRandomKey", "notAvailable"},
  };
  for (const auto& c : cases) {
    const auto id = base::Uuid::random();
    failNext(c.operation, c.status);
    const auto result = loadOrCreateInstallationIdentity(id, IdentityRealm::global);
    ASSERT_FALSE(result) << c.operation << " " << c.status;
    EXPECT_EQ(result.error(), CredentialError::unavailable) << c.operation << " " << c.status;
    EXPECT_FALSE(isStored(id, IdentityRealm::global)) << c.operation << " " << c.status;
  }
}

TEST_F(InstallationIdentityTest, ALockedKeychainIsUnavailableAndCreatesNothing) {
  ASSERT_EQ(setKeychain({{"locked", true}})["ok"], true);
  const auto result = loadOrCreateInstallationIdentity(installation, IdentityRealm::global);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), CredentialError::unavailable);
  ASSERT_EQ(setKeychain({{"locked", false}})["ok"], true);
  EXPECT_FALSE(isStored(installation, IdentityRealm::global));
}

TEST_F(InstallationIdentityTest, ADuplicateFromARaceIsResolvedByReadingAgain) {
  // Another process stores the key after our lookup missed it.
  const auto theirs = loadOrCreateInstallationIdentity(installation, IdentityRealm::global);
  ASSERT_TRUE(theirs);
  failNext("copyMatchingKey", "itemNotFound");
  const auto ours = loadOrCreateInstallationIdentity(installation, IdentityRealm::global);
  ASSERT_TRUE(ours);
  EXPECT_EQ((*ours)->publicKey(), (*theirs)->publicKey());
}

TEST_F(InstallationIdentityTest, ADuplicateThatCannotBeReadBackIsUnavailable) {
  ASSERT_EQ(setKeychain({{"faults",
                          {{{"op", "copyMatchingKey"}, {"status", "itemNotFound"}, {"times", 1}},
                           {{"op", "createRandomKey"}, {"status", "duplicateItem"}, {"times", 1}},
                           {{"op", "copyMatchingKey"}, {"status", "interactionNotAllowed"}, {"times", 1}}}}})["ok"],
            true);
  const auto result = loadOrCreateInstallationIdentity(installation, IdentityRealm::global);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), CredentialError::unavailable);
}

TEST_F(InstallationIdentityTest, AKeychainFaultThatWouldNeverFireIsRefused) {
  const auto reply = setKeychain({{"faults", {{{"op", "copyMatchingKey"}, {"status", "itemNotFound"}, {"times", 0}}}}});
  EXPECT_EQ(reply["ok"], false);
  // Nothing was armed: the key is created and found as usual.
  EXPECT_TRUE(loadOrCreateInstallationIdentity(installation, IdentityRealm::global));
  EXPECT_TRUE(isStored(installation, IdentityRealm::global));
}

// Runs the probe program in several processes at once against one shared keychain.
std::vector<std::string> probeConcurrently(const std::string& statePath, const std::string& installation, int count) {
  std::vector<FILE*> pipes;
  const std::string command = "SIMDESK_STATE='" + statePath + "' '" + testkit::buildBinDir() +
                              "/credentials_identity_probe' " + installation + " global";
  for (int i = 0; i < count; ++i) pipes.push_back(::popen(command.c_str(), "r"));
  std::vector<std::string> lines;
  for (FILE* pipe : pipes) {
    char buffer[128] = {};
    const bool read = pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    if (pipe != nullptr) {
      EXPECT_EQ(::pclose(pipe), 0);
    }
    lines.push_back(read ? std::string(buffer) : std::string("no output"));
  }
  return lines;
}

TEST(InstallationIdentityAcrossProcesses, ConcurrentProcessesShareOneKeyKeptEncrypted) {
  testkit::TempDir temporary{"credentials-test"};
  const std::string state = (std::filesystem::path(temporary.path()) / "state.json").string();
  const std::string installation = newIdentityID();

  const auto first = probeConcurrently(state, installation, 6);
  const std::set<std::string> distinct(first.begin(), first.end());
  ASSERT_EQ(distinct.size(), 1u) << first[0];
  EXPECT_EQ(first[0].size(), 44u) << first[0];  // 43 characters and the line end
  EXPECT_EQ(probeConcurrently(state, installation, 1)[0], first[0]);

  // The items file keeps neither the tag nor anything else readable, and only the owner may open it.
  const std::filesystem::path dir = state + ".keychain";
  std::ifstream in(dir / "items.sealed", std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  EXPECT_FALSE(contents.str().empty());
  EXPECT_EQ(contents.str().find("tavik.remote.identity"), std::string::npos);
  EXPECT_EQ(contents.str().find("scalar"), std::string::npos);
  for (const char* name : {"items.sealed", "items.key"}) {
    struct stat info {};
    ASSERT_EQ(::stat((dir / name).c_str(), &info), 0) << name;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
}

}  // namespace
}  // namespace credentials
