// A host draws with what it keeps, with nothing kept, or with both and compares them: the
// switch a maintainer turns when a picture looks wrong, with no change to the program.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "graphics/gobject_handles.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace ui::reuse_modes_test {
namespace {

constexpr Size kSize{120, 40};
constexpr double kScale = 2;
// A layer painted in a step of its own rounds an antialiased edge a level apart.
constexpr int kRounding = 1;

class ReuseModes : public testing::HostTest {
 protected:
  // A disc clipped to a circle with a letter on it, a see-through dot and a label: each kept in
  // its own way from the second frame on.
  void showScene() {
    show(component("Scene",
                   [this](Component& c) {
                     label = c.state("label", std::string("Ready"));
                     return hStack({zStack({fill(Shape::circle(), Color::rgb(0, 0.4, 0.4)),
                                            text("A").foregroundColor(Color::white(1))})
                                        .frame(18, 18)
                                        .clipShape(Shape::circle()),
                                    fill(Shape::circle(), Color::rgb(1, 0, 0, 0.5)).frame(8, 8), text(**label)});
                   }),
         kSize);
    settle();
  }
  // One frame drawn onto an image surface, as a window's content is.
  void drawFrame() {
    graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSize.width * kScale),
                                                  static_cast<int>(kSize.height * kScale)));
    graphics::CairoPtr cr(cairo_create(surface.get()));
    host().draw(cr.get(), kScale);
  }
  std::optional<State<std::string>> label;
};

TEST_F(ReuseModes, EachModeKeepsWhatItSaysAndDrawsTheSamePicture) {
  struct Case {
    Reuse reuse;
    bool paintsKept;      // layers and kept pixels from the third frame on
    bool placesNothing;   // a rebuild that builds the same views places none anew
  };
  const Case cases[] = {
      {Reuse::kept, true, true},
      {Reuse::none, false, false},
      {Reuse::checked, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reuse));
    showScene();
    host().setReuse(c.reuse);
    host().invalidate();
    settle();
    std::vector<DrawnApart> told;
    host().setOnDrawnApart([&told](const DrawnApart& apart) { told.push_back(apart); });
    for (int frame = 0; frame < 3; ++frame) {
      drawFrame();
      if (c.reuse == Reuse::checked) {
        EXPECT_LE(host().lastDrawnApart().largestGap, kRounding) << "frame " << frame;
      } else {
        EXPECT_EQ(host().lastDrawnApart().pixels, 0) << "nothing was checked";
      }
    }
    const DrawStats stats = host().lastDrawStats();
    EXPECT_EQ(stats.layersPainted > 0 && stats.keptDrawingsPainted > 0, c.paintsKept);
    EXPECT_EQ(stats.layersPainted + stats.keptDrawingsPainted == 0, !c.paintsKept);
    host().invalidate();
    settle();
    EXPECT_EQ(host().lastLayoutStats().viewsPlaced == 0, c.placesNothing);
    label->set("Done");
    settle();
    drawFrame();
    drawFrame();
    if (c.reuse != Reuse::checked) {
      EXPECT_TRUE(told.empty());
    }
  }
}

// A canvas draws what its closure draws when it is drawn: one that draws another colour each
// time differs between the frame drawn kept and the same drawn afresh, which the check tells,
// to the pixel where it starts.
TEST_F(ReuseModes, ACheckedFrameTellsWhereItDiffersFromTheFrameDrawnAfresh) {
  int drawings = 0;
  show(zStack({canvas([&drawings](CanvasContext& cc) {
                  const Color colour = drawings++ % 2 == 0 ? Color::rgb(1, 0, 0) : Color::rgb(0, 0, 1);
                  Path square;
                  square.addRect({0, 0, cc.size().width, cc.size().height});
                  cc.fill(square, colour);
                }).frame(10, 5).offset(30, 8)},
              Alignment::topLeading())
           .frame(kSize.width, kSize.height, Alignment::topLeading()),
       kSize);
  settle();
  host().setReuse(Reuse::checked);
  std::vector<DrawnApart> told;
  host().setOnDrawnApart([&told](const DrawnApart& apart) { told.push_back(apart); });
  drawFrame();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].pixels, 20 * 10);
  EXPECT_EQ(told[0].firstX, 60);
  EXPECT_EQ(told[0].firstY, 16);
  EXPECT_EQ(told[0].largestGap, 255);
  EXPECT_EQ(host().lastDrawnApart().pixels, told[0].pixels);
}

TEST(ReuseFromEnvironment, TheVariablesTurnTheModesOn) {
  struct Case {
    const char* noReuse;
    const char* checked;
    Reuse expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, Reuse::kept},
      {"1", nullptr, Reuse::none},
      {nullptr, "1", Reuse::checked},
      {"1", "1", Reuse::none},
      {"0", "0", Reuse::kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.noReuse ? c.noReuse : "-") + " " + (c.checked ? c.checked : "-"));
    for (const auto& [name, value] : {std::pair{"TAVIK_UI_NO_REUSE", c.noReuse}, std::pair{"TAVIK_UI_CHECKED", c.checked}}) {
      if (value) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
    EXPECT_EQ(reuseFromEnvironment(), c.expected);
    ViewHost host(text("x"), {20, 20});
    EXPECT_EQ(host.reuse(), c.expected);
  }
  unsetenv("TAVIK_UI_NO_REUSE");
  unsetenv("TAVIK_UI_CHECKED");
}

}  // namespace
}  // namespace ui::reuse_modes_test
