#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.h"

namespace base {
namespace {

Json parsed(const char* text) {
  auto v = parseJson(text);
  EXPECT_TRUE(v) << text;
  return v.value_or(Json());
}

// ---- jsonInteger -----------------------------------------------------------------------

struct IntegerCase {
  const char* text;
  std::optional<std::int64_t> asInt64;
  std::optional<std::int32_t> asInt32;
  std::optional<std::uint32_t> asUint32;
  std::optional<std::uint16_t> asUint16;
};

void PrintTo(const IntegerCase& c, std::ostream* out) { *out << c.text; }

class JsonIntegerStrictness : public testing::TestWithParam<IntegerCase> {};

TEST_P(JsonIntegerStrictness, AcceptsOnlyIntegralValuesInRange) {
  const auto& c = GetParam();
  const Json v = parsed(c.text);
  EXPECT_EQ(jsonInteger<std::int64_t>(v), c.asInt64);
  EXPECT_EQ(jsonInteger<std::int32_t>(v), c.asInt32);
  EXPECT_EQ(jsonInteger<std::uint32_t>(v), c.asUint32);
  EXPECT_EQ(jsonInteger<std::uint16_t>(v), c.asUint16);
}

constexpr auto no = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Values, JsonIntegerStrictness,
    testing::Values(
        IntegerCase{"2", 2, 2, 2u, 2},
        IntegerCase{"2.0", 2, 2, 2u, 2},
        IntegerCase{"-0.0", 0, 0, 0u, 0},
        IntegerCase{"2e0", 2, 2, 2u, 2},
        IntegerCase{"2.5", no, no, no, no},
        IntegerCase{"-1", -1, -1, no, no},
        IntegerCase{"-1.0", -1, -1, no, no},
        IntegerCase{"true", no, no, no, no},
        IntegerCase{"\"2\"", no, no, no, no},
        IntegerCase{"null", no, no, no, no},
        IntegerCase{"[2]", no, no, no, no},
        IntegerCase{"65535", 65535, 65535, 65535u, 65535},
        IntegerCase{"65536", 65536, 65536, 65536u, no},
        IntegerCase{"65535.0", 65535, 65535, 65535u, 65535},
        IntegerCase{"65536.0", 65536, 65536, 65536u, no},
        IntegerCase{"2147483647", 2147483647, 2147483647, 2147483647u, no},
        IntegerCase{"2147483648", 2147483648, no, 2147483648u, no},
        IntegerCase{"-2147483648", -2147483648LL, std::numeric_limits<std::int32_t>::min(), no,
                    no},
        IntegerCase{"-2147483649", -2147483649LL, no, no, no},
        IntegerCase{"-2147483648.0", -2147483648LL, std::numeric_limits<std::int32_t>::min(),
                    no, no},
        IntegerCase{"2147483648.0", 2147483648, no, 2147483648u, no},
        IntegerCase{"4294967295", 4294967295, no, 4294967295u, no},
        IntegerCase{"4294967296", 4294967296, no, no, no},
        IntegerCase{"4294967296.0", 4294967296, no, no, no},
        IntegerCase{"9223372036854775807", std::numeric_limits<std::int64_t>::max(), no, no, no},
        IntegerCase{"9223372036854775808", no, no, no, no},
        IntegerCase{"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), no, no,
                    no},
        // 2^63 and -2^63 as doubles: the first is one past int64, the second is its minimum.
        IntegerCase{"9223372036854775808.0", no, no, no, no},
        IntegerCase{"-9223372036854775808.0", std::numeric_limits<std::int64_t>::min(), no, no,
                    no},
        IntegerCase{"1e20", no, no, no, no},
        IntegerCase{"-1e20", no, no, no, no},
        IntegerCase{"18446744073709551615", no, no, no, no}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST(JsonInteger, Uint64TakesTheWholeUnsignedRangeAndNoMore) {
  EXPECT_EQ(jsonInteger<std::uint64_t>(parsed("18446744073709551615")),
            std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(jsonInteger<std::uint64_t>(parsed("9223372036854775808.0")),
            std::uint64_t{1} << 63);
  EXPECT_EQ(jsonInteger<std::uint64_t>(parsed("1e19")), 10000000000000000000u);
  EXPECT_EQ(jsonInteger<std::uint64_t>(parsed("1.8446744073709552e19")), std::nullopt);
  EXPECT_EQ(jsonInteger<std::uint64_t>(parsed("1e20")), std::nullopt);
  EXPECT_EQ(jsonInteger<std::uint64_t>(parsed("-1")), std::nullopt);
  // Beyond uint64 the parser gives a double; it is still out of range.
  EXPECT_EQ(jsonInteger<std::uint64_t>(parsed("18446744073709551616")), std::nullopt);
}

TEST(JsonInteger, ValuesBuiltInCodeFollowTheSameRules) {
  EXPECT_EQ(jsonInteger<std::uint16_t>(Json(std::int64_t{70000})), std::nullopt);
  EXPECT_EQ(jsonInteger<std::int32_t>(Json(std::uint64_t{5})), 5);
  EXPECT_EQ(jsonInteger<std::int32_t>(Json(std::numeric_limits<double>::quiet_NaN())),
            std::nullopt);
  EXPECT_EQ(jsonInteger<std::int64_t>(Json(std::numeric_limits<double>::infinity())),
            std::nullopt);
}

// ---- Records -----------------------------------------------------------------------------

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  static std::optional<Point> fromJson(const Json& json, std::string& error) {
    FieldReader r(json);
    Point p{r.required<std::int32_t>("x"), r.required<std::int32_t>("y")};
    if (!r.ok()) {
      error = r.error();
      return std::nullopt;
    }
    return p;
  }
  bool operator==(const Point&) const = default;
};

struct Shape {
  std::string name;
  std::vector<Point> points;
  std::optional<std::string> label;
  bool closed = false;
  std::map<std::string, double> weights;

  static std::optional<Shape> fromJson(const Json& json, std::string& error) {
    FieldReader r(json);
    Shape s;
    s.name = r.required<std::string>("name");
    s.points = r.required<std::vector<Point>>("points");
    s.label = r.optional<std::string>("label");
    s.closed = r.optionalOr<bool>("closed", false);
    s.weights = r.optionalOr<std::map<std::string, double>>("weights", {});
    if (!r.ok()) {
      error = r.error();
      return std::nullopt;
    }
    return s;
  }
};

TEST(FieldReader, DecodesANestedRecord) {
  std::string error;
  const auto shape = decodeJson<Shape>(
      parsed(R"({"name":"tri","points":[{"x":1,"y":2},{"x":-3,"y":4.0}],"label":null,
                 "weights":{"a":0.5,"b":2},"extra":"ignored"})"),
      error);
  ASSERT_TRUE(shape) << error;
  EXPECT_EQ(shape->name, "tri");
  EXPECT_EQ(shape->points, (std::vector<Point>{{1, 2}, {-3, 4}}));
  EXPECT_EQ(shape->label, std::nullopt);
  EXPECT_FALSE(shape->closed);
  EXPECT_EQ(shape->weights, (std::map<std::string, double>{{"a", 0.5}, {"b", 2.0}}));
}

struct RecordFailure {
  const char* text;
  const char* error;
};

void PrintTo(const RecordFailure& c, std::ostream* out) { *out << c.text; }

class FieldReaderFailures : public testing::TestWithParam<RecordFailure> {};

TEST_P(FieldReaderFailures, FailTheWholeRecordWithTheFirstReason) {
  std::string error;
  EXPECT_FALSE(decodeJson<Shape>(parsed(GetParam().text), error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Records, FieldReaderFailures,
    testing::Values(
        RecordFailure{R"([])", "expected an object"},
        RecordFailure{R"({"points":[]})", "name: missing"},
        RecordFailure{R"({"name":null,"points":[]})", "name: missing"},
        RecordFailure{R"({"name":7,"points":[]})", "name: expected a string"},
        RecordFailure{R"({"name":7})", "name: expected a string"},
        RecordFailure{R"({"name":"n","points":{}})", "points: expected an array"},
        RecordFailure{R"({"name":"n","points":[{"x":1,"y":2},{"x":1.5,"y":2}]})",
                      "points: [1]: x: expected an integer in range"},
        RecordFailure{R"({"name":"n","points":[{"x":1}]})", "points: [0]: y: missing"},
        RecordFailure{R"({"name":"n","points":[],"label":3})", "label: expected a string"},
        RecordFailure{R"({"name":"n","points":[],"closed":"yes"})", "closed: expected a boolean"},
        RecordFailure{R"({"name":"n","points":[],"closed":1})", "closed: expected a boolean"},
        RecordFailure{R"({"name":"n","points":[],"weights":{"a":1,"b":"2"}})",
                      "weights: b: expected a number"},
        RecordFailure{R"({"name":"n","points":[],"weights":[1]})",
                      "weights: expected an object"}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

TEST(FieldReader, OptionalDistinguishesAbsentNullAndWrongType) {
  const Json json = parsed(R"({"present":5,"null":null,"wrong":"5"})");
  FieldReader r(json);
  EXPECT_TRUE(r.has("present"));
  EXPECT_FALSE(r.has("null"));
  EXPECT_FALSE(r.has("absent"));
  EXPECT_EQ(r.optional<std::int32_t>("present"), 5);
  EXPECT_EQ(r.optional<std::int32_t>("null"), std::nullopt);
  EXPECT_EQ(r.optionalOr<std::int32_t>("absent", 9), 9);
  EXPECT_EQ(r.optionalOr<std::int32_t>("null", 9), 9);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.optionalOr<std::int32_t>("wrong", 9), 9);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "wrong: expected an integer in range");
  // After the first failure every read gives its default and the reason stays the first one.
  EXPECT_EQ(r.required<std::int32_t>("present"), 0);
  EXPECT_EQ(r.optional<std::int32_t>("present"), std::nullopt);
  EXPECT_EQ(r.required<std::string>("absent"), "");
  EXPECT_EQ(r.error(), "wrong: expected an integer in range");
}

TEST(JsonDecode, VectorsAndMapsRefuseABadElement) {
  std::string error;
  EXPECT_EQ(decodeJson<std::vector<std::uint16_t>>(parsed("[1,2,3]"), error),
            (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_FALSE(decodeJson<std::vector<std::uint16_t>>(parsed("[1,70000,3]"), error));
  EXPECT_EQ(error, "[1]: expected an integer in range");
  EXPECT_FALSE(decodeJson<std::vector<std::vector<bool>>>(parsed("[[true],[false,0]]"), error));
  EXPECT_EQ(error, "[1]: [1]: expected a boolean");
  EXPECT_FALSE((decodeJson<std::map<std::string, std::string>>(parsed(R"({"a":"x","b":null})"),
                                                               error)));
  EXPECT_EQ(error, "b: expected a string");
  EXPECT_FALSE(decodeJson<std::vector<int>>(parsed(R"({"0":1})"), error));
  EXPECT_EQ(error, "expected an array");
}

}  // namespace
}  // namespace base
