#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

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
        ClusterCase{"IllFormedBytesCountSeparately", "a\xFF\xFE", {"a", "\xFF", "\xFE"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace base
