// A text under an opacity shows as the text drawn whole and then faded: a line of one colour is
// faded in its own paint, anything else through a layer, and either way the pixels agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"
#include "ui/text_view.h"

namespace ui {
namespace {

// Painted onto the ground at once or through a layer, a level of a channel may round apart.
constexpr int kRounding = 1;

TEST(TextFade, AFadedTextShowsAsTheTextFadedThroughALayer) {
  TextStyle oneLine;
  oneLine.lineLimit = 1;
  const struct Case {
    const char* what;
    View text;
    double opacity;
  } cases[] = {
      {"a line in the primary colour", text("Source 4", oneLine).font(Font::system(12.5, FontWeight::semibold)), 0.4},
      {"a line in a colour of its own", text("Pay as you go").foregroundColor(Color::rgb(0.2, 0.3, 0.9, 0.7)), 0.35},
      {"almost gone", text("Monthly plan"), 0.05},
      {"two lines", text("Monthly plan and a second line", {}).frame(70, std::nullopt), 0.4},
      {"a run of its own colour",
       text({TextRun{"Red", std::nullopt, Color::rgb(1, 0, 0)}, TextRun{" and plain", std::nullopt, std::nullopt}}),
       0.4},
      {"beyond ASCII", text("Ünïcode dé"), 0.4},
  };
  const Size size{120, 50};
  for (const Case& c : cases) {
    // A compositing group is never drawn in one paint: the layer the fade is measured against.
    const auto onGround = [&](View v) { return zStack({fill(Shape::rectangle(), Color::rgb(0.9, 0.8, 0.3)), v}); };
    const Bitmap faded = renderBitmap(onGround(c.text.opacity(c.opacity)), size, 2);
    const Bitmap layered = renderBitmap(onGround(c.text.compositingGroup().opacity(c.opacity)), size, 2);
    EXPECT_LE(largestChannelGap(faded, layered), kRounding) << c.what;
    // And it is faded: the text drawn whole is far from it.
    EXPECT_GT(largestChannelGap(faded, renderBitmap(onGround(c.text), size, 2)), 40) << c.what;
  }
}

}  // namespace
}  // namespace ui
