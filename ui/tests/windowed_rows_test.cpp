// A windowed list's rows are kept from frame to frame by whoever draws them with the memory of
// earlier frames: its rows that move by whole device pixels (two rows trading places) or stay as
// they were are painted from layers kept for them, also while the list is shorter than its
// viewport. Each frame is the pixels of the same tree drawn afresh with no memory, to a level of
// rounding.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/component.h"
#include "ui/internal/draw/draw_memory.h"
#include "ui/observable.h"
#include "ui/render.h"
#include "ui/shape_view.h"
#include "ui/tests/host_fixture.h"
#include "ui/tests/kept_frame.h"
#include "ui/windowed_list.h"

namespace ui::windowed_rows_test {
namespace {

constexpr double kWidth = 120;
constexpr double kRowHeight = 40;
constexpr double kHeight = 320;  // room for seven rows and the gap: the list stays at the top
// A layer painted onto what lies beneath rounds an antialiased edge a level of a channel apart
// from each view painted onto it, and two where two rows' layers share a pixel.
constexpr int kRounding = 2;

// A row of the list: a card, or the empty gap above the cards that moves them all.
struct Row {
  std::string label;
  std::uint32_t ground = 0x404040;
  double gap = -1;  // the gap's height; none for a card
  friend bool operator==(const Row&, const Row&) = default;
};

std::vector<Row> cards(int count) {
  std::vector<Row> rows;
  for (int i = 0; i < count; ++i) rows.push_back({"Row " + std::to_string(i)});
  return rows;
}

using Frame = KeptFrame;

// The cards below a gap, the list's first row, in a windowed list over a ground, shown by a view
// host as a program shows them; `clip` wraps the list. Each change of the cards or the gap builds
// the list again.
class RowsOnScreen : public testing::HostTest {
 protected:
  void showRows(std::vector<Row> shown, std::function<View(View)> clip = {}) {
    memory = std::make_unique<DrawMemory>();
    rows.set(std::move(shown));
    show(component("list",
                   [this, clip = std::move(clip)](Component& c) {
                     c.observe(rows);
                     c.observe(gap);
                     std::vector<Row> column{Row{.label = "gap", .gap = gap.get()}};
                     column.insert(column.end(), rows.get().begin(), rows.get().end());
                     View list = windowedList<Row>(
                         std::move(column), [](const Row& r) { return r.label; },
                         [](const Row& r) {
                           if (r.gap >= 0) return emptyView().frame(kWidth, r.gap);
                           return keptRowCard(r.label, {kWidth, kRowHeight}, Color::hex(r.ground));
                         },
                         {.expectedViewportHeight = kHeight, .estimatedRowHeight = kRowHeight});
                     if (clip) list = clip(std::move(list));
                     return zStack({fillRect(Color::white(1)), list}, Alignment::topLeading()).frame(kWidth, kHeight);
                   }),
         {kWidth, kHeight});
    settle();
  }
  std::vector<Row> cardsShown() const { return rows.get(); }
  void change(const std::function<void(std::vector<Row>&)>& edit) {
    std::vector<Row> next = rows.get();
    edit(next);
    rows.set(std::move(next));
    settle();
  }
  void moveBy(double height) {
    gap.set(height);
    settle();
  }
  Frame draw(double scale) {
    std::shared_ptr<const RenderNode> shown;
    host().setOnPresented([&shown](std::shared_ptr<const RenderNode> tree) { shown = std::move(tree); });
    host().setOnPresented(nullptr);
    return drawKeptAgainstFresh(*shown, {kWidth, kHeight}, scale, *memory);
  }

  Signal<> changed;
  Published<std::vector<Row>> rows{{}, changed};
  Published<double> gap{0, changed};
  // What the frames drawn of the host shown keep.
  std::unique_ptr<DrawMemory> memory;
};

TEST_F(RowsOnScreen, FramesAreThePixelsDrawnAfreshAndOnlyRowsNewChangedOrMovedByPartsOfAPixelAreDrawnAgain) {
  showRows(cards(6));
  struct Step {
    const char* what;
    std::function<void()> change;
    double scale;
    // Rows drawn rather than painted from a layer, of the cards and the gap: a row of the list
    // like the others, drawn afresh when it changed and again into its layer.
    int afresh;
  };
  const auto trade = [this](int a, int b) {
    return [this, a, b] { change([a, b](std::vector<Row>& r) { std::swap(r[a], r[b]); }); };
  };
  const std::vector<Step> steps{
      {"the first frame", {}, 2, 7},
      {"the same again: each row drawn into a layer", {}, 2, 7},
      {"the same again", {}, 2, 0},
      {"two rows trade places, each moving by whole pixels", trade(1, 2), 2, 0},
      {"and back", trade(1, 2), 2, 0},
      {"rows far apart trade places", trade(0, 5), 2, 0},
      {"one row changed", [this] { change([](std::vector<Row>& r) { r[3].ground = 0x803030; }); }, 2, 1},
      {"the changed row again: drawn into its layer", {}, 2, 1},
      {"all moved down by a part of a pixel", [this] { moveBy(0.25); }, 2, 7},
      {"kept there: drawn into layers at that place within a pixel", {}, 2, 7},
      {"moved down by a whole pixel from there: the gap alone changed", [this] { moveBy(0.75); }, 2, 1},
      {"a row added above the others: they move down by whole pixels; the gap drawn into its layer",
       [this] { change([](std::vector<Row>& r) { r.insert(r.begin(), Row{"New", 0x306030}); }); }, 2, 2},
      {"the scale changed", [this] { change([](std::vector<Row>& r) { r.erase(r.begin()); }); }, 3, 7},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.change) step.change();
    const Frame frame = draw(step.scale);
    EXPECT_LE(frame.apart, kRounding) << "the pixels of the tree drawn afresh";
    EXPECT_EQ(frame.stats.rowsDrawnAfresh, step.afresh);
    EXPECT_EQ(frame.stats.rowsDrawnAfresh + frame.stats.layersPainted, static_cast<int>(cardsShown().size()) + 1)
        << "every row shown, the gap among them";
  }
}

// Seen through a clip, to a rectangle or along a curve (drawn stretch by stretch, the curve's
// through its coverage), the rows that trade places are painted from their layers and blend with
// the clip's edge as their views drawn afresh do.
TEST_F(RowsOnScreen, RowsSeenThroughAClipArePaintedFromLayersAndBlendWithItsEdgeAsDrawnAfresh) {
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
    showRows(cards(6), c.wrap);
    for (int frame = 0; frame < 3; ++frame) EXPECT_LE(draw(2).apart, kRounding);
    change([](std::vector<Row>& r) { std::swap(r[1], r[2]); });
    const Frame moved = draw(2);
    EXPECT_LE(moved.apart, kRounding);
    EXPECT_EQ(moved.stats.rowsDrawnAfresh, 0);
    EXPECT_GE(moved.stats.layersPainted, 6);
  }
}

// Built again by a component, a list whose body reorders its rows, each a component of its own
// that keeps what it built (the list resolved anew around them at each build), has them painted
// from their layers.
class ReorderedRows : public testing::HostTest {};

TEST_F(ReorderedRows, RowsReorderedByABodyBuiltAgainArePaintedFromTheirLayers) {
  std::vector<std::string> labels;
  for (int i = 0; i < 6; ++i) labels.push_back("Row " + std::to_string(i));
  std::optional<State<bool>> traded;
  show(component("list",
                 [labels, &traded](Component& c) {
                   traded = c.state("traded", false);
                   std::vector<std::string> shown = labels;
                   if (**traded) std::swap(shown[1], shown[2]);
                   return windowedList<std::string>(
                       std::move(shown), [](const std::string& l) { return l; },
                       [](const std::string& l) {
                         return component("card", l, [](Component&, const std::string& label) {
                           return keptRowCard(label, {kWidth, kRowHeight});
                         });
                       },
                       {.expectedViewportHeight = 6 * kRowHeight, .estimatedRowHeight = kRowHeight});
                 }),
       {kWidth, 6 * kRowHeight});
  settle();
  std::shared_ptr<const RenderNode> presented;
  host().setOnPresented([&presented](std::shared_ptr<const RenderNode> tree) { presented = std::move(tree); });
  DrawMemory memory;
  const auto draw = [&] { return drawKeptAgainstFresh(*presented, {kWidth, 6 * kRowHeight}, 2, memory); };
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
}  // namespace ui::windowed_rows_test
