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
    contents.passwords.push_back({"service", "account", false, {1, 2, 3}, std::nullopt});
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

}  // namespace
}  // namespace platform::sim
