// Texts whose runs carry colours: one colour through the whole text is painted over the shaped
// text kept from layout; runs of several colours keep each its own.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace ui {
namespace {

const Color kRed = Color::rgb(0.95, 0.1, 0.1).opacity(0.9);
const Color kBlue = Color::rgb(0.1, 0.2, 0.95);

View onGround(View text) {
  return zStack({fillRect(Color::rgb(0.05, 0.05, 0.05)), text.font(Font::system(18)).frame(220, 40)}).frame(240, 50);
}

// Counts the pixels where red or blue ink shows over the dark ground.
struct Inks {
  int red = 0, blue = 0;
};

Inks inksOf(const Bitmap& b) {
  Inks out;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const Rgba p = b.at(x, y);
      if (p.r > 0.5 && p.b < 0.3) ++out.red;
      if (p.b > 0.5 && p.r < 0.3) ++out.blue;
    }
  return out;
}

TEST(ColouredText, OneColourThroughTheRunsPaintsAsTheForeground) {
  struct Case {
    std::string name;
    std::vector<TextRun> runs;
  };
  const std::vector<Case> cases = {
      {"one run", {{"Session 1: Refactor the parser", std::nullopt, kRed}}},
      {"runs of one colour, one in another font",
       {{"Session 1: ", std::nullopt, kRed}, {"Refactor", Font::system(18, FontWeight::bold), kRed}, {" the parser", std::nullopt, kRed}}},
  };
  for (const Case& c : cases) {
    std::vector<TextRun> plain = c.runs;
    for (TextRun& r : plain) r.color.reset();
    const Bitmap runs = renderBitmap(onGround(text(c.runs)), {240, 50}, 2);
    const Bitmap foreground = renderBitmap(onGround(text(plain).foregroundColor(kRed)), {240, 50}, 2);
    ASSERT_EQ(runs.pixels.size(), foreground.pixels.size());
    // Colours set on runs reach Cairo in sixteen bits a channel: a level apart at most.
    int differing = 0;
    for (std::size_t i = 0; i < runs.pixels.size(); ++i)
      for (int shift = 0; shift < 32; shift += 8)
        differing += std::abs(static_cast<int>((runs.pixels[i] >> shift) & 0xff) -
                              static_cast<int>((foreground.pixels[i] >> shift) & 0xff)) > 1;
    EXPECT_EQ(differing, 0) << c.name;
    EXPECT_GT(inksOf(runs).red, 100) << c.name;
  }
}

TEST(ColouredText, RunsOfSeveralColoursKeepTheirOwn) {
  const std::vector<TextRun> runs{{"Redder words ", std::nullopt, kRed}, {"bluer words", std::nullopt, kBlue}};
  const Inks inks = inksOf(renderBitmap(onGround(text(runs).foregroundColor(Color::rgb(1, 1, 1))), {240, 50}, 2));
  EXPECT_GT(inks.red, 100);
  EXPECT_GT(inks.blue, 100);
  // A run without a colour of its own takes the foreground, beside one with.
  const std::vector<TextRun> mixed{{"Redder words ", std::nullopt, kRed}, {"bluer words", std::nullopt, std::nullopt}};
  const Inks both = inksOf(renderBitmap(onGround(text(mixed).foregroundColor(kBlue)), {240, 50}, 2));
  EXPECT_GT(both.red, 100);
  EXPECT_GT(both.blue, 100);
}

}  // namespace
}  // namespace ui
