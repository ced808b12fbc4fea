// A view under an opacity shows as the view drawn whole and then faded, whether the fade goes
// into its one paint (an image, a tile's fill wrapped in frames) or through a layer (views that
// paint over each other), at any scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ui/gallery/sample_images.h"
#include "ui/image.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"

namespace ui::paint_fade_test {
namespace {

// A layer rounds its pixels to whole levels before it is laid down faded, and the ground is
// rounded again under it: a paint faded in one go may differ from it by two levels.
constexpr int kRounding = 2;

ImageOptions stretched(bool isTemplate = false) {
  ImageOptions o;
  o.resizable = true;
  o.isTemplate = isTemplate;
  return o;
}

ImageData bitmap() { return *ImageData::fromBytes(samples::gradientPng(24, 16)); }

// Two overlapping discs: a drawing of more than one paint.
ImageData drawing() {
  return *ImageData::fromSvg(
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
      "<circle cx='8' cy='10' r='7' fill='#c03020'/><circle cx='12' cy='10' r='7' fill='#2040c0' fill-opacity='0.7'/>"
      "</svg>");
}

// A source's tile as the manage list shows it: a rounded fill, and the logo centred on it.
View tile(View logo) {
  return zStack({fill(Shape::roundedRectangle(8), Color::rgb(0.15, 0.13, 0.11, 0.5)), logo.frame(13, 13)}).frame(26, 26);
}

TEST(PaintFade, AFadedViewShowsAsTheViewFadedThroughALayer) {
  const struct Case {
    const char* what;
    View view;
  } cases[] = {
      {"a bitmap", image(bitmap())},
      {"a bitmap stretched", image(bitmap(), stretched()).frame(40, 22)},
      {"a template in its colour", image(drawing(), stretched(true)).foregroundColor(Color::rgb(0.1, 0.5, 0.2, 0.8))},
      {"a drawing", image(drawing())},
      {"a tile without a logo", tile(emptyView())},
      {"a tile with a bitmap over its fill", tile(image(bitmap(), stretched()))},
      {"a tile with a template over its fill", tile(image(drawing(), stretched(true)))},
      {"a fill under another", zStack({fillRect(Color::rgb(0.9, 0.2, 0.1, 0.6)),
                                       fill(Shape::circle(), Color::rgb(0.1, 0.2, 0.9, 0.7)).frame(14, 14)})
                                   .frame(24, 24)},
  };
  const Size size{48, 32};
  const auto onGround = [](View v) { return zStack({fill(Shape::rectangle(), Color::rgb(0.9, 0.8, 0.3)), v}); };
  for (const Case& c : cases) {
    for (const double opacity : {0.4, 0.05, 0.85}) {
      for (const double scale : {1.0, 2.0, 3.0}) {
        // A compositing group is never drawn in one paint: the layer the fade is measured against.
        const Bitmap faded = renderBitmap(onGround(c.view.opacity(opacity)), size, scale);
        const Bitmap layered = renderBitmap(onGround(c.view.compositingGroup().opacity(opacity)), size, scale);
        EXPECT_LE(largestChannelGap(faded, layered), kRounding) << c.what << " at " << opacity << ", scale " << scale;
        // And it is faded: the view drawn whole is far from it.
        EXPECT_GT(largestChannelGap(faded, renderBitmap(onGround(c.view), size, scale)), 5)
            << c.what << " at " << opacity << ", scale " << scale;
      }
    }
  }
}

}  // namespace
}  // namespace ui::paint_fade_test
