#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/replay_window.h"

namespace credentials {
namespace {

TEST(ReplayWindow, AcceptsEachNumberOnceAndOnlyWithinTheLast256) {
  ReplayWindow window;
  EXPECT_FALSE(window.accepts(0));
  ASSERT_TRUE(window.accepts(1000));
  window.record(1000);
  EXPECT_FALSE(window.accepts(1000));
  for (std::uint64_t s = 745; s < 1000; ++s) {
    ASSERT_TRUE(window.accepts(s)) << s;
    window.record(s);
    EXPECT_FALSE(window.accepts(s)) << s;
  }
  EXPECT_FALSE(window.accepts(744));
  EXPECT_FALSE(window.accepts(1));
  EXPECT_TRUE(window.accepts(5000));
  window.record(5000);
  // The jump moved the window: what was recent is now too old.
  EXPECT_FALSE(window.accepts(4744));
  EXPECT_TRUE(window.accepts(4745));
  EXPECT_TRUE(window.accepts(std::numeric_limits<std::uint64_t>::max()));
}

TEST(ReplayWindow, RemembersAtMost256Numbers) {
  ReplayWindow window;
  for (std::uint64_t s = 1; s <= 2000; s += 1) window.record(s);
  EXPECT_EQ(window.remembered(), 256u);
  EXPECT_EQ(window.highest(), 2000u);
  // Out of order inside the window, then a jump far beyond it.
  ReplayWindow gaps;
  for (std::uint64_t s : {10u, 3u, 7u, 300u, 60u, 299u}) {
    ASSERT_TRUE(gaps.accepts(s)) << s;
    gaps.record(s);
  }
  EXPECT_EQ(gaps.remembered(), 3u);  // 60, 299 and 300; 3, 7 and 10 fell out
  EXPECT_FALSE(gaps.accepts(44));
  EXPECT_TRUE(gaps.accepts(45));
}

}  // namespace
}  // namespace credentials
