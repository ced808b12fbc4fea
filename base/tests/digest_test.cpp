#include "base/hex.h"
#include "base/digest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string hexOf(const base::Sha256Digest& digest) { return base::hexEncode(digest); }

// FIPS 180-2's examples.
TEST(Sha256, MatchesTheStandardsVectors) {
  EXPECT_EQ(hexOf(base::sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hexOf(base::sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hexOf(base::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

class Sha256OfFile : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path dir_ = fs::temp_directory_path() / ("base-digest-" + std::to_string(::getpid()));
};

// Sizes around the read chunk and several chunks long: the streamed digest is the digest of the
// whole, and the sink sees every byte once, in order.
TEST_F(Sha256OfFile, StreamsTheWholeFileThroughTheDigestAndTheSink) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{(1 << 20) - 1}, std::size_t{1 << 20},
                                 std::size_t{(1 << 20) + 1}, std::size_t{(5 << 19) + 7}}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
    const std::string path = write("file", bytes);
    std::string seen;
    const auto digest = base::sha256OfFile(path, [&](std::string_view chunk) {
      seen.append(chunk);
      return true;
    });
    EXPECT_EQ(digest, base::sha256(bytes)) << size;
    EXPECT_EQ(seen, bytes) << size;
    EXPECT_EQ(base::sha256OfFile(path), base::sha256(bytes)) << size;
  }
}

TEST_F(Sha256OfFile, NothingForWhatCannotBeReadWholeOrTheSinkAbandons) {
  const std::string path = write("file", std::string(3 << 20, 'x'));
  int chunks = 0;
  EXPECT_EQ(base::sha256OfFile(path, [&](std::string_view) { return ++chunks > 1; }), std::nullopt);
  EXPECT_EQ(chunks, 1);
  EXPECT_EQ(base::sha256OfFile((dir_ / "missing").string()), std::nullopt);
  EXPECT_EQ(base::sha256OfFile(dir_.string()), std::nullopt);
}

}  // namespace
