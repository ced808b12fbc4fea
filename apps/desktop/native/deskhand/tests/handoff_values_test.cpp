// The handoff's pure value rules: frames that count as the same, and the trimmed, bounded
// texts that nodes and fingerprints carry.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "apps/desktop/native/deskhand/handoff_ax.h"
#include "apps/desktop/native/deskhand/handoff_text.h"

namespace deskhand {
namespace {

TEST(HandoffValues, FramesMatchWithinOnePoint) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::optional<HandoffFrame> a;
    std::optional<HandoffFrame> b;
    bool same;
  };
  const Case cases[] = {
      {HandoffFrame{0, 0, 100, 100}, HandoffFrame{1, -1, 101, 99}, true},
      {HandoffFrame{0, 0, 100, 100}, HandoffFrame{1.5, 0, 100, 100}, false},
      {HandoffFrame{0, 0, 100}, HandoffFrame{0, 0, 100}, false},
      {HandoffFrame{0, 0, 100, 100, 0}, HandoffFrame{0, 0, 100, 100, 0}, false},
      {HandoffFrame{0, 0, 100, nan}, HandoffFrame{0, 0, 100, nan}, false},
      {std::nullopt, HandoffFrame{0, 0, 1, 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(handoffSameFrame(c.a, c.b), c.same);
}

TEST(HandoffValues, TextsAreTrimmedAndCutToCharacters) {
  EXPECT_EQ(trimWhiteSpace("  word \n"), "word");
  EXPECT_EQ(trimWhiteSpace("\t\u00a0\u2028\u3000\u0085x\u200a\r"), "x");
  EXPECT_EQ(trimWhiteSpace(" \n\t "), "");
  // A zero-width space is not a separator and stays.
  EXPECT_EQ(trimWhiteSpace("\u200bx"), "\u200bx");
  EXPECT_EQ(firstCharacters(std::string(301, 'a'), 300), std::string(300, 'a'));
  EXPECT_EQ(firstCharacters("ab👍🏽c", 3), "ab👍🏽");
  EXPECT_EQ(firstCharacters("ab", 300), "ab");
}

}  // namespace
}  // namespace deskhand
