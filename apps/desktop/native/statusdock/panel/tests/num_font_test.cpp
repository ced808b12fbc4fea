// The number faces from the asset directory, the fallback when one is missing, and the rule
// that picks the number face for a text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/desktop/native/statusdock/panel/num_font.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"
#include "testkit/temp_dir.h"
#include "ui/render.h"
#include "ui/tests/dump_queries.h"
#include "testkit/build_paths.h"

namespace statusdock::panel {
namespace {

using statusdock::testing::CaseName;

struct PureCase {
  const char* name;
  const char* text;
  bool pure;
};

class PureNumber : public ::testing::TestWithParam<PureCase> {};

TEST_P(PureNumber, AcceptsOnlyFiguresWithTheirSignsAndMagnitudes) {
  EXPECT_EQ(NumFont::isPureNumber(GetParam().text), GetParam().pure) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PureNumber,
    ::testing::Values(PureCase{"dollars_grouped", "$1,234", true}, PureCase{"thousands", "12.3k", true},
                      PureCase{"percent", "45%", true}, PureCase{"clock", "5:30", true},
                      PureCase{"plus", "+12", true}, PureCase{"billions", "1B", true},
                      PureCase{"yen_euro_minus_sign", "¥3−€4", true},
                      PureCase{"lower_b", "1b", false}, PureCase{"double_magnitude", "1kk", false},
                      PureCase{"magnitude_first", "k12", false}, PureCase{"empty", "", false},
                      PureCase{"with_space", "3 days", false}, PureCase{"em_dash", "—", false},
                      PureCase{"signs_without_digit", "$.,", false},
                      PureCase{"arabic_indic_digits", "١٢٣", false},
                      PureCase{"digit_with_combining_mark", "1\u0301", false}),
    CaseName());

std::string assetDir() { return testkit::buildBinDir(); }

TEST(NumFontFaces, AllThreeFilesRegisteredGiveTheFacePerWeightAtTheExactSize) {
  const NumFont fonts = NumFont::registerFaces(assetDir());
  ASSERT_TRUE(fonts.available());
  struct Case {
    ui::FontWeight weight;
    const char* face;
  };
  for (const Case& c : {Case{ui::FontWeight::semibold, "BarlowCondensed-SemiBold"},
                        Case{ui::FontWeight::bold, "BarlowCondensed-SemiBold"},
                        Case{ui::FontWeight::black, "BarlowCondensed-SemiBold"},
                        Case{ui::FontWeight::regular, "BarlowCondensed-Medium"},
                        Case{ui::FontWeight::medium, "BarlowCondensed-Medium"},
                        Case{ui::FontWeight::light, "BarlowCondensed-Light"},
                        Case{ui::FontWeight::thin, "BarlowCondensed-Light"},
                        Case{ui::FontWeight::ultraLight, "BarlowCondensed-Light"}}) {
    const ui::Font f = fonts.font(18, c.weight);
    EXPECT_EQ(f.postScriptName, c.face) << ui::weightName(c.weight);
    EXPECT_EQ(f.size, 18);
  }
  // What is drawn is the registered family, not the system face.
  const base::Json dump = ui::dumpRenderTree(fonts.adaptive("$12.5k", 18), {100, 40});
  EXPECT_EQ(ui::testing::textNode(dump, "$12.5k")["font"]["family"], "Barlow Condensed");
}

TEST(NumFontFaces, OneMissingFileFallsBackToTheSystemFontAtFourFifthsRounded) {
  // Registration is for the whole process, so the incomplete set is registered in a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testkit::TempDir dir("numfont");
  for (const char* face : {"BarlowCondensed-Light", "BarlowCondensed-SemiBold"}) {
    std::filesystem::copy_file(assetDir() + "/" + face + ".ttf", dir.file(std::string(face) + ".ttf"));
  }
  EXPECT_EXIT(std::exit(NumFont::registerFaces(dir.path()).available() ? 1 : 0), ::testing::ExitedWithCode(0), "");

  const NumFont fallback = NumFont::unavailable();
  for (const auto& [size, expected] : {std::pair{18.0, 14.0}, {16.0, 13.0}, {12.0, 10.0}, {11.0, 9.0}}) {
    const ui::Font f = fallback.font(size, ui::FontWeight::medium);
    EXPECT_TRUE(f.postScriptName.empty()) << size;
    EXPECT_EQ(f.size, expected) << size;
    EXPECT_EQ(f.weight, ui::FontWeight::medium);
  }
  const base::Json dump = ui::dumpRenderTree(fallback.adaptive("42%", 18), {100, 40});
  EXPECT_EQ(ui::testing::textNode(dump, "42%")["font"]["family"], "Inter");
}

TEST(NumFontFaces, AnEmptyDirectoryLooksInTheWorkingDirectory) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(assetDir());
  const NumFont fonts = NumFont::registerFaces("");
  std::filesystem::current_path(previous);
  EXPECT_TRUE(fonts.available());
}

TEST(NumFontAdaptive, FiguresTakeTheNumberFaceAndOtherTextsTheSystemFontWithMonospacedDigits) {
  const NumFont fonts = NumFont::registerFaces(assetDir());
  const base::Json figure = ui::dumpRenderTree(fonts.adaptive("12.3k", 16), {100, 40});
  EXPECT_EQ(ui::testing::textNode(figure, "12.3k")["font"]["postScriptName"], "BarlowCondensed-SemiBold");
  const base::Json words = ui::dumpRenderTree(fonts.adaptive("12 items", 16, ui::FontWeight::semibold, 11), {100, 40});
  const base::Json font = ui::testing::textNode(words, "12 items")["font"];
  EXPECT_FALSE(font.contains("postScriptName"));
  EXPECT_EQ(font["size"], 11);
  EXPECT_EQ(font["weight"], "medium");
  EXPECT_EQ(font["monospacedDigits"], true);
}

}  // namespace
}  // namespace statusdock::panel
