// Which host lines are dropwatch commands, and what they say.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "apps/desktop/native/dropwatch/command.h"
#include "testkit/case_name.h"

namespace dropwatch {
namespace {

using testkit::PrintTo;
using Type = Command::Type;

struct Case {
  std::string name;
  std::string line;
  std::optional<Command> command;
};

const Case kCases[] = {
    {"ArmWithToken", R"({"type":"arm","token":7})", Command{Type::arm, 7}},
    {"ArmWithNegativeToken", R"({"token":-9223372036854775808,"type":"arm"})",
     Command{Type::arm, std::numeric_limits<std::int64_t>::min()}},
    {"ArmWithoutToken", R"({"type":"arm"})", Command{Type::arm, std::nullopt}},
    {"ArmWithNullToken", R"({"type":"arm","token":null})", Command{Type::arm, std::nullopt}},
    {"DisarmKeepsAnyToken", R"({"type":"disarm","token":3})", Command{Type::disarm, 3}},
    {"OtherTypeIsACommandOfNoKind", R"({"type":"pause","token":3})", Command{Type::other, 3}},
    {"TokenAsStringIsNoCommand", R"({"type":"arm","token":"7"})", std::nullopt},
    {"TokenWithFractionIsNoCommand", R"({"type":"arm","token":7.5})", std::nullopt},
    {"TokenBeyond64BitsIsNoCommand", R"({"type":"arm","token":9223372036854775808})", std::nullopt},
    {"TypeNotAStringIsNoCommand", R"({"type":1,"token":7})", std::nullopt},
    {"MissingTypeIsNoCommand", R"({"token":7})", std::nullopt},
    {"ArrayIsNoCommand", R"([{"type":"arm","token":7}])", std::nullopt},
    {"BrokenJsonIsNoCommand", R"({"type":"arm",)", std::nullopt},
};

class CommandLine : public testing::TestWithParam<Case> {};

TEST_P(CommandLine, DecodesOrRefusesTheWholeLine) {
  EXPECT_EQ(Command::fromLine(GetParam().line), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(Dropwatch, CommandLine, testing::ValuesIn(kCases), testkit::CaseName());

}  // namespace
}  // namespace dropwatch
