// Views that move what they hold without placing it again (an offset, a scroll view): every
// reader of frames tells the content where it shows, a step of the move shares the placed content
// with the frame before, and a moving subtree is painted from a layer kept for it with the pixels
// it would have drawn afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/accessibility.h"
#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/layout.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui::moved_content_test {
namespace {

using testing::frameOf;
using testing::labelled;

constexpr Size kSize{200, 200};
const Color kTarget = Color::rgb(0, 0, 1);

// The view every reader looks for: a blue block, labelled, the source of a matched key.
View target(double width, double height) {
  return fillRect(kTarget).frame(width, height).accessibilityLabel("target").matchedGeometry("target");
}

// `content` on a white ground, with a view behind it that follows the target's frame.
View withFollower(View content) {
  MatchedGeometry follows;
  follows.isSource = false;
  return zStack({fillRect(Color::white(1)),
                 fillRect(Color::rgb(1, 0, 0)).frame(10, 10).matchedGeometry("target", Namespace::global(), follows),
                 std::move(content)},
                Alignment::topLeading())
      .frame(kSize.width, kSize.height, Alignment::topLeading());
}

View rows(std::size_t targetAt, double targetOffset) {
  std::vector<View> all;
  for (std::size_t i = 0; i < 12; ++i)
    all.push_back(i == targetAt ? target(200, 40).offset(targetOffset, 0)
                                : fillRect(Color::white(0.8)).frame(200, 40).accessibilityLabel("row " + std::to_string(i)));
  return vStack(std::move(all), HorizontalAlignment::leading(), 0);
}

const platform::app::AccessibleElement* element(const platform::app::AccessibleElements& all, const std::string& label) {
  for (const auto& e : all) {
    if (e.label == label) return &e;
    if (const auto* inner = element(e.children, label)) return inner;
  }
  return nullptr;
}

// The colour at point `p` of a tree drawn at scale 1.
Rgba pixelAt(const RenderTree& tree, Point p) {
  return tree.rasterize(1).at(static_cast<int>(p.x), static_cast<int>(p.y));
}

TEST(MovedContent, EveryReaderOfFramesTellsTheContentWhereItShows) {
  struct Case {
    const char* what;
    std::function<View()> view;
    Rect shown;
  };
  const std::vector<Case> cases = {
      {"an offset view", [] { return target(40, 20).offset(30, 50); }, {30, 50, 40, 20}},
      {"offsets one inside another", [] { return target(40, 20).offset(5, 6).padding(10).offset(30, 50); },
       {45, 66, 40, 20}},
      {"a scrolled list", [] { return scrollView(rows(5, 0), 130).frame(200, 200); }, {0, 70, 200, 40}},
      {"an offset row in a scrolled list", [] { return scrollView(rows(5, 16), 130).frame(200, 200); },
       {16, 70, 200, 40}},
      {"an offset view faded as a group", [] { return target(40, 20).offset(30, 50).opacity(0.5); }, {30, 50, 40, 20}},
      {"what a geometry reader built, moved by an offset",
       [] {
         return geometryReader([](Size s) { return target(s.width, s.height); }).frame(60, 30).offset(30, 50);
       },
       {30, 50, 60, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RenderTree tree = RenderTree::layout(withFollower(c.view()), kSize);
    const Point middle{c.shown.midX(), c.shown.midY()};

    EXPECT_EQ(frameOf(labelled(tree.dump(), "target")), c.shown) << "dump";

    const std::optional<HitResult> hit = tree.hitTest(middle);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->label, "target");
    EXPECT_EQ(hit->frame, c.shown) << "hit test";

    const platform::app::AccessibleElements elements = accessibilityElements(tree.rootNode());
    const auto* e = element(elements, "target");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->frame, c.shown) << "accessibility";

    const std::vector<base::Json> followers = testing::findAll(tree.dump(), [](const base::Json& n) {
      return n.value("kind", "") == "matchedGeometry" && n.value("follows", false);
    });
    ASSERT_EQ(followers.size(), 1u);
    EXPECT_EQ(frameOf(followers[0]), c.shown) << "matched follower";

    // Blue, or half blue over the red follower behind it.
    const Rgba drawn = pixelAt(tree, middle);
    EXPECT_GE(drawn.b, 0.45) << "drawn where it shows";
    EXPECT_LE(drawn.r, 0.55);
  }
}

// A follower inside moved content lands on its source outside it, wherever the content moves.
TEST(MovedContent, AFollowerMovedByAnOffsetLandsOnItsSource) {
  MatchedGeometry follows;
  follows.isSource = false;
  const View view =
      zStack({fillRect(Color::rgb(0, 1, 0)).frame(30, 30).matchedGeometry("badge").offset(100, 120),
              fillRect(Color::rgb(1, 0, 0))
                  .frame(10, 10)
                  .accessibilityLabel("follower")
                  .matchedGeometry("badge", Namespace::global(), follows)
                  .offset(40, 20)},
             Alignment::topLeading())
          .frame(kSize.width, kSize.height, Alignment::topLeading());
  const RenderTree tree = RenderTree::layout(view, kSize);
  EXPECT_EQ(frameOf(labelled(tree.dump(), "follower")), (Rect{100, 120, 30, 30}));
  const std::optional<HitResult> hit = tree.hitTest({115, 135});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->label, "follower");
}

class MovingOffset : public testing::HostTest {
 protected:
  std::optional<State<double>> x;
  std::shared_ptr<const RenderNode> shown;
  void showCard() {
    // Made once, as a row is handed its content, and moved by the state the body reads.
    show(component("card",
                   [this, card = target(40, 20)](Component& c) {
                     x = c.state("x", 0.0);
                     return zStack({fillRect(Color::white(1)), card.offset(**x, 10)}, Alignment::topLeading())
                         .frame(kSize.width, kSize.height, Alignment::topLeading());
                   }),
         kSize);
    host().setOnPresented([this](std::shared_ptr<const RenderNode> now) { shown = std::move(now); });
    settle();
  }
};

// The offset is a value the host animates: changed with an animation, the content glides there
// and is hit where it shows on the way.
TEST_F(MovingOffset, AnOffsetChangedWithAnAnimationGlidesThere) {
  showCard();
  host().withAnimation(Animation::linear(1), [&] { x->set(100); });
  settle();
  advance(0.5);
  EXPECT_EQ(frame("target"), (Rect{50, 10, 40, 20}));
  const std::vector<HitStep> path = hitPath(*shown, {70, 20});
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back().node->frame.size(), (Size{40, 20}));
  advance(0.6);
  EXPECT_EQ(frame("target"), (Rect{100, 10, 40, 20}));
}

// A step of the offset places the offset alone: the content below it is the very storage the
// frame before placed.
TEST_F(MovingOffset, AStepPlacesTheOffsetAloneAndSharesWhatItHolds) {
  showCard();
  const auto heldBy = [](const RenderNode& root) {
    const RenderNode* at = &root;
    while (std::string(at->node->kind()) != "offset") at = &at->children[at->children.size() - 1];
    return &at->children.front();
  };
  const RenderNode* before = heldBy(*shown);
  for (const double to : {3.0, 4.5, -20.0}) {
    SCOPED_TRACE(to);
    x->set(to);
    settle();
    EXPECT_LE(host().lastLayoutStats().viewsPlaced, 6);
    EXPECT_EQ(heldBy(*shown), before);
    EXPECT_EQ(frame("target"), (Rect{to, 10, 40, 20}));
  }
}

// A moving card is painted from a layer once it has moved by whole pixels over the same placed
// content: its frames are the pixels of the tree drawn afresh, and a step after the first draws
// none of the card's views again. Moved by a part of a pixel, it is drawn as it is.
TEST_F(MovingOffset, AMovingSubtreeIsPaintedFromItsKeptLayerWithThePixelsDrawnAfresh) {
  showCard();
  constexpr double kScale = 2;
  DrawMemory memory;
  // The frame drawn with what the host keeps: the views it drew, and the largest difference of one
  // channel (0 to 255) from the same tree drawn afresh.
  struct Frame {
    int viewsDrawn = 0;
    int apart = 0;
  };
  const auto draw = [&] {
    const Bitmap fresh = rasterizeTree(*shown, kSize, kScale);
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fresh.width, fresh.height));
    DrawStats stats;
    {
      graphics::CairoPtr cr(cairo_create(surface.get()));
      drawTree(*shown, cr.get(), kScale, &memory, &stats);
    }
    memory.endFrame();
    cairo_surface_flush(surface.get());
    const auto* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    int most = 0;
    for (int y = 0; y < fresh.height; ++y) {
      for (int px = 0; px < fresh.width; ++px) {
        const std::uint32_t a = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[px];
        const std::uint32_t b = fresh.pixels[static_cast<std::size_t>(y * fresh.width + px)];
        for (int shift = 0; shift < 32; shift += 8)
          most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
      }
    }
    return Frame{stats.viewsDrawn, most};
  };
  const int atRest = draw().viewsDrawn;
  const struct {
    const char* what;
    double to;
    bool fromLayer;
  } steps[] = {
      {"moved by two pixels: painted from a layer made now", 1, true},
      {"moved again, from the layer", 2, true},
      {"and back, from the layer", 0.5, true},
      {"moved by a part of a pixel", 0.75, false},
      {"kept there", 0.75, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    x->set(step.to);
    settle();
    const Frame frame = draw();
    EXPECT_LE(frame.apart, 1) << "the pixels of the tree drawn afresh, to a level of rounding";
    if (step.fromLayer) EXPECT_LT(frame.viewsDrawn, atRest);
    else EXPECT_EQ(frame.viewsDrawn, atRest);
  }
}

}  // namespace
}  // namespace ui::moved_content_test
