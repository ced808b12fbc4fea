#include "base/secret_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <array>
#include <new>
#include <string>
#include <vector>

namespace {

// Storage the test owns and never frees, so what a buffer leaves behind in a block it let go
// of can be read without touching freed memory.
struct Arena {
  std::array<std::uint8_t, 1024> bytes{};
  std::size_t used = 0;

  std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), used}; }
  bool holds(std::string_view secret) const { return text().find(secret) != std::string_view::npos; }
};

class ArenaBacking {
 public:
  using value_type = std::uint8_t;
  explicit ArenaBacking(Arena& arena) : arena_(&arena) {}
  std::uint8_t* allocate(std::size_t count) {
    if (arena_->used + count > arena_->bytes.size()) throw std::bad_alloc();
    std::uint8_t* block = arena_->bytes.data() + arena_->used;
    arena_->used += count;
    return block;
  }
  void deallocate(std::uint8_t*, std::size_t) noexcept {}
  friend bool operator==(const ArenaBacking& a, const ArenaBacking& b) { return a.arena_ == b.arena_; }

 private:
  Arena* arena_;
};

using ArenaSecret = base::BasicSecretBytes<ArenaBacking>;

ArenaSecret secretIn(Arena& arena, std::string_view text) {
  ArenaSecret secret{ArenaBacking(arena)};
  secret.append(text);
  return secret;
}

constexpr std::string_view kPassword = "correct horse battery staple";

TEST(SecretBytes, NothingIsLeftInItsStorageOnceDestroyed) {
  Arena arena;
  {
    const ArenaSecret secret = secretIn(arena, kPassword);
    ASSERT_TRUE(arena.holds(kPassword));
    EXPECT_EQ(secret.text(), kPassword);
  }
  EXPECT_FALSE(arena.holds(kPassword));
  EXPECT_TRUE(std::all_of(arena.bytes.begin(), arena.bytes.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(SecretBytes, GrowingWipesEveryBlockItMovesOutOf) {
  Arena arena;
  ArenaSecret secret{ArenaBacking(arena)};
  // Byte by byte, so the buffer moves to a larger block several times.
  for (char c : kPassword) secret.push_back(static_cast<std::uint8_t>(c));
  ASSERT_GT(arena.used, secret.size()) << "the buffer never grew into a new block";
  EXPECT_EQ(secret.text(), kPassword);
  // Only the live block may hold the text, and only once.
  const std::size_t live = static_cast<std::size_t>(secret.data() - arena.bytes.data());
  EXPECT_TRUE(std::all_of(arena.bytes.begin(), arena.bytes.begin() + static_cast<std::ptrdiff_t>(live),
                          [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(arena.text().find(kPassword), live);
}

TEST(SecretBytes, AssignmentLeavesNothingOfTheValueItReplaces) {
  struct Case {
    const char* name;
    void (*assign)(ArenaSecret& target, ArenaSecret& source);
  };
  const Case cases[] = {
      {"move", [](ArenaSecret& target, ArenaSecret& source) { target = std::move(source); }},
      {"copy", [](ArenaSecret& target, ArenaSecret& source) { target = source; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Arena arena;
    ArenaSecret target = secretIn(arena, kPassword);
    ArenaSecret source = secretIn(arena, "short");
    c.assign(target, source);
    EXPECT_EQ(target.text(), "short");
    // A copy over a longer value may reuse its block: the old tail must be gone too.
    EXPECT_FALSE(arena.holds(kPassword));
    EXPECT_FALSE(arena.holds("battery"));
  }
}

TEST(SecretBytes, MovingOutLeavesTheSourceEmptyAndTheBytesWithTheirNewOwner) {
  Arena arena;
  ArenaSecret source = secretIn(arena, kPassword);
  {
    const ArenaSecret owner = std::move(source);
    EXPECT_TRUE(source.empty());  // NOLINT(bugprone-use-after-move): moved-from state is the point
    EXPECT_EQ(owner.text(), kPassword);
    EXPECT_TRUE(arena.holds(kPassword));
  }
  EXPECT_FALSE(arena.holds(kPassword));
}

TEST(SecretBytes, ClearWipesAtOnceAndKeepsTheBlock) {
  Arena arena;
  ArenaSecret secret = secretIn(arena, kPassword);
  const std::uint8_t* block = secret.data();
  secret.clear();
  EXPECT_TRUE(secret.empty());
  EXPECT_FALSE(arena.holds(kPassword));
  secret.append("next");
  EXPECT_EQ(secret.data(), block);
}

TEST(SecretBytes, ComparesContentsOfEqualAndUnequalLengths) {
  const base::SecretBytes abc("abc");
  EXPECT_EQ(abc, base::SecretBytes("abc"));
  EXPECT_NE(abc, base::SecretBytes("abd"));
  EXPECT_NE(abc, base::SecretBytes("ab"));
  EXPECT_NE(abc, base::SecretBytes());
  EXPECT_EQ(base::SecretBytes(), base::SecretBytes(std::string_view()));
}

// The flags the system keeps for the mapping that holds `address` ("dd": left out of core dumps).
std::string mappingFlags(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> start >> dash >> end && dash == '-') inside = start <= at && at < end;
    if (inside && line.starts_with("VmFlags:")) return line;
  }
  return "(no mapping)";
}

bool leftOutOfCoreDumps(const void* address) {
  std::istringstream flags(mappingFlags(address));
  std::string flag;
  while (flags >> flag) {
    if (flag == "dd") return true;
  }
  return false;
}

TEST(SecretBytes, ItsStorageIsLeftOutOfCoreDumpsAlsoAfterGrowing) {
  base::SecretBytes secret(kPassword);
  EXPECT_TRUE(leftOutOfCoreDumps(secret.data())) << mappingFlags(secret.data());
  // Grown past a page, into a block of its own.
  secret.resize(3 * 4096 + 17);
  EXPECT_TRUE(leftOutOfCoreDumps(secret.data())) << mappingFlags(secret.data());
  EXPECT_TRUE(leftOutOfCoreDumps(secret.data() + secret.size() - 1)) << mappingFlags(secret.data() + secret.size() - 1);
  EXPECT_EQ(secret.text().substr(0, kPassword.size()), kPassword);
  // Ordinary memory is not marked: the check tells the two apart.
  const std::string plain(64, 'x');
  EXPECT_FALSE(leftOutOfCoreDumps(plain.data())) << mappingFlags(plain.data());
}

TEST(SecretBytes, PagesLetGoOfAreTakenAgainStillLeftOutOfDumps) {
  // More secrets at once than one run of kept pages holds, then let go of and made again.
  for (int round = 0; round < 2; ++round) {
    std::vector<base::SecretBytes> held;
    for (int i = 0; i < 40; ++i) held.emplace_back(std::string(kPassword) + std::to_string(i));
    for (int i = 0; i < 40; ++i) {
      EXPECT_EQ(held[static_cast<std::size_t>(i)].text(), std::string(kPassword) + std::to_string(i));
      EXPECT_TRUE(leftOutOfCoreDumps(held[static_cast<std::size_t>(i)].data())) << "round " << round << ", " << i;
    }
  }
}

}  // namespace
