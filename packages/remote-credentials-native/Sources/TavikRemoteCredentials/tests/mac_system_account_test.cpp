// The local account keyward runs as, read from the simulated directory of this process.

#include <gtest/gtest.h>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/mac_system_account.h"
#include "testkit/sim_desktop.h"
#include "testkit/accounts.h"

namespace credentials {
namespace {

base::Json user(const char* name, std::uint32_t uid, const char* guid, std::vector<std::string> fullNames) {
  return {{"name", name}, {"uid", uid}, {"guid", guid}, {"fullNames", fullNames}};
}

class SystemAccount : public ::testing::Test {
 protected:
  static void setAccounts(base::Json fields) { testkit::simSet("accounts", std::move(fields)); }
  void SetUp() override {
    base::Json ada = user("ada", 501, "0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9", {"Ada Lovelace", "Ada"});
    ada["password"] = testkit::passwordRecord("right password");
    setAccounts({{"process", {{"uid", 501}, {"euid", 501}}},
                 {"console", 501},
                 {"directory", "available"},
                 {"users", base::Json::array({ada, user("grace", 502, "11111111-2222-4333-8444-555555555555", {"Grace Hopper", "Ada"}),
                                             user("Ada Lovelace", 503, "66666666-7777-4888-9999-AAAAAAAAAAAA", {})})}});
  }
  void TearDown() override { setAccounts(testkit::simDefault("accounts")); }
};

TEST_F(SystemAccount, TheProcessUserWithItsLowerCaseRecordId) {
  const auto account = MacSystemAccount::current();
  ASSERT_TRUE(account);
  EXPECT_EQ(*account, (MacSystemAccount{501, "0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9", "ada"}));
}

TEST_F(SystemAccount, RootAndSplitUserIdsHaveNoAccount) {
  for (const auto& process : {base::Json{{"uid", 0}, {"euid", 0}}, base::Json{{"uid", 501}, {"euid", 0}}}) {
    setAccounts({{"process", process}});
    EXPECT_EQ(MacSystemAccount::current().error(), CredentialError::unavailable) << process.dump();
  }
}

TEST_F(SystemAccount, APasswordIsCheckedOnlyForTheConsoleUserAndAnyFailureLooksTheSame) {
  const auto account = *MacSystemAccount::current();
  EXPECT_TRUE(account.verify(asBytes("right password")));
  EXPECT_EQ(account.verify(asBytes("wrong password")).error(), CredentialError::invalidIdentity);
  EXPECT_EQ(account.verify(asBytes(std::string("right password\0", 15))).error(), CredentialError::invalidMessage);
  EXPECT_EQ(account.verify(asBytes(std::string(4097, 'p'))).error(), CredentialError::invalidMessage);
  EXPECT_EQ(account.verify(asBytes("")).error(), CredentialError::invalidMessage);
  setAccounts({{"console", 502}});
  EXPECT_EQ(account.verify(asBytes("right password")).error(), CredentialError::invalidIdentity);
  setAccounts({{"console", nullptr}});
  EXPECT_EQ(account.verify(asBytes("right password")).error(), CredentialError::invalidIdentity);
}

TEST_F(SystemAccount, DisplayNamesOtherUsersShareAreLeftOut) {
  const auto names = MacSystemAccount::current()->unambiguousDisplayNames();
  ASSERT_TRUE(names);
  // "Ada" is grace's full name too; "Ada Lovelace" is another user's short name.
  EXPECT_EQ(*names, (std::set<std::string>{"ada"}));
}

}  // namespace
}  // namespace credentials
