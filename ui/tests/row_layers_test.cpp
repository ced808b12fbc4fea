// A scroll view's rows are painted from layers kept for them by whoever draws frame after frame:
// each frame is the pixels of the same tree drawn afresh with no memory (to a level of rounding),
// whether the list scrolled by whole or by part pixels, a row changed, came or went, or the scale
// changed; and only the rows that are new or changed are drawn afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/layout.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/kept_frame.h"
#include "ui/text_view.h"

namespace ui::row_layers_test {
namespace {

constexpr double kWidth = 120;
constexpr double kViewport = 100;
constexpr double kRowHeight = 40;
// A layer is painted onto what lies beneath in a step of its own, where the tree drawn afresh
// paints each view onto it: an antialiased edge may round one level of a channel apart.
constexpr int kRounding = 1;

View card(const std::string& label, Color ground) {
  return keptRowCard(label, {kWidth, kRowHeight}, ground);
}

std::vector<View> cards(int count) { return keptRowCards(count, {kWidth, kRowHeight}); }

// What one frame drawn with the kept memory cost, and how far it is from the tree drawn afresh.
using Frame = KeptFrame;

// The rows, kept from frame to frame as a program keeps its views, in a scroll view over a ground.
class RowsOnScreen {
 public:
  explicit RowsOnScreen(std::vector<View> shown, Color ground = Color::white(1)) : rows(std::move(shown)), ground_(ground) {}

  Frame draw(double offset, double scale) {
    const Size size{kWidth, kViewport};
    const View root = zStack({fillRect(ground_), scrollView(vStack(rows, HorizontalAlignment::leading(), 0), offset)})
                          .frame(kWidth, kViewport);
    const RenderTree tree = RenderTree::layout(root, size);
    return drawKeptAgainstFresh(tree.rootNode(), size, scale, memory);
  }

  std::vector<View> rows;
  DrawMemory memory;

 private:
  Color ground_;
};

TEST(RowLayers, FramesAreThePixelsDrawnAfreshAndOnlyNewOrChangedRowsAreDrawnAgain) {
  RowsOnScreen screen(cards(12));
  // Rows drawn rather than painted from a layer: all those shown, none, one, or not looked at.
  enum class Afresh { all, none, one, unchecked };
  struct Step {
    const char* what;
    std::function<void(std::vector<View>&)> change;
    double offset;
    double scale;
    Afresh afresh;
  };
  // From offset 10 to 16 the same rows show, and a few more points would not show another.
  const std::vector<Step> steps{
      {"the first frame", {}, 10, 2, Afresh::all},
      {"the same again: each row drawn into a layer", {}, 10, 2, Afresh::all},
      {"scrolled down by whole pixels", {}, 16, 2, Afresh::none},
      {"scrolled back up by whole pixels", {}, 10, 2, Afresh::none},
      {"scrolled by a part of a pixel", {}, 10.25, 2, Afresh::all},
      {"kept there: drawn into layers at that place within a pixel", {}, 10.25, 2, Afresh::all},
      {"scrolled down by whole pixels from there", {}, 16.25, 2, Afresh::none},
      {"one row changed", [](std::vector<View>& rows) { rows[1] = card("Row 1", Color::hex(0x803030)); }, 16.25, 2,
       Afresh::one},
      {"the changed row again: drawn into its layer", {}, 16.25, 2, Afresh::one},
      {"a row added above: the others move down by whole pixels",
       [](std::vector<View>& rows) { rows.insert(rows.begin(), card("New", Color::hex(0x306030))); }, 16.25, 2,
       Afresh::one},
      {"the row removed again", [](std::vector<View>& rows) { rows.erase(rows.begin()); }, 16.25, 2, Afresh::unchecked},
      {"the scale changed", {}, 16.25, 3, Afresh::all},
      {"scrolled at that scale by whole pixels", {}, 16.25 + 1.0 / 3, 3, Afresh::unchecked},
      {"and again", {}, 16.25 + 2.0 / 3, 3, Afresh::none},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.change) step.change(screen.rows);
    const Frame frame = screen.draw(step.offset, step.scale);
    EXPECT_LE(frame.apart, kRounding) << "the pixels of the tree drawn afresh";
    const int shown = frame.stats.rowsDrawnAfresh + frame.stats.layersPainted;
    EXPECT_GE(shown, 3);
    switch (step.afresh) {
      case Afresh::all: EXPECT_EQ(frame.stats.rowsDrawnAfresh, shown); break;
      case Afresh::none: EXPECT_EQ(frame.stats.rowsDrawnAfresh, 0); break;
      case Afresh::one: EXPECT_EQ(frame.stats.rowsDrawnAfresh, 1); break;
      case Afresh::unchecked: break;
    }
  }
}

// A row that blends with what lies beneath draws other pixels into a clear layer than onto the
// ground: it is drawn as it is, frame after frame.
TEST(RowLayers, ARowThatBlendsWithWhatLiesBeneathIsNeverPaintedFromALayer) {
  std::vector<View> rows = cards(6);
  rows[0] = rows[0].blendMode(BlendMode::multiply);
  RowsOnScreen screen(std::move(rows), Color::hex(0xffd60a));
  for (const double offset : {0.0, 0.0, 6.0, 0.0}) {
    SCOPED_TRACE(offset);
    const Frame frame = screen.draw(offset, 2);
    EXPECT_LE(frame.apart, kRounding);
  }
  const Frame last = screen.draw(6, 2);
  EXPECT_LE(last.apart, kRounding);
  EXPECT_EQ(last.stats.layersPainted, 2) << "the two other rows shown";
}

// Scrolling through a long list keeps layers for the rows shown in the last two frames, not for
// every row ever shown.
TEST(RowLayers, TheLayersKeptAreThoseOfTheRowsLatelyShown) {
  RowsOnScreen screen(cards(40));
  std::size_t most = 0;
  int painted = 0;
  int mostShown = 0;
  for (double offset = 0; offset <= 40 * kRowHeight - kViewport; offset += 12) {
    const Frame frame = screen.draw(offset, 2);
    painted += frame.stats.layersPainted;
    mostShown = std::max(mostShown, frame.stats.layersPainted + frame.stats.rowsDrawnAfresh);
    most = std::max(most, screen.memory.layers.size());
  }
  EXPECT_GT(painted, 0);
  EXPECT_LE(mostShown, 5) << "the rows that meet the viewport, and one past its edge";
  EXPECT_LE(most, static_cast<std::size_t>(2 * mostShown));
}

}  // namespace
}  // namespace ui::row_layers_test
