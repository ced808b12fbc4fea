// Text measurement and layout: natural sizes, baselines, wrapping, truncation, scaling, fonts.

#include <string>

#include <gtest/gtest.h>

#include "ui/font_registry.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/text_layout.h"
#include "ui/text_view.h"
#include "ui/tests/dump_queries.h"
#include "testkit/build_paths.h"

namespace ui {
namespace {

const std::string kSentence = "The quick brown fox jumps over the lazy dog";

double naturalWidth(const std::string& s, const Font& f, const TextStyle& style = {}) {
  return measureText({{s, std::nullopt, std::nullopt}}, style, f, {}).size.width;
}

base::Json dumpText(const View& v, Size canvas = {400, 200}) { return dumpRenderTree(v, canvas); }

TEST(TextBaseline, FirstTextBaselineAlignsTextsOfDifferentSizes) {
  const View row = hStack({text("Big").font(Font::system(30)), text("small").font(Font::system(10)),
                           fillRect(Color::black()).frame(10, 10).accessibilityLabel("box")},
                          VerticalAlignment::firstTextBaseline());
  const base::Json dump = dumpText(row);
  const double big = testing::textNode(dump, "Big")["baseline"].get<double>();
  const double small = testing::textNode(dump, "small")["baseline"].get<double>();
  EXPECT_NEAR(big, small, 0.01);
  // A view without text sits on the baseline with its bottom.
  EXPECT_NEAR(testing::frameOf(testing::labelled(dump, "box")).y + 10, big, 0.01);
  // And differs from centre alignment.
  const base::Json centred =
      dumpText(hStack({text("Big").font(Font::system(30)), text("small").font(Font::system(10))}));
  EXPECT_GT(std::abs(testing::textNode(centred, "Big")["baseline"].get<double>() -
                     testing::textNode(centred, "small")["baseline"].get<double>()),
            1.0);
}

TEST(TextBaseline, PassesThroughPaddingAndFrames) {
  const View row = hStack({text("Pad").font(Font::system(20)).padding(EdgeInsets{12, 0, 0, 0}),
                           text("plain").font(Font::system(12)).frame(60, 40, Alignment::bottom())},
                          VerticalAlignment::firstTextBaseline());
  const base::Json dump = dumpText(row);
  EXPECT_NEAR(testing::textNode(dump, "Pad")["baseline"].get<double>(),
              testing::textNode(dump, "plain")["baseline"].get<double>(), 0.01);
}

struct FitCase {
  std::string name;
  TextStyle style;
  double widthFraction;  // of the natural width
  int lines;
  bool truncated;
  double minScale, maxScale;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class TextFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFitting, WrapsScalesOrTruncatesToTheOfferedWidth) {
  const FitCase& c = GetParam();
  const Font font = Font::system(14);
  const double natural = naturalWidth(kSentence, font, c.style);
  const double width = std::ceil(natural * c.widthFraction);
  const base::Json dump = dumpText(text(kSentence, c.style).font(font).frame(width, std::nullopt, Alignment::leading()),
                                   {natural + 100, 300});
  const base::Json node = testing::textNode(dump, kSentence);
  EXPECT_EQ(node["lines"].get<int>(), c.lines);
  EXPECT_EQ(node["truncated"].get<bool>(), c.truncated);
  EXPECT_GE(node["scale"].get<double>(), c.minScale);
  EXPECT_LE(node["scale"].get<double>(), c.maxScale);
  EXPECT_LE(testing::frameOf(node).width, width + 0.01);
}

TextStyle oneLine(double minimumScale = 1) {
  TextStyle s;
  s.lineLimit = 1;
  s.minimumScaleFactor = minimumScale;
  return s;
}

TextStyle lines(int n) {
  TextStyle s;
  s.lineLimit = n;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFitting,
    ::testing::Values(FitCase{"fits at natural width", oneLine(), 1.0, 1, false, 1, 1},
                      FitCase{"one line truncates at the tail", oneLine(), 0.5, 1, true, 1, 1},
                      FitCase{"minimum scale shrinks before truncating", oneLine(0.5), 0.8, 1, false, 0.75, 0.8},
                      FitCase{"minimum scale reached, then truncates", oneLine(0.5), 0.3, 1, true, 0.5, 0.5},
                      FitCase{"without a limit the text wraps", TextStyle{}, 0.4, 3, false, 1, 1},
                      FitCase{"two-line limit wraps then truncates", lines(2), 0.3, 2, true, 1, 1}));

TEST(TextFonts, WeightsDesignsAndDigitsChangeMetrics) {
  const double regular = naturalWidth("Weight", Font::system(20));
  const double thin = naturalWidth("Weight", Font::system(20, FontWeight::ultraLight));
  const double black = naturalWidth("Weight", Font::system(20, FontWeight::black));
  EXPECT_LT(thin, regular);
  EXPECT_LT(regular, black);

  // Monospaced design: every character as wide as the next.
  const Font mono = Font::system(20, FontWeight::regular, FontDesign::monospaced);
  EXPECT_NEAR(naturalWidth("iiii", mono), naturalWidth("WWWW", mono), 0.01);
  EXPECT_GT(naturalWidth("WWWW", Font::system(20)), naturalWidth("iiii", Font::system(20)) + 5);

  // Monospaced digits: "1111" as wide as "0000" only with tabular figures.
  const Font digits = Font::system(20).withMonospacedDigits();
  EXPECT_NEAR(naturalWidth("1111", digits), naturalWidth("0000", digits), 0.01);
  EXPECT_GT(std::abs(naturalWidth("1111", Font::system(20)) - naturalWidth("0000", Font::system(20))), 0.5);

  // Tracking adds space between letters.
  TextStyle tracked;
  tracked.tracking = 2;
  EXPECT_NEAR(naturalWidth("abcd", Font::system(20), tracked) - naturalWidth("abcd", Font::system(20)), 6, 0.5);

  // Sizes scale the metrics.
  EXPECT_NEAR(naturalWidth("Size", Font::system(28)), 2 * naturalWidth("Size", Font::system(14)), 0.5);
}

TEST(TextFonts, LineSpacingAddsBetweenLines) {
  TextStyle spaced;
  spaced.lineSpacing = 10;
  const auto plain = measureText({{"one\ntwo\nthree", {}, {}}}, {}, Font::system(14), {});
  const auto wide = measureText({{"one\ntwo\nthree", {}, {}}}, spaced, Font::system(14), {});
  EXPECT_EQ(plain.lineCount, 3);
  EXPECT_NEAR(wide.size.height - plain.size.height, 20, 0.5);
}

TEST(TextFonts, RegisteredFileIsFoundByPostScriptName) {
  const std::string dir = testkit::sourceDir() +
                          "/third_party/npm/node_modules/@expo-google-fonts/barlow-condensed/600SemiBold/";
  EXPECT_FALSE(fonts::registerFile(dir + "missing.ttf"));
  std::string error;
  ASSERT_TRUE(fonts::registerFile(dir + "BarlowCondensed_600SemiBold.ttf", &error)) << error;
  const auto face = fonts::findPostScriptName("BarlowCondensed-SemiBold");
  ASSERT_TRUE(face);
  EXPECT_EQ(face->family, "Barlow Condensed");
  EXPECT_EQ(face->weight, 600);
  EXPECT_FALSE(fonts::findPostScriptName("NoSuchFace-Regular"));

  // The condensed face sets digits narrower than the system face.
  const Font barlow = Font::custom("BarlowCondensed-SemiBold", 20);
  EXPECT_LT(naturalWidth("123456", barlow), naturalWidth("123456", Font::system(20)) * 0.85);
  const base::Json dump = dumpText(text("42").font(barlow));
  EXPECT_EQ(testing::textNode(dump, "42")["font"]["family"], "Barlow Condensed");
}

TEST(TextRuns, EachRunKeepsItsColourAndFont) {
  const std::vector<TextRun> runs = {{"Red ", std::nullopt, Color::rgb(1, 0, 0)},
                                     {"Bold", Font::system(13, FontWeight::bold), std::nullopt}};
  const View v = text(runs).foregroundColor(Color::rgb(0, 0, 1)).font(Font::system(13));
  const base::Json dump = dumpText(v);
  const base::Json node = testing::textNode(dump, "Red Bold");
  EXPECT_EQ(node["color"], "#0000FFFF");
  EXPECT_EQ(node["runs"][0]["color"], "#FF0000FF");
  EXPECT_EQ(node["runs"][1]["font"]["weight"], "bold");

  const Bitmap bitmap = renderBitmap(v.frame(200, 40), {200, 40}, 2);
  int red = 0, blue = 0;
  for (int y = 0; y < bitmap.height; ++y)
    for (int x = 0; x < bitmap.width; ++x) {
      const Rgba c = bitmap.at(x, y);
      if (c.a > 0.8 && c.r > 0.8 && c.b < 0.2) ++red;
      if (c.a > 0.8 && c.b > 0.8 && c.r < 0.2) ++blue;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 20);
}

// Texts are drawn from the layout they were measured with; what is drawn must still follow
// where each one was placed and in which colours.
TEST(TextDrawing, FollowsEachPlacementOfOneText) {
  auto inkIn = [](const Bitmap& b, int x0, int y0, int x1, int y1, auto pick) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (pick(b.at(x, y))) ++n;
    return n;
  };
  auto dark = [](const Rgba& c) { return c.a > 0.5; };
  auto red = [](const Rgba& c) { return c.a > 0.5 && c.r > 0.7 && c.b < 0.3; };
  auto blue = [](const Rgba& c) { return c.a > 0.5 && c.b > 0.7 && c.r < 0.3; };

  // One view in a wide column and a narrow one: only the narrow one wraps onto a second line.
  const View words = text("wrapping words here").font(Font::system(14)).foregroundColor(Color::black());
  const View columns = hStack({words.frame(200, 60, Alignment::topLeading()),
                               words.frame(60, 60, Alignment::topLeading())}, VerticalAlignment::top(), 0);
  const Bitmap wrapped = renderBitmap(columns, {260, 60}, 1);
  EXPECT_EQ(inkIn(wrapped, 0, 20, 200, 60, dark), 0);
  EXPECT_GT(inkIn(wrapped, 200, 20, 260, 60, dark), 10);

  // One view in two colours, and a run's own colour under each appearance.
  const View plain = text("Colour").font(Font::system(16));
  const Bitmap tinted = renderBitmap(
      hStack({plain.foregroundColor(Color::rgb(1, 0, 0)), plain.foregroundColor(Color::rgb(0, 0, 1))}, {}, 0)
          .frame(160, 30, Alignment::leading()),
      {160, 30}, 1);
  const int split = static_cast<int>(naturalWidth("Colour", Font::system(16)));
  EXPECT_GT(inkIn(tinted, 0, 0, split, 30, red), 10);
  EXPECT_EQ(inkIn(tinted, 0, 0, split, 30, blue), 0);
  EXPECT_GT(inkIn(tinted, split, 0, 160, 30, blue), 10);

  const View run = text(std::vector<TextRun>{{"Run", std::nullopt,
                                              Color::dynamic(Color::rgb(1, 0, 0), Color::rgb(0, 0, 1))}})
                       .font(Font::system(16));
  const Bitmap both = renderBitmap(
      hStack({run.appearance(Appearance::light), run.appearance(Appearance::dark)}, {}, 0)
          .frame(160, 30, Alignment::leading()),
      {160, 30}, 1);
  const int runSplit = static_cast<int>(naturalWidth("Run", Font::system(16)));
  EXPECT_GT(inkIn(both, 0, 0, runSplit, 30, red), 5);
  EXPECT_GT(inkIn(both, runSplit, 0, 160, 30, blue), 5);
}

TEST(TextFallback, CjkAndEmojiAreDrawn) {
  // Without fallback these would be drawn as empty boxes of one width; with it the CJK text
  // takes real glyphs and the emoji comes out in colour.
  const Bitmap cjk = renderBitmap(text("漢字かな").font(Font::system(20)).foregroundColor(Color::black()), {120, 40}, 1);
  int ink = 0;
  for (auto p : cjk.pixels) ink += (p >> 24) > 128;
  EXPECT_GT(ink, 100);

  const Bitmap emoji = renderBitmap(text("😀").font(Font::system(30)).foregroundColor(Color::black()), {60, 60}, 1);
  int coloured = 0;
  for (int y = 0; y < emoji.height; ++y)
    for (int x = 0; x < emoji.width; ++x) {
      const Rgba c = emoji.at(x, y);
      if (c.a > 0.5 && c.r > 0.7 && c.g > 0.5 && c.b < 0.4) ++coloured;  // the yellow face
    }
  EXPECT_GT(coloured, 50);
}

}  // namespace
}  // namespace ui
