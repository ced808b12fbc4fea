// A row list is a column of rows that keeps them as a scroll view keeps its rows, where no scroll
// view holds them: laid out as a vertical stack lays them out, and drawn frame after frame by
// whoever keeps the memory of earlier frames, its rows that move by whole device pixels (two rows
// trading places) or stay as they were are painted from layers kept for them. Each frame is the
// pixels of the same tree drawn afresh with no memory, to a level of rounding.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/internal/draw/draw_memory.h"
#include "graphics/gobject_handles.h"
#include "ui/layout.h"
#include "ui/internal/node.h"
#include "ui/render.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/tests/kept_frame.h"
#include "ui/tests/host_fixture.h"
#include "ui/text_view.h"

namespace ui::row_list_test {
namespace {

constexpr double kWidth = 120;
constexpr double kRowHeight = 40;
constexpr double kHeight = 320;  // room for seven rows and the gap: the list stays at the top
// A layer painted onto what lies beneath rounds an antialiased edge a level of a channel apart
// from each view painted onto it, and two where two rows' layers share a pixel.
constexpr int kRounding = 2;

View card(const std::string& label, Color ground = Color::hex(0x404040)) {
  return keptRowCard(label, {kWidth, kRowHeight}, ground);
}

std::vector<View> cards(int count) { return keptRowCards(count, {kWidth, kRowHeight}); }

using Frame = KeptFrame;

// Rows kept from frame to frame as a program keeps its views, in a row list below a gap that
// moves them all, over a ground; `clip` wraps the list.
class ListOnScreen {
 public:
  explicit ListOnScreen(std::vector<View> shown, std::function<View(View)> clip = {})
      : rows(std::move(shown)), clip_(std::move(clip)) {}

  Frame draw(double scale) {
    std::vector<View> column{emptyView().frame(kWidth, gap)};
    column.insert(column.end(), rows.begin(), rows.end());
    View list = rowList(std::move(column), HorizontalAlignment::leading(), 0);
    if (clip_) list = clip_(std::move(list));
    const View root = zStack({fillRect(Color::white(1)), list}, Alignment::topLeading()).frame(kWidth, kHeight);
    const Size size{kWidth, kHeight};
    const RenderTree tree = RenderTree::layout(root, size);
    return drawKeptAgainstFresh(tree.rootNode(), size, scale, memory);
  }

  std::vector<View> rows;
  double gap = 0;
  DrawMemory memory;

 private:
  std::function<View(View)> clip_;
};

TEST(RowList, IsPlacedAsAVerticalStackPlacesTheSameRows) {
  for (const double spacing : {0.0, 3.5}) {
    SCOPED_TRACE(spacing);
    const Size size{kWidth, kHeight};
    EXPECT_EQ(dumpRenderTree(rowList(cards(5), HorizontalAlignment::leading(), spacing), size),
              dumpRenderTree(vStack(cards(5), HorizontalAlignment::leading(), spacing), size));
  }
}

TEST(RowList, FramesAreThePixelsDrawnAfreshAndOnlyRowsNewChangedOrMovedByPartsOfAPixelAreDrawnAgain) {
  ListOnScreen screen(cards(6));
  struct Step {
    const char* what;
    std::function<void(ListOnScreen&)> change;
    double scale;
    int afresh;  // rows drawn rather than painted from a layer, of the six
  };
  const auto trade = [](int a, int b) { return [a, b](ListOnScreen& s) { std::swap(s.rows[a], s.rows[b]); }; };
  const std::vector<Step> steps{
      {"the first frame", {}, 2, 6},
      {"the same again: each row drawn into a layer", {}, 2, 6},
      {"the same again", {}, 2, 0},
      {"two rows trade places, each moving by whole pixels", trade(1, 2), 2, 0},
      {"and back", trade(1, 2), 2, 0},
      {"rows far apart trade places", trade(0, 5), 2, 0},
      {"one row changed", [](ListOnScreen& s) { s.rows[3] = card("Row 3", Color::hex(0x803030)); }, 2, 1},
      {"the changed row again: drawn into its layer", {}, 2, 1},
      {"all moved down by a part of a pixel", [](ListOnScreen& s) { s.gap = 0.25; }, 2, 6},
      {"kept there: drawn into layers at that place within a pixel", {}, 2, 6},
      {"moved down by a whole pixel from there", [](ListOnScreen& s) { s.gap = 0.75; }, 2, 0},
      {"a row added above the others: they move down by whole pixels",
       [](ListOnScreen& s) { s.rows.insert(s.rows.begin(), card("New", Color::hex(0x306030))); }, 2, 1},
      {"the scale changed", [](ListOnScreen& s) { s.rows.erase(s.rows.begin()); }, 3, 6},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.change) step.change(screen);
    const Frame frame = screen.draw(step.scale);
    EXPECT_LE(frame.apart, kRounding) << "the pixels of the tree drawn afresh";
    EXPECT_EQ(frame.stats.rowsDrawnAfresh, step.afresh);
    EXPECT_EQ(frame.stats.rowsDrawnAfresh + frame.stats.layersPainted, static_cast<int>(screen.rows.size()))
        << "every row shown, the gap drawn as it is";
  }
}

// Seen through a clip, to a rectangle or along a curve (drawn stretch by stretch, the curve's
// through its coverage), the rows that trade places are painted from their layers and blend with
// the clip's edge as their views drawn afresh do.
TEST(RowList, RowsSeenThroughAClipArePaintedFromLayersAndBlendWithItsEdgeAsDrawnAfresh) {
  struct Case {
    const char* clip;
    std::function<View(View)> wrap;
  };
  const Case cases[] = {
      {"rectangle", [](View v) { return v.clipped(); }},
      {"rounded corners the first and last rows cross", [](View v) { return v.clipShape(Shape::roundedRectangle(24)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    ListOnScreen screen(cards(6), c.wrap);
    for (int frame = 0; frame < 3; ++frame) EXPECT_LE(screen.draw(2).apart, kRounding);
    std::swap(screen.rows[1], screen.rows[2]);
    const Frame moved = screen.draw(2);
    EXPECT_LE(moved.apart, kRounding);
    EXPECT_EQ(moved.stats.rowsDrawnAfresh, 0);
    EXPECT_GE(moved.stats.layersPainted, 6);
  }
}

// Built again by a component in a view host, a list whose body reorders its rows, each a
// component of its own that keeps what it built (the list resolved anew around them at each
// build), has them painted from their layers.
class RowListInAHost : public testing::HostTest {};

TEST_F(RowListInAHost, RowsReorderedByABodyBuiltAgainArePaintedFromTheirLayers) {
  std::vector<View> rows;
  for (int i = 0; i < 6; ++i) {
    const std::string label = "Row " + std::to_string(i);
    rows.push_back(component("card", label, [](Component&, const std::string& l) { return card(l); }).id(label));
  }
  std::optional<State<bool>> traded;
  show(component("list",
                 [rows, &traded](Component& c) {
                   traded = c.state("traded", false);
                   std::vector<View> shown = rows;
                   if (**traded) std::swap(shown[1], shown[2]);
                   return rowList(std::move(shown), HorizontalAlignment::leading(), 0);
                 }),
       {kWidth, 6 * kRowHeight});
  settle();
  std::shared_ptr<const RenderNode> presented;
  host().setOnPresented([&presented](std::shared_ptr<const RenderNode> tree) { presented = std::move(tree); });
  DrawMemory memory;
  const auto draw = [&] {
    return drawKeptAgainstFresh(*presented, {kWidth, 6 * kRowHeight}, 2, memory);
  };
  draw();
  draw();
  for (const bool trade : {true, false}) {
    SCOPED_TRACE(trade);
    traded->set(trade);
    settle();
    const Frame frame = draw();
    EXPECT_LE(frame.apart, kRounding);
    EXPECT_EQ(frame.stats.rowsDrawnAfresh, 0);
    EXPECT_EQ(frame.stats.layersPainted, 6);
  }
}

}  // namespace
}  // namespace ui::row_list_test
