// The command line: every option, every error text, and when standard input becomes the text.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/desktop/native/typewright/options.h"
#include "testkit/case_name.h"

namespace typewright {
namespace {

using testkit::PrintTo;

struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  std::string description;
};

class ParseErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, TheFirstFailureEndsParsingWithItsText) {
  bool readInput = false;
  const auto result = parseOptions(GetParam().args, [&] {
    readInput = true;
    return std::string("typed");
  });
  const HelperError* error = errorOf(result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->description(), GetParam().description);
  EXPECT_FALSE(readInput);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseErrors,
    ::testing::Values(
        ErrorCase{"CommandWithoutValue", {"--command"}, "Missing value for --command"},
        ErrorCase{"TextWithoutValue", {"--text"}, "Missing value for --text"},
        ErrorCase{"BundleIdWithoutValue", {"--target-bundle-id"}, "Missing value for --target-bundle-id"},
        ErrorCase{"NameWithoutValue", {"--target-name"}, "Missing value for --target-name"},
        ErrorCase{"KeyWithoutValue", {"--key"}, "Missing value for --key"},
        ErrorCase{"PidWithoutValueIsInvalidNotMissing", {"--target-pid"}, "Invalid --target-pid value"},
        ErrorCase{"PidWithLetters", {"--target-pid", "12x"}, "Invalid --target-pid value"},
        ErrorCase{"PidBeyond32Bits", {"--target-pid", "99999999999"}, "Invalid --target-pid value"},
        ErrorCase{"PidWithSpace", {"--target-pid", " 12"}, "Invalid --target-pid value"},
        ErrorCase{"DeltaWithoutValue", {"--scroll-delta-y"}, "Invalid --scroll-delta-y value"},
        ErrorCase{"DeltaWithFraction", {"--scroll-delta-y", "1.5"}, "Invalid --scroll-delta-y value"},
        ErrorCase{"DeltaBeyond64Bits", {"--scroll-delta-y", "9223372036854775808"}, "Invalid --scroll-delta-y value"},
        ErrorCase{"FlagTakesNoValue", {"--with-focused-frame", "true"}, "Unknown argument: true"},
        ErrorCase{"EqualsFormIsUnknown", {"--command=post-key"}, "Unknown argument: --command=post-key"},
        ErrorCase{"AbbreviationIsUnknown", {"--comm", "post-key"}, "Unknown argument: --comm"},
        ErrorCase{"FirstFailureWins", {"--bogus", "--command"}, "Unknown argument: --bogus"},
        ErrorCase{"PasteWithFailureLaterDoesNotRead", {"--command", "paste-verified", "--key"},
                  "Missing value for --key"}),
    testkit::CaseName());

TEST(ParseOptions, NoArgumentsCapturesTheTargetWithoutFrame) {
  const auto result = parseOptions({}, [] { return std::string(); });
  ASSERT_EQ(errorOf(result), nullptr);
  EXPECT_EQ(std::get<Options>(result), Options{});
  EXPECT_EQ(std::get<Options>(result).command, "capture-target");
}

TEST(ParseOptions, EveryOptionSetsItsFieldAndALaterRepeatWins) {
  const std::vector<std::string> args{"--command", "post-scroll", "--text", "--key", "--key", "up",
                                      "--target-pid", "+42", "--target-pid", "-7", "--target-bundle-id",
                                      "com.apple.Notes", "--target-name", "Notes", "--with-focused-frame",
                                      "--scroll-delta-y", "-9223372036854775808"};
  const auto result = parseOptions(args, [] { return std::string("unused"); });
  ASSERT_EQ(errorOf(result), nullptr);
  const Options& o = std::get<Options>(result);
  EXPECT_EQ(o.command, "post-scroll");
  EXPECT_EQ(o.text, "--key");  // a value is taken even when it looks like an option
  EXPECT_EQ(o.key, "up");
  EXPECT_EQ(o.targetPid, -7);
  EXPECT_EQ(o.targetBundleId, "com.apple.Notes");
  EXPECT_EQ(o.targetName, "Notes");
  EXPECT_TRUE(o.withFocusedFrame);
  EXPECT_EQ(o.scrollDeltaY, INT64_MIN);
}

struct InputCase {
  const char* name;
  std::vector<std::string> args;
  bool reads;
  std::string text;
};

class PasteText : public ::testing::TestWithParam<InputCase> {};

TEST_P(PasteText, OnlyAPasteWithoutTextReadsStandardInput) {
  bool readInput = false;
  const auto result = parseOptions(GetParam().args, [&] {
    readInput = true;
    return std::string("from stdin");
  });
  ASSERT_EQ(errorOf(result), nullptr);
  EXPECT_EQ(readInput, GetParam().reads);
  EXPECT_EQ(std::get<Options>(result).text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasteText,
    ::testing::Values(InputCase{"PasteWithoutText", {"--command", "paste-verified"}, true, "from stdin"},
                      InputCase{"PasteWithEmptyText", {"--command", "paste-verified", "--text", ""}, true, "from stdin"},
                      InputCase{"PasteWithText", {"--command", "paste-verified", "--text", "hi"}, false, "hi"},
                      InputCase{"CommandComparedCaseSensitively", {"--command", "Paste-Verified"}, false, ""},
                      InputCase{"OtherCommand", {"--command", "post-key"}, false, ""}),
    testkit::CaseName());

// Standard input as a file of `size` bytes of `fill`, read with a bound of 1000 bytes.
std::optional<std::string> readInputOf(std::size_t size, char fill = 'a') {
  std::FILE* file = std::tmpfile();
  const std::string bytes(size, fill);
  EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  std::fflush(file);
  std::rewind(file);
  auto text = readStandardInputText(::fileno(file), 1000);
  std::fclose(file);
  return text;
}

TEST(StandardInputText, IsTakenUpToItsBoundAndRefusedBeyondIt) {
  struct Case {
    std::size_t size;
    bool taken;
  };
  for (const Case c : {Case{0, true}, Case{999, true}, Case{1000, true}, Case{1001, false}, Case{200000, false}}) {
    SCOPED_TRACE(c.size);
    const auto text = readInputOf(c.size);
    ASSERT_EQ(text.has_value(), c.taken);
    if (!text) continue;
    EXPECT_EQ(*text, std::string(c.size, 'a'));
    // Read in place: the storage never grows beyond twice the text (and one read's room).
    EXPECT_LE(text->capacity(), std::max<std::size_t>(2 * text->size(), 65536 + 1)) << text->capacity();
  }
  // Bytes that are not UTF-8 give an empty text, within the bound.
  EXPECT_EQ(readInputOf(10, '\xff'), std::string());
}

TEST(StandardInputText, TooMuchMarksThePasteAndLeavesTheTextEmpty) {
  const auto result = parseOptions(std::vector<std::string>{"--command", "paste-verified"},
                                   [] { return std::optional<std::string>(); });
  ASSERT_EQ(errorOf(result), nullptr);
  EXPECT_TRUE(std::get<Options>(result).textTooLong);
  EXPECT_EQ(std::get<Options>(result).text, "");
}

}  // namespace
}  // namespace typewright
