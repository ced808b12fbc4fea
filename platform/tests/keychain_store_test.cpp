// The simulated keychain's item files: what another local user could plant in or around the
// folder must make the store refuse, promptly, never hang or trust it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

#include "base/base64.h"
#include "platform/sim/keychain_crypto.h"
#include "platform/sim/keychain_store.h"
#include "testkit/case_name.h"
#include "testkit/temp_dir.h"

namespace platform::sim {
namespace {

namespace fs = std::filesystem;
using testkit::PrintTo;

enum class Plant { none, fifoAsKey, fifoAsItems, fifoAsLock, linkAsItems, folderWritableByOthers, folderWritableByGroup };

struct PlantCase {
  const char* name;
  Plant plant;
  bool accepted;
};

// Creates the folder with one valid item set first, so the planted name replaces a real file.
void prepare(const fs::path& dir, Plant plant) {
  KeychainStore store(dir);
  ASSERT_TRUE(store.transact([](KeychainContents& contents) {
    contents.passwords.push_back({"service", "account", false, keychain::SecretBytes("\x01\x02\x03"), std::nullopt});
    return true;
  }));
  const auto replaceWithFifo = [&](const char* name) {
    fs::remove(dir / name);
    ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0) << name;
  };
  switch (plant) {
    case Plant::none: break;
    case Plant::fifoAsKey: replaceWithFifo("items.key"); break;
    case Plant::fifoAsItems: replaceWithFifo("items.sealed"); break;
    case Plant::fifoAsLock: replaceWithFifo("lock"); break;
    case Plant::linkAsItems:
      fs::rename(dir / "items.sealed", dir / "elsewhere");
      fs::create_symlink(dir / "elsewhere", dir / "items.sealed");
      break;
    case Plant::folderWritableByOthers: ASSERT_EQ(::chmod(dir.c_str(), 0777), 0); break;
    case Plant::folderWritableByGroup: ASSERT_EQ(::chmod(dir.c_str(), 0770), 0); break;
  }
}

// A reader stuck on a FIFO is let go by opening its other end, so a regression fails the test
// instead of hanging the suite.
void releaseFifos(const fs::path& dir) {
  for (const char* name : {"items.key", "items.sealed", "lock"}) {
    const int fd = ::open((dir / name).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }
}

class KeychainStorePlanted : public testing::TestWithParam<PlantCase> {};

TEST_P(KeychainStorePlanted, RefusesWhatIsNotItsOwnRegularFilesWithoutBlocking) {
  testkit::TempDir temporary{"keychain-store"};
  const fs::path dir = fs::path(temporary.path()) / "state.json.keychain";
  prepare(dir, GetParam().plant);

  std::size_t items = 0;
  auto read = std::async(std::launch::async, [&] {
    KeychainStore store(dir);
    return store.transact([&](KeychainContents& contents) {
      items = contents.passwords.size();
      return false;
    });
  });
  if (read.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the store blocked on what was planted";
    releaseFifos(dir);
  }
  EXPECT_EQ(read.get(), GetParam().accepted);
  if (GetParam().accepted) {
    EXPECT_EQ(items, 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plants, KeychainStorePlanted,
    testing::Values(PlantCase{"NothingPlanted", Plant::none, true},
                    PlantCase{"FifoAsTheKeyFile", Plant::fifoAsKey, false},
                    PlantCase{"FifoAsTheItemsFile", Plant::fifoAsItems, false},
                    PlantCase{"FifoAsTheLockFile", Plant::fifoAsLock, false},
                    PlantCase{"LinkAsTheItemsFile", Plant::linkAsItems, false},
                    PlantCase{"FolderWritableByOthers", Plant::folderWritableByOthers, false},
                    PlantCase{"FolderWritableByGroup", Plant::folderWritableByGroup, false}),
    testkit::CaseName());

// Secrets the keychain holds are in wiping storage wherever they travel: the items, the file's
// plaintext, a password read back and an agreed secret. (That the plaintext leaves nothing in
// freed memory cannot be observed without reading it; the wiping type's own tests show it.)
static_assert(std::is_same_v<decltype(StoredPassword::data), keychain::SecretBytes>);
static_assert(std::is_same_v<decltype(StoredKey::scalar), keychain::SecretBytes>);
static_assert(std::is_same_v<decltype(std::declval<const KeychainContents&>().fileText()),
                             std::optional<keychain::SecretBytes>>);
static_assert(std::is_same_v<decltype(keychain_crypto::openAtRest({}, {}, {})), std::optional<keychain::SecretBytes>>);
static_assert(std::is_same_v<decltype(keychain_crypto::scalarOf(nullptr)), std::optional<keychain::SecretBytes>>);
static_assert(std::is_same_v<decltype(keychain::PasswordReadResult::data), std::optional<keychain::SecretBytes>>);
static_assert(std::is_same_v<decltype(keychain::SecretResult::data), keychain::SecretBytes>);

const std::string kSignedB = R"(anchor apple generic and identifier "b" and certificate leaf[subject.OU] = "T")";

KeychainContents sampleContents() {
  KeychainContents contents;
  contents.passwords.push_back({"svc/\"quoted\" \u00e9", "alice", true, keychain::SecretBytes("pa/ss+w\x00rd"),
                                keychain::Access{"desc", {{"/usr/bin/a", std::nullopt}, {"/opt/b", kSignedB}}}});
  contents.passwords.push_back({"plain", "bob", false, keychain::SecretBytes(), std::nullopt});
  const auto made = keychain_crypto::generateP256();
  auto scalar = keychain_crypto::scalarOf(made.get());
  if (!scalar) throw std::runtime_error("no key");
  contents.keys.push_back({keychain::Bytes{'t', 'a', 'g'}, std::move(*scalar), true, false, std::nullopt});
  return contents;
}

TEST(KeychainItemsFile, IsTheSortedJsonItAlwaysWasAndReadsBack) {
  const KeychainContents contents = sampleContents();
  const auto text = contents.fileText();
  ASSERT_TRUE(text);
  // The same bytes as the shared writer makes from a value that holds everything, so files
  // written before read the same.
  const auto& p = contents.passwords[0];
  const auto& k = contents.keys[0];
  const base::Json whole = {
      {"passwords",
       {{{"service", p.service}, {"account", p.account}, {"synchronizable", true},
         {"data", base::base64Encode(p.data.view())},
         // A program known by its path alone keeps the form files have always held.
         {"access",
          {{"description", "desc"},
           {"trusted", {"/usr/bin/a", {{"path", "/opt/b"}, {"requirement", kSignedB}}}}}}},
        {{"service", "plain"}, {"account", "bob"}, {"synchronizable", false}, {"data", ""}, {"access", nullptr}}}},
      {"keys",
       {{{"applicationTag", "dGFn"}, {"scalar", base::base64Encode(k.scalar.view())}, {"extractable", true},
         {"sensitive", false}, {"access", nullptr}}}}};
  EXPECT_EQ(base::writeJson(whole), std::string(text->text()));

  std::string why;
  const auto back = KeychainContents::fromFileText(text->text(), why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->passwords.size(), 2u);
  EXPECT_EQ(back->passwords[0].service, p.service);
  EXPECT_EQ(back->passwords[0].data, p.data);
  EXPECT_TRUE(back->passwords[0].synchronizable);
  ASSERT_TRUE(back->passwords[0].access);
  EXPECT_EQ(back->passwords[0].access, p.access);
  EXPECT_TRUE(back->passwords[1].data.empty());
  ASSERT_EQ(back->keys.size(), 1u);
  EXPECT_EQ(back->keys[0].scalar, k.scalar);
  EXPECT_EQ(back->keys[0].applicationTag, k.applicationTag);
}

TEST(KeychainItemsFile, RefusesSecretsThatAreNotBase64Strings) {
  const char* refused[] = {
      R"({"passwords":[{"service":"s","account":"a","data":"YQ"}]})",
      R"({"passwords":[{"service":"s","account":"a","data":5}]})",
      R"({"passwords":[{"service":"s","account":"a","data":"YQ==\q"}]})",
      R"({"keys":[{"applicationTag":"dGFn","scalar":"AAAA"}]})",
      R"({"keys":[{"applicationTag":"dGFn","scalar":0}]})",
      R"({"passwords":[{"service":"s","account":"a","data":"YQ=="}])",
  };
  for (const char* text : refused) {
    std::string why;
    EXPECT_FALSE(KeychainContents::fromFileText(text, why)) << text;
  }
  // Plain-text passwords are a scenario's shorthand only; the file never holds them.
  std::string why;
  const auto plain = KeychainContents::fromFileText(R"({"passwords":[{"service":"s","account":"a","text":"pw"}]})", why);
  ASSERT_TRUE(plain) << why;
  EXPECT_TRUE(plain->passwords.at(0).data.empty());
  const auto scenario = KeychainContents::fromJson(base::Json::parse(R"({"passwords":[{"service":"s","account":"a","text":"pw"}]})"), why);
  ASSERT_TRUE(scenario) << why;
  EXPECT_EQ(scenario->passwords.at(0).data, keychain::SecretBytes("pw"));
}

TEST(KeychainItemsFile, RefusesATrustedProgramThatIsNeitherAPathNorAPathWithARequirement) {
  for (const char* trusted : {R"([5])", R"([{"requirement": "x"}])", R"([{"path": "/a", "requirement": 1}])"}) {
    std::string why;
    const std::string text = std::string(R"({"passwords":[{"service":"s","account":"a","data":"","access":{"trusted":)") +
                             trusted + "}}]}";
    EXPECT_FALSE(KeychainContents::fromFileText(text, why)) << trusted;
  }
}

}  // namespace
}  // namespace platform::sim
