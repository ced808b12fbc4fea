// The card with texts far longer than it can show: each keeps to one line with an ellipsis in
// its place, and the card is drawn.

#include <gtest/gtest.h>

#include <string>

#include "apps/desktop/native/consentcoach/guide_views.h"
#include "ui/render.h"
#include "ui/tests/dump_queries.h"

namespace consentcoach {
namespace {

std::string overlong(std::size_t length) {
  std::string text;
  while (text.size() < length) text += "Velonix Helper ";
  return text;
}

TEST(GuideLongTexts, AnOverlongApplicationNameOrTitleKeepsToItsLineAndTheCardIsDrawn) {
  struct Case {
    const char* name;
    std::string CardScene::*field;
    std::size_t length;
  };
  const Case cases[] = {{"application name", &CardScene::appName, 400000},
                        {"application name of a megabyte", &CardScene::appName, 1 << 20},
                        {"title", &CardScene::title, 400000}};
  for (const auto& c : cases) {
    CardScene scene;
    scene.eyebrow = "Open computer automation";
    scene.title = "Drag Velonix into Accessibility";
    scene.*c.field = overlong(c.length);
    const ui::View card = cardHostView(scene, nullptr, [](const ui::PointerEvent&) {});
    const base::Json tree = ui::dumpRenderTree(card, {500, 226});
    const base::Json node = ui::testing::textNode(tree, scene.*c.field);
    ASSERT_TRUE(node.contains("frame")) << c.name;
    EXPECT_EQ(node["truncated"], true) << c.name;
    EXPECT_EQ(node["lines"], 1) << c.name;
    EXPECT_LE(ui::testing::frameOf(node).width, 500) << c.name;
    // Drawn: its glyphs are where it stands, as against the card without it.
    CardScene without = scene;
    without.*c.field = "";
    const ui::Bitmap drawn = ui::renderBitmap(card, {500, 226}, 2);
    const ui::Bitmap empty = ui::renderBitmap(cardHostView(without, nullptr, [](const ui::PointerEvent&) {}), {500, 226}, 2);
    const ui::Rect at = ui::testing::frameOf(node);
    int ink = 0;
    for (int y = static_cast<int>(at.y * 2); y < static_cast<int>((at.y + at.height) * 2); ++y)
      for (int x = static_cast<int>(at.x * 2); x < static_cast<int>((at.x + at.width) * 2); ++x)
        if (drawn.pixels[y * drawn.width + x] != empty.pixels[y * empty.width + x]) ++ink;
    EXPECT_GT(ink, 50) << c.name;
  }
}

}  // namespace
}  // namespace consentcoach
