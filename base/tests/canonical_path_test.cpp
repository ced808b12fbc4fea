#include "base/canonical_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The same answer as std::filesystem::canonical for every kind of path, including links
// through folders, links to links, "..", a relative path and what does not resolve.
TEST(CanonicalPath, AgreesWithTheStandardLibrary) {
  const fs::path dir = fs::weakly_canonical(fs::temp_directory_path() / ("base-canonical-" + std::to_string(::getpid())));
  fs::create_directories(dir / "real" / "inner");
  std::ofstream(dir / "real" / "inner" / "file") << "x";
  fs::create_directory_symlink(dir / "real", dir / "linked");
  fs::create_symlink("inner/file", dir / "real" / "relative-link");
  fs::create_symlink(dir / "real" / "relative-link", dir / "link-to-link");
  fs::create_symlink(dir / "missing", dir / "dangling");
  fs::create_symlink(dir / "loop-b", dir / "loop-a");
  fs::create_symlink(dir / "loop-a", dir / "loop-b");

  struct Case {
    std::string path;
    std::optional<std::string> expected;
  };
  const std::string file = (dir / "real" / "inner" / "file").string();
  const std::vector<Case> cases = {
      {file, file},
      {(dir / "linked" / "inner" / "file").string(), file},
      {(dir / "linked" / "relative-link").string(), file},
      {(dir / "link-to-link").string(), file},
      {(dir / "linked" / "inner" / ".." / "inner" / "." / "file").string(), file},
      {(dir / "linked").string(), (dir / "real").string()},
      {(dir / "linked" / "inner" / "file" / "").string(), std::nullopt},
      {(dir / "missing").string(), std::nullopt},
      {(dir / "dangling").string(), std::nullopt},
      {(dir / "loop-a").string(), std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(base::canonicalPath(c.path), c.expected) << c.path;
    std::error_code ec;
    const auto standard = fs::canonical(c.path, ec);
    EXPECT_EQ(ec ? std::nullopt : std::optional(standard.string()), c.expected) << c.path;
  }

  const fs::path before = fs::current_path();
  fs::current_path(dir / "linked");
  EXPECT_EQ(base::canonicalPath("inner/../relative-link"), file);
  fs::current_path(before);
  fs::remove_all(dir);
}

}  // namespace
