#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/json_secret.h"
#include "base/json_stream.h"
#include "testkit/case_name.h"

namespace base {
namespace {

using testkit::PrintTo;

// The value written through the streaming writer, member by member in its given order.
void stream(JsonStreamWriter& out, const OrderedJson& value) {
  using nlohmann::detail::value_t;
  switch (value.type()) {
    case value_t::null: out.null(); return;
    case value_t::boolean: out.boolean(value.get<bool>()); return;
    case value_t::number_integer: out.integer(value.get<std::int64_t>()); return;
    case value_t::number_unsigned: out.integer(value.get<std::uint64_t>()); return;
    case value_t::number_float: out.number(value.get<double>()); return;
    case value_t::string: out.string(value.get_ref<const std::string&>()); return;
    case value_t::array:
      out.beginArray();
      for (const auto& element : value) stream(out, element);
      out.endArray();
      return;
    case value_t::object:
      out.beginObject();
      for (const auto& [key, member] : value.items()) {
        out.key(key);
        stream(out, member);
      }
      out.endObject();
      return;
    default: FAIL() << "not streamed: " << value.type_name();
  }
}

std::optional<std::string> streamed(const OrderedJson& value, JsonWriteOptions options = {}) {
  JsonStreamWriter out(options);
  stream(out, value);
  return std::move(out).take();
}

struct WriteCase {
  const char* name;
  OrderedJson value;
  std::string sorted;  // sortKeys = true
  std::string given;   // sortKeys = false
};

class JsonWriteBytes : public testing::TestWithParam<WriteCase> {};

TEST_P(JsonWriteBytes, InBothKeyOrders) {
  const auto& c = GetParam();
  EXPECT_EQ(writeJson(c.value, {.sortKeys = true}), c.sorted);
  EXPECT_EQ(writeJson(c.value, {.sortKeys = false}), c.given);
  // The streaming writer keeps the order it is given.
  EXPECT_EQ(streamed(c.value), c.given);
  // The wiping writer writes the same bytes, after what its buffer already holds.
  for (const bool sortKeys : {true, false}) {
    SecretBytes secret("x");
    ASSERT_TRUE(appendJson(secret, c.value, {.sortKeys = sortKeys}));
    EXPECT_EQ(secret.text(), "x" + (sortKeys ? c.sorted : c.given));
  }
  // A Json holds its keys sorted, so it writes the sorted form whatever the option says.
  const Json plain = Json::parse(c.value.dump());
  EXPECT_EQ(writeJson(plain, {.sortKeys = true}), c.sorted);
  EXPECT_EQ(writeJson(plain, {.sortKeys = false}), c.sorted);
}

OrderedJson ordered(const char* text) { return OrderedJson::parse(text); }

INSTANTIATE_TEST_SUITE_P(
    Values, JsonWriteBytes,
    testing::Values(
        WriteCase{"Scalars", ordered(R"([null,true,false,"",0])"), R"([null,true,false,"",0])",
                  R"([null,true,false,"",0])"},
        WriteCase{"EmptyContainers", ordered(R"({"b":[],"a":{}})"), R"({"a":{},"b":[]})",
                  R"({"b":[],"a":{}})"},
        WriteCase{"KeysInByteOrder",
                  ordered(R"({"b":1,"a":2,"B":3,"aa":4,"":5,"\u00e9":6,"z":7})"),
                  "{\"\":5,\"B\":3,\"a\":2,\"aa\":4,\"b\":1,\"z\":7,\"\xC3\xA9\":6}",
                  "{\"b\":1,\"a\":2,\"B\":3,\"aa\":4,\"\":5,\"\xC3\xA9\":6,\"z\":7}"},
        // Byte order puts U+FFFF (EF BF BF) before U+1F600 (F0 9F 98 80).
        WriteCase{"SupplementaryKeysAfterBmp",
                  ordered(R"({"\ud83d\ude00":1,"\uffff":2})"),
                  "{\"\xEF\xBF\xBF\":2,\"\xF0\x9F\x98\x80\":1}",
                  "{\"\xF0\x9F\x98\x80\":1,\"\xEF\xBF\xBF\":2}"},
        WriteCase{"Nested",
                  ordered(R"({"z":{"y":[1,{"b":null,"a":[{}]}],"x":"s"},"a":[[],[[]]]})"),
                  R"({"a":[[],[[]]],"z":{"x":"s","y":[1,{"a":[{}],"b":null}]}})",
                  R"({"z":{"y":[1,{"b":null,"a":[{}]}],"x":"s"},"a":[[],[[]]]})"}),
    [](const auto& p) { return std::string(p.param.name); });

struct TextCase {
  const char* name;
  OrderedJson value;
  std::string expected;
};

class JsonWriteScalar : public testing::TestWithParam<TextCase> {};

TEST_P(JsonWriteScalar, WritesExactBytes) {
  EXPECT_EQ(writeJson(GetParam().value), GetParam().expected);
  EXPECT_EQ(streamed(GetParam().value), GetParam().expected);
  // Inside a container, after a member, so that the separators around it count as well.
  EXPECT_EQ(streamed(OrderedJson{{"k", 1}, {"v", GetParam().value}}), R"({"k":1,"v":)" + GetParam().expected + "}");
}

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonWriteScalar,
    testing::Values(
        TextCase{"QuoteAndBackslash", R"(a"b\c)", R"("a\"b\\c")"},
        TextCase{"SlashPlainByDefault", "a/b", R"("a/b")"},
        TextCase{"NamedControls", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        TextCase{"OtherControlsLowerHex", std::string("\x00\x01\x1b\x1f", 4),
                 R"("\u0000\u0001\u001b\u001f")"},
        TextCase{"DeleteIsNotEscaped", "\x7F", "\"\x7F\""},
        TextCase{"NonAsciiRaw", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                 "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        TextCase{"LineSeparatorRaw", "\xE2\x80\xA8", "\"\xE2\x80\xA8\""},
        // Plain runs go out in one piece: the escapes between and after them must stay in place.
        TextCase{"EscapesBetweenPlainRuns", "0123456789\"abcdefghij\n", R"("0123456789\"abcdefghij\n")"}),
    [](const auto& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Numbers, JsonWriteScalar,
    testing::Values(
        TextCase{"Zero", 0, "0"},
        TextCase{"NegativeInt", std::int64_t{-42}, "-42"},
        TextCase{"Int64Min", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        TextCase{"Int64Max", std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        TextCase{"Uint64Max", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        TextCase{"IntegralDouble", 2.0, "2"},
        TextCase{"NegativeIntegralDouble", -17.0, "-17"},
        TextCase{"NegativeZero", -0.0, "0"},
        TextCase{"JustBelowTwo53", 9007199254740991.0, "9007199254740991"},
        TextCase{"TwoTo53UsesShortestForm", 9007199254740992.0, "9007199254740992"},
        TextCase{"LargeIntegralDouble", 1e20, "1e+20"},
        TextCase{"Tenth", 0.1, "0.1"},
        TextCase{"NotExactSum", 0.1 + 0.2, "0.30000000000000004"},
        TextCase{"Half", -2.5, "-2.5"},
        TextCase{"Huge", 1e300, "1e+300"},
        TextCase{"Tiny", 1e-7, "1e-07"},
        TextCase{"Denormal", 5e-324, "5e-324"},
        TextCase{"DoubleMax", std::numeric_limits<double>::max(), "1.7976931348623157e+308"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(JsonWrite, EscapesSlashOnlyWhenAsked) {
  const OrderedJson v = {{"u/rl", "https://x/y"}};
  EXPECT_EQ(writeJson(v, {.escapeSlash = true}), R"({"u\/rl":"https:\/\/x\/y"})");
  EXPECT_EQ(writeJson(v, {.escapeSlash = false}), R"({"u/rl":"https://x/y"})");
  EXPECT_EQ(streamed(v, {.escapeSlash = true}), R"({"u\/rl":"https:\/\/x\/y"})");
  EXPECT_EQ(streamed(v, {.escapeSlash = false}), R"({"u/rl":"https://x/y"})");
}

TEST(JsonWrite, RefusesWhatJsonCannotCarry) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::string bad = "ok\xFF";
  const OrderedJson cases[] = {
      nan,
      inf,
      -inf,
      OrderedJson::array({1, 2, OrderedJson::array({inf})}),
      OrderedJson{{"a", 1}, {"b", nan}},
      bad,
      std::string("\xED\xA0\x80"),  // an encoded surrogate
      std::string("\xC3"),           // a cut character
      OrderedJson{{bad, 1}},
      OrderedJson::array({OrderedJson{{"k", bad}}}),
      OrderedJson::binary({1, 2}),
  };
  for (const auto& value : cases) {
    EXPECT_EQ(writeJson(value, {.sortKeys = true}), std::nullopt) << value.type_name();
    EXPECT_EQ(writeJson(value, {.sortKeys = false}), std::nullopt) << value.type_name();
    EXPECT_EQ(writeJson(Json(value)), std::nullopt) << value.type_name();
    if (!value.is_binary()) {
      EXPECT_EQ(streamed(value), std::nullopt) << value.type_name();
    }
  }
}

// A text written apart (the long list of a reply, say) goes in as one value, and its refusal
// refuses the whole.
TEST(JsonWrite, AStreamTakesAnotherStreamsTextAsOneValue) {
  JsonStreamWriter list;
  list.beginArray().integer(1).string("a/b").beginObject().key("x").null().endObject().endArray();
  JsonStreamWriter whole;
  whole.beginObject().key("first").boolean(true).key("list").value(list).key("last").number(0.5).endObject();
  EXPECT_EQ(std::move(whole).take(), R"({"first":true,"list":[1,"a/b",{"x":null}],"last":0.5})");

  JsonStreamWriter refused;
  refused.beginArray().string("ok\xFF").endArray();
  JsonStreamWriter holder;
  holder.beginArray().value(refused).endArray();
  EXPECT_FALSE(holder.ok());
  EXPECT_EQ(std::move(holder).take(), std::nullopt);
}

// Long texts are looked at eight bytes at a time: a byte that needs escaping, or a non-ASCII
// character, must be found wherever it stands in such a group and in the bytes after the last
// whole group.
TEST(JsonWrite, ABytesEscapeIsFoundAtEveryPlaceOfALongText) {
  const struct {
    const char* name;
    std::string text;  // put into a run of plain ASCII
    std::vector<bool> escapeSlash;  // the forms it is written in
    std::string written;
  } cases[] = {
      {"quote", "\"", {false, true}, R"(\")"},
      {"backslash", "\\", {false, true}, R"(\\)"},
      {"newline", "\n", {false, true}, R"(\n)"},
      {"unit separator", "\x1F", {false, true}, R"(\u001f)"},
      {"nul", std::string(1, '\0'), {false, true}, R"(\u0000)"},
      {"slash escaped", "/", {true}, R"(\/)"},
      {"slash kept", "/", {false}, "/"},
      {"space and delete stand for themselves", " \x7F", {false, true}, " \x7F"},
      {"two-byte character", "\xC3\xA9", {false, true}, "\xC3\xA9"},
      {"four-byte character", "\xF0\x9F\x98\x80", {false, true}, "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    for (const bool slash : c.escapeSlash) {
      for (std::size_t at = 0; at <= 19; ++at) {
        const std::string before(at, 'a');
        const std::string after(19 - at, 'z');
        const JsonWriteOptions options{.escapeSlash = slash};
        const std::string expected = "\"" + before + c.written + after + "\"";
        const OrderedJson text = before + c.text + after;
        EXPECT_EQ(writeJson(text, options), expected) << c.name << " at " << at << " slash " << slash;
        EXPECT_EQ(streamed(text, options), expected) << c.name << " at " << at << " slash " << slash;
      }
    }
  }
  // A byte that cannot start or continue a character, anywhere in a long text, refuses it.
  for (std::size_t at = 0; at <= 19; ++at) {
    const std::string bad = std::string(at, 'a') + "\xFF" + std::string(19 - at, 'z');
    EXPECT_EQ(writeJson(OrderedJson(bad)), std::nullopt) << at;
    EXPECT_EQ(streamed(OrderedJson(bad)), std::nullopt) << at;
  }
}

// Texts of every length up to two groups of sixteen and a part, the byte that needs a look at
// every place: short texts and the bytes after the last whole group are looked at in groups of
// their own, which overlap, so a byte must be found whichever of them holds it.
TEST(JsonWrite, ABytesEscapeIsFoundInTextsOfEveryLength) {
  const struct {
    const char* name;
    std::string text;
    std::optional<std::string> written;  // in the form that keeps "/"; none when the text is refused
  } cases[] = {
      {"quote", "\"", R"(\")"},
      {"backslash", "\\", R"(\\)"},
      {"tab", "\t", R"(\t)"},
      {"nul", std::string(1, '\0'), R"(\u0000)"},
      {"byte of no character", "\xFF", std::nullopt},
  };
  for (const auto& c : cases) {
    for (std::size_t length = c.text.size(); length <= 40; ++length) {
      for (std::size_t at = 0; at + c.text.size() <= length; ++at) {
        const std::string before(at, 'a');
        const std::string after(length - c.text.size() - at, 'z');
        const OrderedJson text = before + c.text + after;
        const auto expected = c.written ? std::optional("\"" + before + *c.written + after + "\"") : std::nullopt;
        EXPECT_EQ(writeJson(text), expected) << c.name << " length " << length << " at " << at;
        EXPECT_EQ(streamed(text), expected) << c.name << " length " << length << " at " << at;
      }
    }
  }
  // "/" is looked for only in the form that escapes it.
  for (std::size_t length = 1; length <= 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      const std::string text = std::string(at, 'a') + "/" + std::string(length - 1 - at, 'z');
      const std::string escaped = std::string(at, 'a') + "\\/" + std::string(length - 1 - at, 'z');
      EXPECT_EQ(streamed(OrderedJson(text), {.escapeSlash = true}), "\"" + escaped + "\"") << length << " " << at;
      EXPECT_EQ(streamed(OrderedJson(text), {.escapeSlash = false}), "\"" + text + "\"") << length << " " << at;
    }
  }
}

// A key fixed in the program goes out with the bytes the same key gets as a text: first in its
// object, after a member, after a nested object and array, and whichever way "/" is written.
TEST(JsonWrite, AFixedKeyWritesWhatTheSameKeyAsTextWrites) {
  for (const bool slash : {false, true}) {
    const JsonWriteOptions options{.escapeSlash = slash};
    JsonStreamWriter fixed(options);
    fixed.beginObject().key<"a">().integer(1).key<"nested">().beginObject().key<"x">().boolean(false);
    fixed.endObject().key<"list">().beginArray().endArray().key<"last_key">().string("v").endObject();
    JsonStreamWriter given(options);
    given.beginObject().key("a").integer(1).key("nested").beginObject().key("x").boolean(false);
    given.endObject().key("list").beginArray().endArray().key("last_key").string("v").endObject();
    const auto text = std::move(fixed).take();
    EXPECT_EQ(text, R"({"a":1,"nested":{"x":false},"list":[],"last_key":"v"})");
    EXPECT_EQ(text, std::move(given).take());
  }
}

TEST(JsonWrite, ASecretMemberGoesLastOrInSortedPlaceWithoutAJsonValue) {
  const OrderedJson object = {{"id", "i"}, {"zone", 1}, {"account", {{"name", "a/b"}}}};
  const struct {
    const char* name;
    JsonWriteOptions options;
    const char* written;
  } cases[] = {
      {"given order", {.sortKeys = false, .escapeSlash = true},
       R"({"id":"i","zone":1,"account":{"name":"a\/b"},"password":"c2\/V"})"},
      {"sorted", {.sortKeys = true}, R"({"account":{"name":"a/b"},"id":"i","password":"c2/V","zone":1})"},
  };
  for (const auto& c : cases) {
    SecretBytes out;
    ASSERT_TRUE(appendJsonObjectWithSecret(out, object, "password", "c2/V", c.options)) << c.name;
    EXPECT_EQ(out.text(), c.written) << c.name;
    // The same bytes as the shared writer gives for the member held in a JSON value.
    OrderedJson whole = object;
    whole["password"] = "c2/V";
    EXPECT_EQ(writeJson(whole, c.options), std::string(out.text())) << c.name;
  }
  SecretBytes sortedLast;
  ASSERT_TRUE(appendJsonObjectWithSecret(sortedLast, {{"a", 1}}, "z", "s"));
  EXPECT_EQ(sortedLast.text(), R"({"a":1,"z":"s"})");
  SecretBytes alone;
  ASSERT_TRUE(appendJsonObjectWithSecret(alone, OrderedJson::object(), "k", "s"));
  EXPECT_EQ(alone.text(), R"({"k":"s"})");
}

TEST(JsonWrite, AFailedAppendLeavesTheWipingBufferAsItWas) {
  SecretBytes out("kept");
  EXPECT_FALSE(appendJson(out, OrderedJson::array({1, std::numeric_limits<double>::infinity()})));
  EXPECT_FALSE(appendJsonString(out, "\xC3"));
  EXPECT_FALSE(appendJsonObjectWithSecret(out, {{"a", 1}}, "b", "\xFF"));
  // The object has the member already, or is no object.
  EXPECT_FALSE(appendJsonObjectWithSecret(out, {{"password", "x"}}, "password", "s"));
  EXPECT_FALSE(appendJsonObjectWithSecret(out, OrderedJson::array(), "password", "s"));
  EXPECT_EQ(out.text(), "kept");
  ASSERT_TRUE(appendJsonString(out, "a\n/", {.escapeSlash = true}));
  EXPECT_EQ(out.text(), R"(kept"a\n\/")");
}

TEST(JsonWrite, OutputParsesBackToTheSameValue) {
  const auto text = R"({"a":[1,-2,3.25,1e+300,"x\/\"\\\u0001\u00e9"],"b":{"c":null}})";
  const auto original = parseJson(text);
  ASSERT_TRUE(original);
  for (const bool slash : {false, true}) {
    const auto written = writeJson(*original, {.escapeSlash = slash});
    ASSERT_TRUE(written);
    EXPECT_EQ(parseJson(*written), original) << *written;
  }
}

}  // namespace
}  // namespace base
