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
    std::optional<handoff::Frame> a;
    std::optional<handoff::Frame> b;
    bool same;
  };
  const Case cases[] = {
      {handoff::Frame{0, 0, 100, 100}, handoff::Frame{1, -1, 101, 99}, true},
      {handoff::Frame{0, 0, 100, 100}, handoff::Frame{1.5, 0, 100, 100}, false},
      {handoff::Frame{0, 0, 100}, handoff::Frame{0, 0, 100}, false},
      {handoff::Frame{0, 0, 100, 100, 0}, handoff::Frame{0, 0, 100, 100, 0}, false},
      {handoff::Frame{0, 0, 100, nan}, handoff::Frame{0, 0, 100, nan}, false},
      {std::nullopt, handoff::Frame{0, 0, 1, 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(handoff::sameFrame(c.a, c.b), c.same);
}

TEST(HandoffValues, TextsAreTrimmedAndCutToCharacters) {
  EXPECT_EQ(handoff::trimWhiteSpace("  word \n"), "word");
  EXPECT_EQ(handoff::trimWhiteSpace("\t\u00a0\u2028\u3000\u0085x\u200a\r"), "x");
  EXPECT_EQ(handoff::trimWhiteSpace(" \n\t "), "");
  // A zero-width space is not a separator and stays.
  EXPECT_EQ(handoff::trimWhiteSpace("\u200bx"), "\u200bx");
  EXPECT_EQ(handoff::firstCharacters(std::string(301, 'a'), 300), std::string(300, 'a'));
  EXPECT_EQ(handoff::firstCharacters("ab👍🏽c", 3), "ab👍🏽");
  EXPECT_EQ(handoff::firstCharacters("ab", 300), "ab");
}

}  // namespace
}  // namespace deskhand
