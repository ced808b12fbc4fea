#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/decimal.h"

namespace base {
namespace {

struct DecimalCase {
  std::string text;
  std::optional<std::int64_t> asInt64;
  std::optional<std::int32_t> asInt32;
  std::optional<std::uint64_t> asUint64;
  std::optional<std::uint16_t> asUint16;
  std::optional<std::int8_t> asInt8;
};

void PrintTo(const DecimalCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ParseDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimal, ReadsTheWholeStringWithinRange) {
  const auto& c = GetParam();
  EXPECT_EQ(parseDecimal<std::int64_t>(c.text), c.asInt64);
  EXPECT_EQ(parseDecimal<std::int32_t>(c.text), c.asInt32);
  EXPECT_EQ(parseDecimal<std::uint64_t>(c.text), c.asUint64);
  EXPECT_EQ(parseDecimal<std::uint16_t>(c.text), c.asUint16);
  EXPECT_EQ(parseDecimal<std::int8_t>(c.text), c.asInt8);
}

constexpr auto no = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDecimal,
    testing::Values(
        DecimalCase{"0", 0, 0, 0u, 0, 0},
        DecimalCase{"42", 42, 42, 42u, 42, 42},
        DecimalCase{"+42", 42, 42, 42u, 42, 42},
        DecimalCase{"-42", -42, -42, no, no, -42},
        DecimalCase{"-0", 0, 0, no, no, 0},
        DecimalCase{"+0", 0, 0, 0u, 0, 0},
        DecimalCase{"007", 7, 7, 7u, 7, 7},
        DecimalCase{"127", 127, 127, 127u, 127, 127},
        DecimalCase{"128", 128, 128, 128u, 128, no},
        DecimalCase{"-128", -128, -128, no, no, -128},
        DecimalCase{"-129", -129, -129, no, no, no},
        DecimalCase{"65535", 65535, 65535, 65535u, 65535, no},
        DecimalCase{"65536", 65536, 65536, 65536u, no, no},
        DecimalCase{"2147483647", 2147483647, 2147483647, 2147483647u, no, no},
        DecimalCase{"2147483648", 2147483648, no, 2147483648u, no, no},
        DecimalCase{"-2147483648", -2147483648LL, std::numeric_limits<std::int32_t>::min(), no,
                    no, no},
        DecimalCase{"9223372036854775807", std::numeric_limits<std::int64_t>::max(), no,
                    9223372036854775807u, no, no},
        DecimalCase{"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), no, no,
                    no, no},
        DecimalCase{"9223372036854775808", no, no, 9223372036854775808u, no, no},
        DecimalCase{"18446744073709551615", no, no, 18446744073709551615u, no, no},
        DecimalCase{"18446744073709551616", no, no, no, no, no},
        DecimalCase{"000000000000000000000000001", 1, 1, 1u, 1, 1},
        DecimalCase{"", no, no, no, no, no},
        DecimalCase{"+", no, no, no, no, no},
        DecimalCase{"-", no, no, no, no, no},
        DecimalCase{"+-1", no, no, no, no, no},
        DecimalCase{"--1", no, no, no, no, no},
        DecimalCase{"++1", no, no, no, no, no},
        DecimalCase{" 1", no, no, no, no, no},
        DecimalCase{"1 ", no, no, no, no, no},
        DecimalCase{"1\n", no, no, no, no, no},
        DecimalCase{"- 1", no, no, no, no, no},
        DecimalCase{"1.0", no, no, no, no, no},
        DecimalCase{"1e3", no, no, no, no, no},
        DecimalCase{"0x10", no, no, no, no, no},
        DecimalCase{"1_000", no, no, no, no, no},
        DecimalCase{"\xD9\xA1", no, no, no, no, no},  // ARABIC-INDIC DIGIT ONE
        DecimalCase{std::string("1\0", 2), no, no, no, no, no}),
    [](const auto& p) { return "Case" + std::to_string(p.index); });

}  // namespace
}  // namespace base
