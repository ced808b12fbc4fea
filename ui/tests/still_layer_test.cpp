// A still layer under content that moves: its views are drawn on the first frame they show, into
// their layer on the second, and painted from it after that, until their size, their appearance
// or what they show changes; each frame is the pixels of the tree drawn afresh.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "graphics/gobject_handles.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/still_layer.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/host_fixture.h"

namespace ui::still_layer_test {
namespace {

using testing::HostTest;

constexpr double kScale = 2;
// A layer is painted in a step of its own: an antialiased edge may round a level apart.
constexpr int kRounding = 1;
// How many views a placed subtree holds below its top.
int viewsBelow(const base::Json& node) {
  int count = 0;
  for (const base::Json& child : node.value("children", base::Json::array())) count += 1 + viewsBelow(child);
  return count;
}

// Two glows over a tint, filling the host, kept by a body that runs once: a build of the parent
// places the same views again.
View glows() {
  return component("Glows", std::monostate{}, [](Component&, const std::monostate&) {
    const Color tint = Color::dynamic(Color::rgb(0.95, 0.93, 0.9), Color::rgb(0.1, 0.1, 0.12));
    return stillLayer(zStack({fillRect(tint),
                              fillRect(RadialGradient{{{Color::rgb(1, 0.6, 0.3), 0}, {Color::clear(), 1}},
                                                      UnitPoint::topLeading(), 0, 60})}));
  });
}

class StillLayers : public HostTest {
 protected:
  std::optional<State<double>> x;
  std::optional<State<int>> builds;

  void showGlowsUnderAMovingDot(Size size) {
    show(component("Scene",
                   [this](Component& c) {
                     x = c.state("x", 4.0);
                     builds = c.state("builds", 0);
                     return zStack({glows(), fill(Shape::circle(), Color::rgb(0, 0.3, 0.6))
                                                 .frame(10, 10)
                                                 .padding(EdgeInsets{8, **x, 0, 0})
                                                 .frame(std::nullopt, std::nullopt, Alignment::topLeading())});
                   }),
         size);
    settle();
  }

  // Draws the frame shown now; what it cost.
  DrawStats drawFrame() {
    const Size size = host().size();
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(size.width * kScale),
                                                  static_cast<int>(size.height * kScale)));
    {
      graphics::CairoPtr cr(cairo_create(surface.get()));
      host().draw(cr.get(), kScale);
    }
    lastFrame = pixelsOf(surface.get());
    return host().lastDrawStats();
  }
  std::vector<std::uint32_t> lastFrame;
};

TEST_F(StillLayers, AreDrawnOncePerSizeAndAppearanceAndPaintedWhileTheRestMoves) {
  showGlowsUnderAMovingDot({120, 80});
  const std::vector<base::Json> still = testing::ofKind(dump(), "stillLayer");
  ASSERT_EQ(still.size(), 1u);
  const int inside = viewsBelow(still.front());
  const int firstDrawn = drawFrame().viewsDrawn;
  // How a frame shows the still views.
  enum class Shown { afresh, intoLayer, painted };
  struct Step {
    const char* what;
    std::function<void()> change;
    Shown shown;
  };
  const std::vector<Step> steps{
      {"the same again", [] {}, Shown::intoLayer},
      {"the dot moves by whole pixels", [this] { x->set(9); }, Shown::painted},
      {"the dot moves by a part of a pixel", [this] { x->set(9.3); }, Shown::painted},
      {"the parent builds again with the same glows", [this] { builds->set(**builds + 1); }, Shown::painted},
      {"a new size", [this] { host().setSize({130, 80}); }, Shown::afresh},
      {"the new size again", [] {}, Shown::intoLayer},
      {"and kept at that size", [this] { x->set(12); }, Shown::painted},
      {"the dark appearance", [this] {
         Environment dark;
         dark.appearance = Appearance::dark;
         host().setEnvironment(dark);
       }, Shown::afresh},
      {"dark again", [] {}, Shown::intoLayer},
      {"kept in the dark", [this] { x->set(3); }, Shown::painted},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    settle();
    const DrawStats stats = drawFrame();
    // The rest of the frame is the same few views each time.
    switch (s.shown) {
      case Shown::afresh:
        EXPECT_EQ(stats.viewsDrawn, firstDrawn);
        EXPECT_EQ(stats.layersMade, 0);
        break;
      case Shown::intoLayer:
        EXPECT_EQ(stats.layersMade, 1);
        break;
      case Shown::painted:
        EXPECT_EQ(stats.viewsDrawn, firstDrawn - inside);
        EXPECT_EQ(stats.layersMade, 0);
        EXPECT_EQ(stats.layersPainted, 1);
        break;
    }
    EXPECT_LE(largestChannelGap(lastFrame, host().rasterize(kScale).pixels), kRounding);
  }
}

}  // namespace
}  // namespace ui::still_layer_test
