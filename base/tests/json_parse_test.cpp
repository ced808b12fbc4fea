#include <string>

#include <gtest/gtest.h>

#include "base/json.h"
#include "testkit/case_name.h"

namespace base {
namespace {

using testkit::PrintTo;

struct ParseCase {
  const char* name;
  std::string text;
};

class JsonParseAccepts : public testing::TestWithParam<ParseCase> {};

TEST_P(JsonParseAccepts, OneTextWithSurroundingWhitespace) {
  EXPECT_TRUE(parseJson(GetParam().text).has_value()) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonParseAccepts,
    testing::Values(ParseCase{"Object", R"({"a":1,"b":[true,false,null]})"},
                    ParseCase{"Scalar", "42"},
                    ParseCase{"String", R"("x")"},
                    ParseCase{"Whitespace", " \t\r\n{\"a\" : 1 }\n\r\t "},
                    ParseCase{"Utf8InString", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
                    ParseCase{"PairedSurrogateEscape", R"("\ud83d\ude00")"},
                    ParseCase{"DeepButBounded", std::string(512, '[') + std::string(512, ']')},
                    ParseCase{"BracketsInStringsDoNotCount",
                              "\"" + std::string(2000, '[') + "\""}),
    [](const auto& p) { return std::string(p.param.name); });

class JsonParseRefuses : public testing::TestWithParam<ParseCase> {};

TEST_P(JsonParseRefuses, WithNulloptAndWithoutThrowing) {
  EXPECT_FALSE(parseJson(GetParam().text).has_value()) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonParseRefuses,
    testing::Values(ParseCase{"Empty", ""},
                    ParseCase{"OnlyWhitespace", "  \n"},
                    ParseCase{"TrailingValue", "{} {}"},
                    ParseCase{"TrailingGarbage", "1x"},
                    ParseCase{"TrailingComma", "[1,]"},
                    ParseCase{"SingleQuotes", "{'a':1}"},
                    ParseCase{"Comment", "/* c */ 1"},
                    ParseCase{"UnquotedKey", "{a:1}"},
                    ParseCase{"NaN", "NaN"},
                    ParseCase{"LeadingZero", "01"},
                    ParseCase{"Unterminated", R"({"a":)"},
                    ParseCase{"RawControlInString", "\"a\nb\""},
                    ParseCase{"ByteOrderMark", "\xEF\xBB\xBF{}"},
                    ParseCase{"InvalidUtf8Byte", "\"\xFF\""},
                    ParseCase{"TruncatedUtf8", "\"\xC3\""},
                    ParseCase{"OverlongUtf8", "\"\xC0\xAF\""},
                    ParseCase{"EncodedSurrogate", "\"\xED\xA0\x80\""},
                    ParseCase{"InvalidUtf8InKey", "{\"\xFE\":1}"},
                    ParseCase{"LoneHighSurrogateEscape", R"("\ud83d")"},
                    ParseCase{"LoneLowSurrogateEscape", R"("\ude00")"},
                    ParseCase{"NulAfterValue", std::string("1\0", 2)},
                    ParseCase{"NulBeforeGarbage", std::string("{}\0garbage", 10)},
                    ParseCase{"NulInString", std::string("\"a\0\"", 4)},
                    ParseCase{"TooDeep", std::string(513, '[') + std::string(513, ']')}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(JsonParse, KeepsIntegerKindsAndValues) {
  const auto v = parseJson(R"({"neg":-5,"big":18446744073709551615,"f":2.5,"s":"\u00e9\/"})");
  ASSERT_TRUE(v);
  EXPECT_TRUE((*v)["neg"].is_number_integer());
  EXPECT_EQ((*v)["neg"].get<std::int64_t>(), -5);
  EXPECT_TRUE((*v)["big"].is_number_unsigned());
  EXPECT_EQ((*v)["big"].get<std::uint64_t>(), 18446744073709551615u);
  EXPECT_TRUE((*v)["f"].is_number_float());
  EXPECT_EQ((*v)["s"].get<std::string>(), "\xC3\xA9/");
}

TEST(JsonParseObject, RefusesAnythingButAnObject) {
  EXPECT_TRUE(parseJsonObject(R"( {"a":1} )"));
  for (const char* text : {"[]", "1", "\"{}\"", "null", "{"}) {
    EXPECT_FALSE(parseJsonObject(text)) << text;
  }
}

}  // namespace
}  // namespace base
