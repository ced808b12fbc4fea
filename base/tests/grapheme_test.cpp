#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/grapheme_boundary.h"
#include "base/text.h"
#include "testkit/case_name.h"

namespace base {
namespace {

using testkit::PrintTo;

struct ClusterCase {
  const char* name;
  std::string text;
  std::vector<std::string> clusters;
};

class GraphemeClusters : public testing::TestWithParam<ClusterCase> {};

TEST_P(GraphemeClusters, CountPrefixAndSplitAgree) {
  const auto& c = GetParam();
  EXPECT_EQ(graphemeCount(c.text), c.clusters.size());
  const auto split = graphemeClusters(c.text);
  EXPECT_EQ(std::vector<std::string>(split.begin(), split.end()), c.clusters);

  std::string prefix;
  EXPECT_EQ(graphemePrefix(c.text, 0), "");
  for (std::size_t n = 1; n <= c.clusters.size(); ++n) {
    prefix += c.clusters[n - 1];
    EXPECT_EQ(graphemePrefix(c.text, n), prefix) << n;
    EXPECT_EQ(graphemeClusters(c.text, n).size(), n);
  }
  EXPECT_EQ(graphemePrefix(c.text, c.clusters.size() + 5), c.text);
}

// From any byte, however far into the text, the boundary found is the one reading from the
// start finds: also inside a character, and inside a run of flags, whose pairs are counted from
// the run's start.
TEST_P(GraphemeClusters, TheBoundaryFromAnyOffsetIsTheNextOneFromTheStart) {
  const auto& c = GetParam();
  std::vector<std::size_t> ends{0};
  for (const auto& cluster : c.clusters) ends.push_back(ends.back() + cluster.size());
  for (std::size_t offset = 0; offset <= c.text.size() + 1; ++offset) {
    const auto next = std::lower_bound(ends.begin(), ends.end(), offset);
    const std::size_t want = next == ends.end() ? c.text.size() : *next;
    EXPECT_EQ(graphemeBoundaryFrom(c.text, offset), want) << offset;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GraphemeClusters,
    testing::Values(
        ClusterCase{"Empty", "", {}},
        ClusterCase{"Ascii", "abc", {"a", "b", "c"}},
        ClusterCase{"CombiningAccent", "e\xCC\x81x", {"e\xCC\x81", "x"}},
        ClusterCase{"PrecomposedAccent", "\xC3\xA9", {"\xC3\xA9"}},
        ClusterCase{"CrLfIsOne", "a\r\nb", {"a", "\r\n", "b"}},
        ClusterCase{"LfCrIsTwo", "\n\r", {"\n", "\r"}},
        // Flags pair up regional indicators: FR then US.
        ClusterCase{"Flags",
                    "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8",
                    {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8"}},
        // Man, ZWJ, woman, ZWJ, girl.
        ClusterCase{"FamilyZwjSequence",
                    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!",
                    {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
                     "!"}},
        // Thumbs up with a skin-tone modifier.
        ClusterCase{"EmojiModifier", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
                    {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}},
        // Hangul syllable built from conjoining jamo.
        ClusterCase{"HangulJamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8",
                    {"\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"}},
        ClusterCase{"IllFormedBytesCountSeparately", "a\xFF\xFE", {"a", "\xFF", "\xFE"}},
        // Five regional indicators after a letter: two flags and one left alone.
        ClusterCase{"OddRunOfRegionalIndicators",
                    "x\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8\xF0\x9F\x87\xAB",
                    {"x", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", "\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8",
                     "\xF0\x9F\x87\xAB"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace base
