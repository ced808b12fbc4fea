// A view host draws a curved clip that stays as it was from a layer it keeps: the frames it draws
// must be the pixels of the tree drawn afresh (to a level of rounding), frame after frame, as what
// is clipped changes colour, moves by whole and by part pixels, or moves by itself on its layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/gobject_handles.h"
#include "ui/layer_animation.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui::kept_layer_test {
namespace {

using testing::HostTest;

constexpr Size kSize{60, 40};
constexpr double kScale = 2;
// A layer is painted onto what lies beneath in a step of its own, where the tree drawn afresh
// paints each shape onto it: an antialiased edge may round one level of a channel apart.
constexpr int kRounding = 1;

class KeptLayers : public HostTest {
 protected:
  std::optional<State<double>> x;
  std::optional<State<bool>> red;

  // A disc with a letter on it, clipped to a circle, on a grey ground.
  void showDisc(std::optional<LayerAnimation> motion = std::nullopt) {
    show(component("Disc",
                   [this, motion](Component& c) {
                     x = c.state("x", 4.0);
                     red = c.state("red", false);
                     View face = zStack({fill(Shape::circle(), **red ? Color::rgb(1, 0, 0) : Color::rgb(0, 0.4, 0.4)),
                                         text("A").foregroundColor(Color::white(1))})
                                     .frame(18, 18);
                     return zStack({fill(Shape::rectangle(), Color::white(0.5)),
                                    withLayerAnimation(face, motion)
                                        .clipShape(Shape::circle())
                                        .offset(**x, 6)
                                        .frame(kSize.width, kSize.height, Alignment::topLeading())});
                   }),
         kSize);
    settle();
  }

  // The host's frame, drawn with what it keeps from frame to frame; `up` device rows higher, as a
  // scroll view moves what it holds without placing it again.
  std::vector<std::uint32_t> drawn(int up = 0) {
    const int w = static_cast<int>(kSize.width * kScale), h = static_cast<int>(kSize.height * kScale);
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    {
      graphics::CairoPtr cr(cairo_create(surface.get()));
      cairo_translate(cr.get(), 0, -up);
      host().draw(cr.get(), kScale);
    }
    cairo_surface_flush(surface.get());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < h; ++y)
      std::memcpy(&pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], data + static_cast<std::ptrdiff_t>(y) * stride,
                  static_cast<std::size_t>(w) * sizeof(std::uint32_t));
    return pixels;
  }
  // The same moment drawn afresh, `up` device rows higher.
  std::vector<std::uint32_t> fresh(int up = 0) {
    std::vector<std::uint32_t> pixels = host().rasterize(kScale).pixels;
    const auto w = static_cast<std::size_t>(kSize.width * kScale);
    const auto shift = w * static_cast<std::size_t>(up);
    std::move(pixels.begin() + static_cast<std::ptrdiff_t>(shift), pixels.end(), pixels.begin());
    std::fill(pixels.end() - static_cast<std::ptrdiff_t>(shift), pixels.end(), 0u);
    return pixels;
  }
};

TEST_F(KeptLayers, FramesAreThePixelsOfTheTreeDrawnAfreshAsTheClippedViewChanges) {
  showDisc();
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps{
      {"the first frame", [] {}},
      {"the same again, from a layer", [] {}},
      {"and again", [] {}},
      {"a new colour", [this] { red->set(true); }},
      {"the new colour again", [] {}},
      {"moved by whole pixels", [this] { x->set(10); }},
      {"kept there", [] {}},
      {"moved by a part of a pixel", [this] { x->set(10.3); }},
      {"kept there too", [] {}},
  };
  std::vector<std::uint32_t> first;
  for (const Step& s : steps) {
    s.change();
    settle();
    const std::vector<std::uint32_t> frame = drawn();
    EXPECT_LE(largestChannelGap(frame, fresh()), kRounding) << s.what;
    if (first.empty()) {
      first = frame;
    } else if (std::string(s.what) == "a new colour") {
      EXPECT_FALSE(frame == first);
    }
  }
}

// A scroll view moves its content by moving the drawing, not the placed views: a layer first
// drawn after such a move is painted where it was drawn, not shifted again by the move.
TEST_F(KeptLayers, ALayerDrawnAfterTheDrawingMovedIsPaintedWhereItWasDrawn) {
  showDisc();
  const struct {
    const char* what;
    int up;
  } frames[] = {
      {"the first frame, nothing kept yet", 0},
      {"moved up: the layer is made here", 10},
      {"kept there, from the layer", 10},
      {"moved again, from the layer", 4},
      {"back where it began", 0},
  };
  for (const auto& f : frames) {
    settle();
    EXPECT_LE(largestChannelGap(drawn(f.up), fresh(f.up)), kRounding) << f.what;
  }
}

// One clipped view placed twice is two placed views, each with its layer: the placements share
// the view itself, so what tells them apart is where each is placed.
TEST_F(KeptLayers, OneClippedViewPlacedTwiceKeepsALayerForEachPlacement) {
  const View disc = zStack({fill(Shape::circle(), Color::rgb(0, 0.4, 0.4)), text("A").foregroundColor(Color::white(1))})
                        .frame(18, 18)
                        .clipShape(Shape::circle());
  show(hStack({disc, disc}, VerticalAlignment::center(), 4).frame(kSize.width, kSize.height, Alignment::topLeading()), kSize);
  settle();
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_LE(largestChannelGap(drawn(), fresh()), kRounding) << "frame " << frame;
  }
  EXPECT_EQ(host().lastDrawStats().layersPainted, 2);
}

TEST_F(KeptLayers, AViewMovingOnItsLayerInsideTheClipIsDrawnWhereItIsNow) {
  LayerAnimation slide{platform::monotonicNow(), 1, {{0, {0, 0, 1}}, {1, {8, 0, 1}}}, {}};
  showDisc(slide);
  std::vector<std::uint32_t> before;
  for (int frame = 0; frame < 4; ++frame) {
    advance(0.2);
    const std::vector<std::uint32_t> now = drawn();
    EXPECT_LE(largestChannelGap(now, fresh()), kRounding) << "frame " << frame;
    EXPECT_FALSE(now == before) << "frame " << frame;
    before = now;
  }
}

}  // namespace
}  // namespace ui::kept_layer_test

namespace ui::kept_layer_test {
namespace {

// A layer that fades draws its view as an opacity of the pose's value above it would: a shape
// drawn in one paint, and a shape with a letter over it, which fade as one.
TEST_F(KeptLayers, AFadingLayerDrawsAsTheSameViewUnderThatOpacity) {
  struct Case {
    const char* what;
    std::function<View()> content;
  };
  const std::vector<Case> cases = {
      {"one paint", [] { return fill(Shape::circle(), Color::rgb(0, 0.4, 0.4)).frame(18, 18); }},
      {"a group", [] {
         return zStack({fill(Shape::circle(), Color::rgb(0, 0.4, 0.4)), text("A").foregroundColor(Color::white(1))})
             .frame(18, 18);
       }},
  };
  const auto placed = [](View v) {
    return zStack({fill(Shape::rectangle(), Color::white(0.5)), std::move(v).offset(20, 10)})
        .frame(kSize.width, kSize.height, Alignment::topLeading());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // From 0.2 to 1 over a second, linearly: 0.6 half way.
    const LayerAnimation fade{platform::monotonicNow(), 1, {{0, {0, 0, 1, 0.2}}, {1, {0, 0, 1, 1}}}, {}};
    show(placed(withLayerAnimation(c.content(), fade)), kSize);
    settle();
    advance(0.5);
    const std::vector<std::uint32_t> faded = drawn();
    EXPECT_DOUBLE_EQ(testing::ofKind(dump(), "layerAnimation").at(0)["layerOpacity"].get<double>(), 0.6);
    show(placed(c.content().opacity(0.6)), kSize);
    settle();
    EXPECT_LE(largestChannelGap(faded, drawn()), kRounding);
    show(placed(c.content()), kSize);
    settle();
    EXPECT_FALSE(faded == drawn()) << "it fades";
  }
}

// What a layer fades stays the same from frame to frame, only its opacity changes: from the
// second frame on it is painted from a layer of its own at the opacity of the moment, not drawn
// view by view, and each frame is the pixels of the tree drawn afresh.
TEST_F(KeptLayers, WhatAFadingLayerShowsIsDrawnOnceAndPaintedAtEachOpacity) {
  std::vector<View> marks;
  for (int i = 0; i < 8; ++i)
    marks.push_back(fill(Shape::circle(), Color::rgb(0.1 * i, 0.4, 0.4)).frame(6, 6).offset(6 * i, (i % 3) * 4));
  const View content = zStack(std::move(marks), Alignment::topLeading()).frame(50, 20, Alignment::topLeading());
  const LayerAnimation fade{platform::monotonicNow(), 1, {{0, {0, 0, 1, 0.2}}, {1, {0, 0, 1, 1}}}, {}};
  show(zStack({fill(Shape::rectangle(), Color::white(0.5)), withLayerAnimation(content, fade).offset(4, 8)})
           .frame(kSize.width, kSize.height, Alignment::topLeading()),
       kSize);
  settle();
  std::vector<std::uint32_t> before;
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(frame);
    advance(0.1);
    const std::vector<std::uint32_t> now = drawn();
    EXPECT_LE(largestChannelGap(now, fresh()), kRounding);
    EXPECT_FALSE(now == before) << "it fades";
    before = now;
    if (frame >= 2) {
      EXPECT_LT(host().lastDrawStats().viewsDrawn, 8) << "the marks drawn one by one";
    }
  }
}

}  // namespace
}  // namespace ui::kept_layer_test
