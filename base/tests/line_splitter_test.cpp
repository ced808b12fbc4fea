// Cutting a stream into bounded lines: chunk boundaries, the limit, and the three ways of
// treating a line's last "\r".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/line_splitter.h"

namespace base {
namespace {

using CR = LineSplitter::CarriageReturn;

// Over-long lines appear as "<overlong>".
std::vector<std::string> split(LineSplitter::Options options, const std::vector<std::string>& chunks, bool finish) {
  LineSplitter splitter(options);
  std::vector<std::string> lines;
  auto handler = [&](const LineSplitter::Line& l) { lines.push_back(l.overlong ? "<overlong>" : std::string(l.text)); };
  for (const auto& chunk : chunks) splitter.feed(chunk, handler);
  if (finish) splitter.finish(handler);
  return lines;
}

struct Case {
  const char* name;
  LineSplitter::Options options;
  std::vector<std::string> chunks;
  bool finish;
  std::vector<std::string> lines;
};

TEST(LineSplitter, CutsBoundedLinesAcrossChunks) {
  const Case cases[] = {
      {"Simple", {}, {"a\nb\n"}, false, {"a", "b"}},
      {"SplitAcrossChunks", {}, {"ab", "c\nd", "e\n"}, false, {"abc", "de"}},
      {"EmptyLines", {}, {"\n\n"}, false, {"", ""}},
      {"LastLineWithoutNewline", {}, {"a\nb"}, true, {"a", "b"}},
      {"NothingPendingAtEnd", {}, {"a\n"}, true, {"a"}},
      {"UnfinishedLineWaits", {}, {"a\nb"}, false, {"a"}},
      {"AtTheLimit", {.maxLineBytes = 8}, {"12345678\n"}, false, {"12345678"}},
      {"OverTheLimit", {.maxLineBytes = 8}, {"123456789\nok\n"}, false, {"<overlong>", "ok"}},
      {"OverTheLimitAcrossChunks", {.maxLineBytes = 8}, {"12345", "67890", "123\nok\n"}, false, {"<overlong>", "ok"}},
      {"OverlongAtEnd", {.maxLineBytes = 8}, {"1234567890"}, true, {"<overlong>"}},
      {"OverlongInItsPlace", {.maxLineBytes = 4}, {"1234\n12", "345678", "9\nok\n", "toolong"}, true,
       {"1234", "<overlong>", "ok", "<overlong>"}},
      {"EmptyLineAtAZeroLimit", {.maxLineBytes = 0}, {"\nx\n"}, false, {"", "<overlong>"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.options, c.chunks, c.finish), c.lines) << c.name;
}

TEST(LineSplitter, TreatsALinesLastCarriageReturnAsAsked) {
  const Case cases[] = {
      {"KeptIsPartOfTheLine", {.carriageReturn = CR::kept}, {"a\r\n\r\n x\ry\r"}, true, {"a\r", "\r", " x\ry\r"}},
      {"KeptCountsAgainstTheLimit", {.maxLineBytes = 2, .carriageReturn = CR::kept}, {"ab\r\nab\n"}, false,
       {"<overlong>", "ab"}},
      {"DroppedAcrossChunks", {.carriageReturn = CR::droppedCounted}, {"ab", "c\r\n\n x\ry\r", "\nlast\r"}, true,
       {"abc", "", " x\ry", "last"}},
      {"DroppedWhenSplitFromItsNewline", {.carriageReturn = CR::droppedUncounted}, {"a\r", "\n"}, false, {"a"}},
      {"DroppedCountedFillsTheLimit", {.maxLineBytes = 8, .carriageReturn = CR::droppedCounted},
       {"1234567\r\n12345678\r\n"}, false, {"1234567", "<overlong>"}},
      {"DroppedUncountedLeavesTheLimit", {.maxLineBytes = 8, .carriageReturn = CR::droppedUncounted},
       {"12345678\r\n123456789\n"}, false, {"12345678", "<overlong>"}},
      {"DroppedUncountedAtEndOfInput", {.maxLineBytes = 8, .carriageReturn = CR::droppedUncounted}, {"12345678\r"},
       true, {"12345678"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.options, c.chunks, c.finish), c.lines) << c.name;
}

TEST(LineSplitter, TellsWhetherItIsInsideALine) {
  LineSplitter splitter({.maxLineBytes = 2});
  const auto ignore = [](const LineSplitter::Line&) {};
  EXPECT_FALSE(splitter.midLine());
  splitter.feed("a", ignore);
  EXPECT_TRUE(splitter.midLine());
  splitter.feed("bcd", ignore);  // being dropped
  EXPECT_TRUE(splitter.midLine());
  splitter.feed("\n", ignore);
  EXPECT_FALSE(splitter.midLine());
  splitter.feed("x", ignore);
  splitter.finish(ignore);
  EXPECT_FALSE(splitter.midLine());
}

TEST(LineSplitter, MarksOnlyTheLastLineThatEndedWithoutItsNewline) {
  LineSplitter splitter({.maxLineBytes = 3});
  std::vector<std::pair<std::string, bool>> seen;
  const auto record = [&](const LineSplitter::Line& l) {
    seen.emplace_back(l.overlong ? "<overlong>" : std::string(l.text), l.unterminated);
  };
  splitter.feed("ab\nc", record);
  splitter.finish(record);
  splitter.feed("abcdef", record);
  splitter.finish(record);
  const std::vector<std::pair<std::string, bool>> expected{{"ab", false}, {"c", true}, {"<overlong>", true}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace base
