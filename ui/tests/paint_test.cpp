// Paint and effects checked on pixels: what ends up where, in which colour.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

#include <gtest/gtest.h>

#include "ui/canvas.h"
#include "ui/gallery/gallery.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/tests/dump_queries.h"
#include "ui/text_view.h"
#include "testkit/build_paths.h"

namespace ui {
namespace {

void expectColor(const Rgba& got, const Rgba& want, const std::string& where, double tolerance = 0.02) {
  EXPECT_NEAR(got.r, want.r, tolerance) << where;
  EXPECT_NEAR(got.g, want.g, tolerance) << where;
  EXPECT_NEAR(got.b, want.b, tolerance) << where;
  EXPECT_NEAR(got.a, want.a, tolerance) << where;
}

TEST(Colors, LightAndDarkValuesAreChosenByTheAppearance) {
  const Color c = Color::dynamic(Color::rgb(1, 0, 0), Color::rgb(0, 0, 1));
  const View v = fillRect(c).frame(10, 10);
  expectColor(renderBitmap(v, {10, 10}, 1, Appearance::light).at(5, 5), {1, 0, 0, 1}, "light");
  expectColor(renderBitmap(v, {10, 10}, 1, Appearance::dark).at(5, 5), {0, 0, 1, 1}, "dark");
  // A subtree can switch appearance for itself.
  expectColor(renderBitmap(v.appearance(Appearance::dark), {10, 10}, 1).at(5, 5), {0, 0, 1, 1}, "override");
  EXPECT_EQ(testing::ofKind(dumpRenderTree(v, {10, 10}, Appearance::dark), "shape")[0]["fill"], "#0000FFFF");
}

TEST(Effects, PixelsShowEachEffect) {
  const Color red = Color::rgb(1, 0, 0), blue = Color::rgb(0, 0, 1);
  struct Case {
    std::string name;
    View view;
    Point at;
    Rgba expected;
  };
  const std::vector<Case> cases = {
      {"opacity halves coverage", fillRect(red).opacity(0.5), {10, 10}, {1, 0, 0, 0.5}},
      {"group opacity does not double overlaps",
       zStack({fillRect(red), fillRect(blue)}).compositingGroup().opacity(0.5), {10, 10}, {0, 0, 1, 0.5}},
      {"opacity over several views fades them as one", zStack({fillRect(red), fillRect(blue)}).opacity(0.5), {10, 10},
       {0, 0, 1, 0.5}},
      {"opacity fades a border",
       strokeBorder(Shape::circle(), red, StrokeStyle{4, LineCap::butt, LineJoin::miter, 10, {}, 0}).opacity(0.5),
       {1, 10}, {1, 0, 0, 0.5}},
      {"a circle's border stays inside it",
       strokeBorder(Shape::circle(), red, StrokeStyle{4, LineCap::butt, LineJoin::miter, 10, {}, 0}), {10, 0.5},
       {1, 0, 0, 1}},
      {"a circle's border leaves its middle",
       strokeBorder(Shape::circle(), red, StrokeStyle{4, LineCap::butt, LineJoin::miter, 10, {}, 0}), {10, 10},
       {0, 0, 0, 0}},
      {"linear gradient runs top to bottom",
       fillRect(LinearGradient{evenStops({red, blue}), UnitPoint::top(), UnitPoint::bottom()}), {10, 0.5},
       {0.975, 0, 0.025, 1}},
      {"mask keeps only the masked area", fillRect(red).mask(fill(Shape::circle(), Color::black()).frame(4, 4)),
       {1, 1}, {0, 0, 0, 0}},
      {"mask lets the centre through", fillRect(red).mask(fill(Shape::circle(), Color::black()).frame(4, 4)),
       {10, 10}, {1, 0, 0, 1}},
      {"clear blend punches a hole",
       zStack({fillRect(red), fillRect(blue).frame(6, 6).blendMode(BlendMode::clear)}).compositingGroup(), {10, 10},
       {0, 0, 0, 0}},
      {"clear blend leaves the rest", zStack({fillRect(red), fillRect(blue).frame(6, 6).blendMode(BlendMode::clear)}),
       {1, 1}, {1, 0, 0, 1}},
      {"clip shape cuts the corners", fillRect(red).clipShape(Shape::circle()), {0.5, 0.5}, {0, 0, 0, 0}},
      {"inner stroke stays inside the edge",
       strokeBorder(Shape::rectangle(), red, StrokeStyle{4, LineCap::butt, LineJoin::miter, 10, {}, 0}), {1, 10},
       {1, 0, 0, 1}},
      {"rotation turns around the anchor", fillRect(red).frame(20, 4).rotationEffect(90), {10, 2}, {1, 0, 0, 1}},
      {"rotation leaves the old place", fillRect(red).frame(20, 4).rotationEffect(90), {1, 10}, {0, 0, 0, 0}},
      {"scale around the top leading anchor", fillRect(red).scaleEffect(0.5, UnitPoint::topLeading()), {15, 15},
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Bitmap b = renderBitmap(c.view.frame(20, 20), {20, 20}, 2);
    expectColor(b.at(static_cast<int>(c.at.x * 2), static_cast<int>(c.at.y * 2)), c.expected, c.name, 0.03);
  }
}

TEST(Effects, ShadowsAndBlurSpreadBeyondTheShape) {
  const View square = fillRect(Color::rgb(0, 0, 0)).frame(20, 20);
  const Bitmap plain = renderBitmap(square, {60, 60}, 1);
  const Bitmap shadowed = renderBitmap(square.shadow(Color::rgb(0, 0, 0, 0.8), 8, 0, 6), {60, 60}, 1);
  const Bitmap blurred = renderBitmap(square.blur(6), {60, 60}, 1);
  // Just below the square: nothing, a shadow, a blur fringe.
  EXPECT_EQ(plain.at(30, 43).a, 0);
  EXPECT_GT(shadowed.at(30, 43).a, 0.2);
  EXPECT_GT(blurred.at(30, 43).a, 0.05);
  // The shadow falls downward: more below than above.
  EXPECT_GT(shadowed.at(30, 43).a, shadowed.at(30, 17).a + 0.1);
  // The blurred centre stays dark but the edge softens.
  EXPECT_GT(blurred.at(30, 30).a, 0.8);
  EXPECT_LT(blurred.at(30, 20).a, 0.8);

  // An inner shadow darkens the top edge inside the shape, not the middle.
  const View well = fill(Shape::rectangle(), Color::rgb(1, 1, 1),
                         FillStyle{FillRule::nonZero, InnerShadow{Color::rgb(0, 0, 0), 4, 0, 3}})
                        .frame(40, 40);
  const Bitmap inner = renderBitmap(well, {40, 40}, 1);
  EXPECT_LT(inner.at(20, 1).r, 0.6);
  EXPECT_GT(inner.at(20, 30).r, 0.95);
  EXPECT_EQ(inner.at(20, 39).a, 1);
}

TEST(Canvas, FillsStrokesAndClears) {
  const View v = canvas([](CanvasContext& c) {
    Path all;
    all.addRect({0, 0, c.size().width, c.size().height});
    c.fill(all, Color::rgb(0, 1, 0));
    c.setBlendMode(BlendMode::clear);
    Path hole;
    hole.addEllipse({5, 5, 10, 10});
    c.fill(hole, Color::black());
    c.setBlendMode(BlendMode::normal);
    Path line;
    line.moveTo({0, 18});
    line.lineTo({20, 18});
    c.stroke(line, Color::rgb(0, 0, 1), StrokeStyle{2, LineCap::butt, LineJoin::miter, 10, {}, 0});
  });
  const Bitmap b = renderBitmap(v.frame(20, 20), {20, 20}, 1);
  expectColor(b.at(1, 1), {0, 1, 0, 1}, "fill");
  expectColor(b.at(10, 10), {0, 0, 0, 0}, "cleared");
  expectColor(b.at(10, 18), {0, 0, 1, 1}, "stroke");
}

// A copy of the context carries its own transform and opacity: what it draws is moved, turned
// and faded, and the original draws afterwards as if the copy had never been changed.
TEST(Canvas, CopiesTransformAndFadeOnTheirOwn) {
  const View v = canvas([](CanvasContext& c) {
    Path square;
    square.addRect({0, 0, 4, 4});
    CanvasContext moved = c;
    moved.translateBy(20, 10);
    moved.rotate(std::numbers::pi / 4);
    moved.scaleBy(2, 2);
    moved.multiplyOpacity(0.5);
    moved.fill(square, Color::rgb(1, 0, 0));
    c.fill(square, Color::rgb(0, 0, 1));
    Path bar;
    bar.moveTo({0, 30});
    bar.lineTo({10, 30});
    moved.stroke(bar, Color::rgb(0, 1, 0));
  });
  const Bitmap b = renderBitmap(v.frame(40, 40), {40, 40}, 1);
  expectColor(b.at(2, 2), {0, 0, 1, 1}, "original, untouched by the copy");
  // The square turned by 45° about (20, 10) and doubled: its diagonal points straight down.
  expectColor(b.at(20, 15), {1, 0, 0, 0.5}, "copy, faded");
  EXPECT_EQ(b.at(24, 11).a, 0) << "the square is turned, not upright";
  // The stroke's width scales with the copy too (2 points), along the turned line.
  EXPECT_EQ(b.at(2, 30).a, 0) << "the copy's line is not where the original would draw it";
}

TEST(Symbols, SizedByFontAndTintedByForeground) {
  for (const auto& name : knownSymbols()) {
    const View v = symbol(name).font(Font::system(20, FontWeight::bold)).foregroundColor(Color::rgb(1, 0, 0));
    const base::Json dump = dumpRenderTree(v, {60, 60});
    const auto node = testing::ofKind(dump, "symbol").at(0);
    EXPECT_EQ(testing::frameOf(node).height, 20) << name;
    const Bitmap b = renderBitmap(v, {60, 60}, 2);
    int red = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) red += b.at(x, y).a > 0.5 && b.at(x, y).r > 0.9;
    EXPECT_GT(red, 40) << name;
  }
  const base::Json unknown = dumpRenderTree(symbol("no.such.symbol"), {20, 20});
  EXPECT_FALSE(testing::ofKind(unknown, "symbol")[0]["known"].get<bool>());
  // Heavier weights draw heavier strokes.
  auto ink = [](FontWeight w) {
    const Bitmap b = renderBitmap(symbol("xmark").font(Font::system(20, w)), {20, 20}, 2);
    double sum = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) sum += b.at(x, y).a;
    return sum;
  };
  EXPECT_LT(ink(FontWeight::ultraLight), ink(FontWeight::regular));
  EXPECT_LT(ink(FontWeight::regular), ink(FontWeight::black));
}

// A symbol too large to keep its coverage for is drawn as it is: its ink covers the same share
// of its frame at every scale.
TEST(Symbols, ALargeSymbolDrawsAtEveryScale) {
  const View check = symbol("checkmark").font(Font::system(900, FontWeight::regular));
  const auto inkShare = [&](double scale) {
    const Bitmap b = renderBitmap(check, {900, 900}, scale);
    std::size_t inked = 0;
    for (std::uint32_t p : b.pixels) inked += (p >> 24) > 128;
    return static_cast<double>(inked) / static_cast<double>(b.pixels.size());
  };
  const double atOne = inkShare(1);
  ASSERT_GT(atOne, 0.01);
  for (double scale : {4.0, 5.0}) EXPECT_NEAR(inkShare(scale), atOne, atOne * 0.1) << "at scale " << scale;
}

TEST(Gallery, WritesAPngAndShowsEveryPrimitive) {
  const auto path = std::filesystem::path(testkit::buildBinDir()) / "ui_gallery_test.png";
  std::string error;
  ASSERT_TRUE(renderPng(gallery::galleryScene(), gallery::kGallerySize, 2, path.string(), Appearance::light, &error))
      << error;
  EXPECT_GT(std::filesystem::file_size(path), 100000u);
  ASSERT_TRUE(renderPng(gallery::galleryScene(), gallery::kGallerySize, 1,
                        (std::filesystem::path(testkit::buildBinDir()) / "ui_gallery_test_dark.png").string(),
                        Appearance::dark, &error))
      << error;

  const base::Json dump = dumpRenderTree(gallery::galleryScene(), gallery::kGallerySize);
  for (const char* kind : {"hStack", "vStack", "zStack", "spacer", "frame", "padding", "offset", "position", "overlay",
                           "background", "fitsOrFallback", "grid", "scroll", "geometryReader", "clip", "shape", "canvas",
                           "opacity", "compositingGroup", "mask", "blendMode", "shadow", "blur", "rotation", "scale",
                           "text", "image", "symbol"})
    EXPECT_FALSE(testing::ofKind(dump, kind).empty()) << kind;
  // No tile overflows the page.
  for (const auto& tile : testing::findAll(dump, [](const base::Json& n) { return n["kind"] == "accessibility"; })) {
    const Rect f = testing::frameOf(tile);
    EXPECT_GE(f.x, 0) << tile["label"];
    EXPECT_LE(f.maxX(), gallery::kGallerySize.width) << tile["label"];
    EXPECT_LE(f.maxY(), gallery::kGallerySize.height) << tile["label"];
  }
  // The truncation tile really truncates; the scaled line really scales.
  const auto texts = testing::findAll(dump, [](const base::Json& n) {
    return n.value("text", "") == "A long title that will not fit in one line";
  });
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0]["truncated"].get<bool>());
  EXPECT_LT(texts[1]["scale"].get<double>(), 1.0);
}

TEST(Panel, HasAboutTwoHundredViews) {
  const int views = gallery::countViews(gallery::panelScene(), gallery::kPanelSize);
  EXPECT_GE(views, 180);
  EXPECT_LE(views, 400);
}

}  // namespace
}  // namespace ui
