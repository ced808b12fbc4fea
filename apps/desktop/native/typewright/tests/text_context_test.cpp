// The context record cut from a field's text: UTF-16 offsets, the windows of text on each side
// of the selection, clamping, the length beyond which the whole text is left out.

#include <gtest/gtest.h>

#include "apps/desktop/native/typewright/text_context.h"
#include "testkit/case_name.h"

namespace typewright::text_context_test {
namespace {

using testkit::PrintTo;

struct Case {
  const char* name;
  std::string value;
  std::optional<platform::ax::Range> range;
  Record expected;  // the keys that must be as given
};

class BuildTextContext : public ::testing::TestWithParam<Case> {};

TEST_P(BuildTextContext, CutsTheTextAroundTheSelection) {
  const Record context = buildTextContext(GetParam().value, GetParam().range, "AXTextField", std::nullopt, "ax_value");
  EXPECT_EQ(context.size(), 10u);
  for (const auto& [key, value] : GetParam().expected.items()) EXPECT_EQ(context[key], value) << key;
}

const std::string kEleven = "Hello world";
const std::string kLong = std::string(10000, 'a') + std::string(10000, 'b');
// G clef, outside the basic plane: two UTF-16 units.
const std::string kClef = "\xf0\x9d\x84\x9e";

INSTANTIATE_TEST_SUITE_P(
    Table, BuildTextContext,
    ::testing::Values(
        Case{"CaretAfterTheFifth", kEleven, platform::ax::Range{5, 0},
             {{"selectionBefore", "Hello"}, {"selectedText", ""}, {"selectionAfter", " world"},
              {"selectionLocation", 5}, {"selectionLength", 0}, {"totalChars", 11}, {"fullFieldContent", kEleven},
              {"fullFieldContentTruncated", false}, {"focusedRole", "AXTextField"}, {"contextSource", "ax_value"}}},
        Case{"NoRangeIsACaretAtTheEnd", kEleven, std::nullopt,
             {{"selectionBefore", kEleven}, {"selectionAfter", ""}, {"selectionLocation", 11}, {"selectionLength", 0}}},
        Case{"SelectionPastTheEndIsClamped", kEleven, platform::ax::Range{6, 50},
             {{"selectionBefore", "Hello "}, {"selectedText", "world"}, {"selectionLocation", 6}, {"selectionLength", 5}}},
        Case{"NegativeLocationIsClamped", kEleven, platform::ax::Range{-4, 2},
             {{"selectedText", "He"}, {"selectionLocation", 0}, {"selectionLength", 2}}},
        Case{"LongTextKeeps800UnitsEachSideAndNotTheWhole", kLong, platform::ax::Range{10000, 0},
             {{"selectionBefore", std::string(800, 'a')}, {"selectionAfter", std::string(800, 'b')},
              {"totalChars", 20000}, {"fullFieldContent", nullptr}, {"fullFieldContentTruncated", true}}},
        Case{"TwelveThousandUnitsAreStillWhole", std::string(12000, 'c'), std::nullopt,
             {{"totalChars", 12000}, {"fullFieldContentTruncated", false}}},
        Case{"OffsetsCountUtf16Units", "a" + kClef + "b", platform::ax::Range{1, 2},
             {{"selectionBefore", "a"}, {"selectedText", kClef}, {"selectionAfter", "b"}, {"totalChars", 4}}},
        // A cut through a surrogate pair writes the lone half as U+FFFD; offsets stay as given.
        Case{"HalfASurrogatePairIsAReplacementCharacter", "a" + kClef + "b", platform::ax::Range{2, 0},
             {{"selectionBefore", "a\xef\xbf\xbd"}, {"selectionAfter", "\xef\xbf\xbd" "b"}, {"selectionLocation", 2},
              {"totalChars", 4}}}),
    testkit::CaseName());

TEST(BuildTextContext, TextMarkersWithoutARangeKnowNoSelection) {
  const Record context = buildTextContext("marked text", std::nullopt, std::nullopt, "text", "text_marker", false);
  EXPECT_EQ(context, (Record{{"selectionBefore", ""}, {"selectedText", "text"}, {"selectionAfter", ""},
                             {"selectionLocation", nullptr}, {"selectionLength", nullptr},
                             {"fullFieldContent", "marked text"}, {"fullFieldContentTruncated", false},
                             {"totalChars", 11}, {"focusedRole", nullptr}, {"contextSource", "text_marker"}}));
  EXPECT_EQ(buildTextContext("m", std::nullopt, std::nullopt, std::nullopt, "text_marker", false)["selectedText"], "");
}

}  // namespace
}  // namespace typewright::text_context_test
