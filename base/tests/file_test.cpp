#include "base/file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(ReadFile, GivesTheBytesOfARegularFileAndNothingForWhatIsNotOne) {
  const fs::path dir = fs::temp_directory_path() / ("base-file-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string bytes("a\0b\nlast", 8);
  std::ofstream(dir / "file", std::ios::binary) << bytes;
  std::ofstream(dir / "empty");

  EXPECT_EQ(base::readFile((dir / "file").string()), bytes);
  EXPECT_EQ(base::readFile((dir / "empty").string()), "");
  EXPECT_EQ(base::readFile((dir / "missing").string()), std::nullopt);
  EXPECT_EQ(base::readFile(dir.string()), std::nullopt);
  fs::remove_all(dir);
}

}  // namespace
