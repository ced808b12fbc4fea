// Texts far longer than their lines can show: shaped only as far as anything of them can show,
// drawn exactly as the whole text would be, and drawn at all where their extents would overflow
// Pango's units.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <pango/pangocairo.h>

#include "graphics/gobject_handles.h"
#include "ui/render.h"
#include "ui/text_layout.h"
#include "ui/text_view.h"

namespace ui {
namespace {

// `piece` again and again up to `bytes` (whole pieces).
std::string repeated(const std::string& piece, std::size_t bytes) {
  std::string out;
  while (out.size() + piece.size() <= bytes) out += piece;
  return out;
}

const std::string kWords = "lorem ipsum dolor sit amet, ";
const std::string kAccented = "e\u0301a\u0300";  // letters with combining accents: one character each

// The pixels of `layout` drawn at the origin, `width` by `height`.
std::vector<unsigned char> pixelsOf(PangoLayout* layout, int width, int height) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  graphics::CairoPtr cr(cairo_create(surface.get()));
  cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
  pango_cairo_show_layout(cr.get(), layout);
  cairo_surface_flush(surface.get());
  const auto* data = cairo_image_surface_get_data(surface.get());
  return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) * height};
}

// The whole text set as the kit set `shaped` (same font, width, lines, ellipsis), with no
// hyphens added where words break, as the kit sets texts.
graphics::GObjectPtr<PangoLayout> wholeTextAs(PangoLayout* shaped, const std::string& text) {
  graphics::GObjectPtr<PangoLayout> whole(pango_layout_copy(shaped));
  pango_layout_set_text(whole.get(), text.c_str(), static_cast<int>(text.size()));
  graphics::AttrListPtr attrs(pango_attr_list_new());
  PangoAttribute* noHyphens = pango_attr_insert_hyphens_new(FALSE);
  noHyphens->start_index = 0;
  noHyphens->end_index = static_cast<guint>(text.size());
  pango_attr_list_insert(attrs.get(), noHyphens);
  pango_layout_set_attributes(whole.get(), attrs.get());
  return whole;
}

struct LongCase {
  const char* name;
  std::string text;
  TextStyle style;
  Proposal proposal;
  bool cut;  // whether anything of it can never show
};

TEST(LongText, IsShapedOnlyAsFarAsItCanShowAndDrawsAsTheWholeTextWould) {
  const std::string longLine = repeated(kWords, 60000);
  const TextStyle oneLine{.lineLimit = 1};
  const TextStyle threeLines{.lineLimit = 3};
  const LongCase cases[] = {
      {"one line, ellipsis at the tail", longLine, oneLine, {300, 40}, true},
      {"wrapped onto three lines, the last with an ellipsis", longLine, threeLines, {200, 80}, true},
      {"ellipsis at the head", longLine, {.lineLimit = 1, .truncation = TruncationMode::head}, {300, 40}, true},
      {"ellipsis in the middle", longLine, {.lineLimit = 1, .truncation = TruncationMode::middle}, {300, 40}, true},
      {"two lines, ellipsis in the middle of the second", longLine,
       {.lineLimit = 2, .truncation = TruncationMode::middle}, {250, 60}, true},
      {"accented letters cut between characters", repeated(kAccented, 40000), oneLine, {300, 40}, true},
      {"a long line between short ones", "first\n" + longLine + "\nlast", oneLine, {300, 80}, true},
      {"centred", longLine, {.lineLimit = 1, .alignment = TextAlignment::center}, {300, 40}, true},
      {"no width offered: as wide as any screen", longLine, oneLine, {}, true},
      // Normal lengths are shaped whole.
      {"a sentence that fits", "The quick brown fox", oneLine, {300, 40}, false},
      {"a paragraph that wraps onto every line it needs", repeated(kWords, 3000), {}, {300, kInfinity}, false},
      {"a paragraph cut to three lines, a little longer than they hold", repeated(kWords, 500), threeLines,
       {200, 80}, false},
  };
  for (const auto& c : cases) {
    const TextMetrics m = measureText({TextRun{c.text, std::nullopt, std::nullopt}}, c.style, Font::system(13), c.proposal);
    ASSERT_TRUE(m.layout) << c.name;
    const std::string shaped = pango_layout_get_text(m.layout.get());
    if (!c.cut) {
      EXPECT_EQ(shaped, c.text) << c.name;
      continue;
    }
    EXPECT_LT(shaped.size(), c.text.size() / 4) << c.name;
    const auto whole = wholeTextAs(m.layout.get(), c.text);
    EXPECT_EQ(pango_layout_get_line_count(m.layout.get()), pango_layout_get_line_count(whole.get())) << c.name;
    EXPECT_EQ(pango_layout_is_ellipsized(m.layout.get()), pango_layout_is_ellipsized(whole.get())) << c.name;
    // What a window can show of it: the lines at the offered width, or a screen's width of them.
    const int width = c.proposal.width ? static_cast<int>(*c.proposal.width) + 20 : 4000;
    const int height = static_cast<int>(m.size.height) + 10;
    EXPECT_TRUE(pixelsOf(m.layout.get(), width, height) == pixelsOf(whole.get(), width, height)) << c.name;
  }
}

// Pango measures in 1/1024 of a point in an int: a line of about two million points overflows
// it, and the sum of two of its extents sooner.
TEST(LongText, ATextOfFourHundredThousandCharactersIsDrawnInItsFrame) {
  const std::string title = repeated("W", 400000);
  const View line = text(title, {.lineLimit = 1}).font(Font::system(13)).foregroundColor(Color::black());
  const Bitmap drawn = renderBitmap(line.frame(300, 20, Alignment::leading()), {300, 20}, 2);
  int ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 600; ++x)
      if (drawn.at(x, y).a > 0.5) ++ink;
  EXPECT_GT(ink, 100);
}

}  // namespace
}  // namespace ui
