// Figures split into prefix, number and suffix, rendered at any progress, and the rolling view
// on the virtual clock: replays on appearance and on a new token, delays, reduce motion, and
// what assistive technology reads of it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/desktop/native/statusdock/panel/count_up.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"
#include "ui/accessibility.h"
#include "ui/component.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

using statusdock::testing::CaseName;

struct RollCase {
  const char* name;
  const char* text;
  const char* start;   // at progress 0
  const char* middle;  // at progress 0.5
  const char* settled; // at progress 1
};

class CountUpRolls : public ::testing::TestWithParam<RollCase> {};

TEST_P(CountUpRolls, FromZeroToTheFigureKeepingItsDecimalsAndGrouping) {
  const auto parts = CountUpParts::parse(GetParam().text);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->render(0), GetParam().start);
  EXPECT_EQ(parts->render(0.5), GetParam().middle);
  EXPECT_EQ(parts->render(1), GetParam().settled);
  EXPECT_EQ(parts->render(-1), GetParam().start);
  EXPECT_EQ(parts->render(3), GetParam().settled);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CountUpRolls,
    ::testing::Values(RollCase{"money_grouped", "$1,234.50", "$0.00", "$617.25", "$1,234.50"},
                      RollCase{"thousands_suffix", "12.3k", "0.0k", "6.2k", "12.3k"},
                      RollCase{"hyphen_is_prefix", "-5", "-0", "-2", "-5"},  // %.0f rounds half to even
                      RollCase{"odd_grouping_settles_regrouped", "1,2345", "0", "6,172", "12,345"},
                      RollCase{"leading_zeros_dropped", "007", "0", "4", "7"},
                      RollCase{"millions_grouped", "$1,000,000", "$0", "$500,000", "$1,000,000"},
                      RollCase{"point_without_digits_is_suffix", "12.", "0.", "6.", "12."}),
    CaseName());

TEST(CountUpParse, TextsWithoutExactlyOneNumberHaveNoParts) {
  for (const char* text : {"3h 20m", "1.2.3", "—", "none", "", "v2 of 3"}) {
    EXPECT_FALSE(CountUpParts::parse(text)) << text;
  }
  const auto parts = CountUpParts::parse("≈ 1,234.5 tok");
  ASSERT_TRUE(parts);
  EXPECT_EQ(*parts, (CountUpParts{"≈ ", 1234.5, 1, true, " tok"}));
}

// The rolling text shown over the invisible final one.
class CountUpView : public ui::testing::HostTest {
 protected:
  void showFigure(const std::string& text, int token, double delay, bool reduceMotion = false) {
    reduceMotion_ = reduceMotion;
    show(figure(text, token, delay), {200, 40});
  }
  void setFigure(const std::string& text, int token, double delay) { host().setRoot(figure(text, token, delay)); }
  ui::View figure(const std::string& text, int token, double delay) const {
    return countUpText(text, ui::Font::system(18), token, delay)
        .environment("reduceMotion", [r = reduceMotion_](ui::Environment& e) { e.reduceMotion = r; });
  }
  // The shown text: the one drawn at full opacity.
  std::string shown() const {
    for (const auto& n : ui::testing::ofKind(dump(), "text")) {
      if (n.value("opacity", 1.0) > 0) return n["text"];
    }
    return "";
  }
  bool reduceMotion_ = false;
};

TEST_F(CountUpView, AppearingRollsFromZeroOverTheLiquidCurveAfterItsDelay) {
  showFigure("$1,234.50", 1, 0.3);
  settle();
  EXPECT_EQ(shown(), "$0.00");
  advance(0.25);
  EXPECT_EQ(shown(), "$0.00");  // still waiting out its delay
  advance(0.25);
  const std::string rolling = shown();
  EXPECT_NE(rolling, "$0.00");
  EXPECT_NE(rolling, "$1,234.50");
  advance(1.0);
  EXPECT_EQ(shown(), "$1,234.50");
  EXPECT_FALSE(host().isAnimating());
}

TEST_F(CountUpView, ANewTokenReplaysAndANewTextWithTheSameTokenShowsAtOnce) {
  showFigure("42", 1, 0);
  advance(2);
  ASSERT_EQ(shown(), "42");
  setFigure("57", 1, 0);
  settle();
  EXPECT_EQ(shown(), "57");
  setFigure("57", 2, 0);
  settle();
  EXPECT_EQ(shown(), "0");
  advance(2);
  EXPECT_EQ(shown(), "57");
}

TEST_F(CountUpView, ReduceMotionShowsTheFinalFigureAlways) {
  showFigure("$88.10", 1, 0, true);
  settle();
  EXPECT_EQ(shown(), "$88.10");
  setFigure("$88.10", 2, 0);
  settle();
  EXPECT_EQ(shown(), "$88.10");
}

// Assistive technology reads the final figure once, while it rolls and after: the rolling copy
// over it is hidden.
TEST_F(CountUpView, AssistiveTechnologyReadsTheFigureOnce) {
  showFigure("$1,234.50", 1, 0);
  settle();
  for (const double step : {0.3, 2.0}) {
    advance(step);
    const auto elements = ui::accessibilityElements(*presented());
    ASSERT_EQ(elements.size(), 1u) << step;
    EXPECT_EQ(elements[0].label, "$1,234.50") << step;
  }
}

TEST_F(CountUpView, TextsThatDoNotParseAreShownAsTheyAre) {
  showFigure("3h 20m", 1, 0);
  settle();
  EXPECT_EQ(shown(), "3h 20m");
  EXPECT_EQ(ui::testing::ofKind(dump(), "text").size(), 1u);
}

}  // namespace
}  // namespace statusdock::panel
