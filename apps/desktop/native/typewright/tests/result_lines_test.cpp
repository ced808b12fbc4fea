// The final line: sorted compact JSON, and the fixed lines that stand in for a record that
// cannot be written.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "apps/desktop/native/typewright/key_scroll.h"
#include "apps/desktop/native/typewright/result_lines.h"

namespace typewright {
namespace {

TEST(FinalLine, KeysAreSortedAndTheLineIsCompact) {
  EXPECT_EQ(finalLine(successRecord("hold-scroll")),
            "{\"method\":\"hold-scroll\",\"ok\":true,\"outcome\":\"verified_success\",\"status\":\"ok\"}\n");
  EXPECT_EQ(finalLine(Record{{"b", Record{{"z", 1}, {"a", nullptr}}}, {"a", Record::array({1.5, "x/y"})}}),
            "{\"a\":[1.5,\"x/y\"],\"b\":{\"a\":null,\"z\":1}}\n");
}

TEST(FinalLine, TheErrorLineCarriesTheDescription) {
  EXPECT_EQ(finalLine(errorRecord("Unknown key: Return")),
            "{\"error\":\"Unknown key: Return\",\"ok\":false,\"outcome\":\"verified_failure\",\"status\":\"error\"}\n");
}

TEST(FinalLine, ANumberJsonCannotCarryGivesTheEncodeErrorLine) {
  EXPECT_EQ(finalLine(Record{{"ok", true}, {"x", Record{{"y", std::nan("")}}}}),
            "{\"error\":\"Could not encode helper response: Invalid number value (NaN) in JSON write\",\"ok\":false,"
            "\"outcome\":\"verified_failure\",\"status\":\"error\"}\n");
  EXPECT_EQ(finalLine(Record{{"x", std::numeric_limits<double>::infinity()}}),
            "{\"error\":\"Could not encode helper response: Invalid number value (infinite) in JSON write\",\"ok\":false,"
            "\"outcome\":\"verified_failure\",\"status\":\"error\"}\n");
}

TEST(FinalLine, TextThatIsNotUtf8GivesTheFixedConversionLineInItsOwnKeyOrder) {
  EXPECT_EQ(finalLine(Record{{"value", std::string("\xff\xfe")}}),
            "{\"ok\":false,\"status\":\"error\",\"outcome\":\"verified_failure\",\"error\":\"emit utf8 conversion "
            "failed\"}\n");
}

TEST(EventLine, IsWrittenAtOnceOrDroppedWhenItCannotBe) {
  std::string written;
  ResultWriter out([&](std::string_view line) {
    written += line;
    return true;
  });
  out.emitLine(Record{{"frame", Record{{"y", 2}, {"x", 1}}}, {"event", "focused-window-frame"}});
  EXPECT_EQ(written, "{\"event\":\"focused-window-frame\",\"frame\":{\"x\":1,\"y\":2}}\n");
  written.clear();
  out.emitLine(Record{{"x", std::nan("")}});
  EXPECT_EQ(written, "");
}

}  // namespace
}  // namespace typewright
