#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_marker.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_marker_publish.h"
#include "testkit/temp_dir.h"

namespace credentials {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

mode_t modeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

std::vector<std::string> leftoverTemporaries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const auto name = entry.path().filename().string();
    if (name.starts_with(kInstallationMarkerTemporaryPrefix)) names.push_back(name);
  }
  return names;
}

// A file system that refuses hard links, as some network and FAT-style volumes do.
int linkNotPermitted(const char*, const char*) {
  errno = EPERM;
  return -1;
}
int linkFailsOtherwise(const char*, const char*) {
  errno = EIO;
  return -1;
}

class InstallationMarkerTest : public ::testing::Test {
 protected:
  testkit::TempDir temporary{"credentials-test"};
  fs::path directory = std::filesystem::path(temporary.path()) / "storage";
  fs::path marker = directory / kInstallationMarkerName;
};

TEST_F(InstallationMarkerTest, CreatesOnceAndReadsTheSameIdentifierAgain) {
  const auto first = loadOrCreateInstallationMarker(directory);
  ASSERT_TRUE(first);
  const std::string text = readFile(marker);
  EXPECT_EQ(text.size(), 36u);
  EXPECT_EQ(text, lowercaseUuidText(*first));
  EXPECT_TRUE(validIdentityID(text)) << text;
  EXPECT_EQ(modeOf(marker), 0600u);
  EXPECT_EQ(modeOf(directory), 0700u);

  const auto second = loadOrCreateInstallationMarker(directory);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, *first);
  EXPECT_EQ(readFile(marker), text);
  EXPECT_TRUE(leftoverTemporaries(directory).empty());
}

TEST_F(InstallationMarkerTest, CreatesMissingParentsOwnerOnly) {
  const fs::path nested = std::filesystem::path(temporary.path()) / "a" / "b" / "viewer";
  ASSERT_TRUE(loadOrCreateInstallationMarker(nested));
  for (const auto& dir : {std::filesystem::path(temporary.path()) / "a", std::filesystem::path(temporary.path()) / "a" / "b", nested}) {
    EXPECT_EQ(modeOf(dir), 0700u) << dir;
  }
}

TEST_F(InstallationMarkerTest, KeepsAnExistingDirectoryAsItIs) {
  fs::create_directory(directory);
  ::chmod(directory.c_str(), 0750);
  ASSERT_TRUE(loadOrCreateInstallationMarker(directory));
  EXPECT_EQ(modeOf(directory), 0750u);
}

TEST_F(InstallationMarkerTest, FailsWhenTheDirectoryCannotBeMade) {
  writeFile(std::filesystem::path(temporary.path()) / "file", "x");
  const auto result = loadOrCreateInstallationMarker(std::filesystem::path(temporary.path()) / "file" / "storage");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), CredentialError::unavailable);
}

TEST_F(InstallationMarkerTest, RefusesAMarkerItDidNotWrite) {
  const std::string valid = "0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f";
  const struct {
    const char* what;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"a trailing line end", [&](const fs::path& p) { writeFile(p, valid + "\n"); }},
      {"upper case", [&](const fs::path& p) { writeFile(p, "0B3C5F0E-7D2A-4C1B-9E8F-1A2B3C4D5E6F"); }},
      {"36 bytes that are no UUID", [&](const fs::path& p) { writeFile(p, std::string(36, 'x')); }},
      {"a short text", [&](const fs::path& p) { writeFile(p, valid.substr(0, 35)); }},
      {"an empty file", [&](const fs::path& p) { writeFile(p, ""); }},
      {"a symlink to a valid marker",
       [&](const fs::path& p) {
         writeFile(p.parent_path() / "elsewhere", valid);
         fs::create_symlink(p.parent_path() / "elsewhere", p);
       }},
      {"a directory", [&](const fs::path& p) { fs::create_directory(p); }},
      // A FIFO would block a plain open for reading forever.
      {"a FIFO", [&](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    testkit::TempDir scratch{"credentials-test"};
    const fs::path dir = std::filesystem::path(scratch.path()) / "storage";
    fs::create_directory(dir);
    c.plant(dir / kInstallationMarkerName);
    const auto result = loadOrCreateInstallationMarker(dir);
    ASSERT_FALSE(result) << c.what;
    EXPECT_EQ(result.error(), CredentialError::unavailable) << c.what;
    EXPECT_TRUE(leftoverTemporaries(dir).empty()) << c.what;
  }
}

TEST_F(InstallationMarkerTest, RefusesAMarkerOfAnotherOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  fs::create_directory(directory);
  writeFile(marker, "0b3c5f0e-7d2a-4c1b-9e8f-1a2b3c4d5e6f");
  ASSERT_EQ(::chown(marker.c_str(), 4242, 4242), 0);
  const auto result = loadOrCreateInstallationMarker(directory);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), CredentialError::unavailable);
}

TEST_F(InstallationMarkerTest, WithoutHardLinksPublishesByExclusiveMove) {
  const auto first = marker_detail::loadOrCreate(directory, linkNotPermitted);
  ASSERT_TRUE(first);
  EXPECT_EQ(readFile(marker), lowercaseUuidText(*first));
  const auto second = marker_detail::loadOrCreate(directory, linkNotPermitted);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, *first);
  EXPECT_TRUE(leftoverTemporaries(directory).empty());
}

TEST_F(InstallationMarkerTest, AnUnexpectedLinkFailureIsUnavailableAndLeavesNothing) {
  const auto result = marker_detail::loadOrCreate(directory, linkFailsOtherwise);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), CredentialError::unavailable);
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(leftoverTemporaries(directory).empty());
}

TEST_F(InstallationMarkerTest, ExclusiveMoveNeverReplaces) {
  fs::create_directory(directory);
  writeFile(directory / "a", "first");
  writeFile(directory / "b", "second");
  EXPECT_EQ(marker_detail::publishExclusiveMarker(directory / "a", marker).value(), true);
  EXPECT_EQ(marker_detail::publishExclusiveMarker(directory / "b", marker).value(), false);
  EXPECT_EQ(readFile(marker), "first");
  const auto missing = marker_detail::publishExclusiveMarker(directory / "absent", directory / "c");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), CredentialError::unavailable);
}

// Several processes start together on an empty directory; every one must come back with the
// one identifier that ended up in the file.
std::set<std::string> raceProcesses(const fs::path& directory, marker_detail::LinkFunction link, int count) {
  int start[2];
  int results[2];
  EXPECT_EQ(::pipe(start), 0);
  EXPECT_EQ(::pipe(results), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(start[1]);
      char go;
      (void)!::read(start[0], &go, 1);  // returns when the parent closes its end
      const auto id = marker_detail::loadOrCreate(directory, link);
      const std::string line = (id ? lowercaseUuidText(*id) : std::string("failed")) + "\n";
      (void)!::write(results[1], line.data(), line.size());
      ::_exit(0);
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);
  ::close(results[1]);
  std::string all;
  char buffer[256];
  for (ssize_t n; (n = ::read(results[0], buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
  ::close(results[0]);
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> ids;
  std::istringstream lines(all);
  int seen = 0;
  for (std::string line; std::getline(lines, line); ++seen) ids.insert(line);
  EXPECT_EQ(seen, count);
  return ids;
}

TEST_F(InstallationMarkerTest, ConcurrentProcessesAgreeOnOneIdentifier) {
  for (const auto link : {marker_detail::LinkFunction(::link), marker_detail::LinkFunction(linkNotPermitted)}) {
    testkit::TempDir scratch{"credentials-test"};
    const fs::path dir = std::filesystem::path(scratch.path()) / "storage";
    const auto ids = raceProcesses(dir, link, 12);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(*ids.begin(), readFile(dir / kInstallationMarkerName));
    EXPECT_TRUE(leftoverTemporaries(dir).empty());
  }
}

}  // namespace
}  // namespace credentials
