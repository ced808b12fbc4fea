// What a drag over the manage page's list costs, counted in views: a step that makes two rows
// trade places lays out those two rows and the list around them, and draws afresh only those two:
// the rows that keep their looks and their place are painted from layers kept for them; each
// frame checked against a host that lays out and draws the same list afresh.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/source_list.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "ui/internal/draw/draw_memory.h"
#include "ui/input.h"
#include "ui/internal/node.h"
#include "ui/tests/channel_gap.h"

namespace statusdock::panel::manage_drag_work_test {
namespace {

constexpr int kRows = 12;
constexpr double kWidth = 344;
constexpr double kScale = 2;
// The host the list is shown in: taller than the list, which it centres.
constexpr ui::Size kHostSize{kWidth, 600};
// The views one row places: its component and identity, its handlers, dimming and hover
// background, the handle, logo tile, texts, value and switch, and the divider above every row
// but the first. A view that only passes its child through costs every layout, frame and hit
// test of the list once per row.
constexpr int kMostViewsPerRow = 44;
// The views around the rows, each once whatever the number of rows: the list's components, its
// scroll view and column, the tile behind the rows, and what the panel sets around the list.
constexpr int kMostListViews = 14;

// The views placed at and below `n`.
int viewsIn(const ui::RenderNode& n) {
  int count = 1;
  for (const ui::RenderNode& c : n.children) count += viewsIn(c);
  return count;
}

// Whether a view labelled `label` lies at or below `n` (a row is labelled with its title).
bool holdsLabel(const ui::RenderNode& n, const std::string& label) {
  if (const std::string* own = n.node->accessibilityLabel(); own && *own == label) return true;
  return std::any_of(n.children.begin(), n.children.end(), [&](const ui::RenderNode& c) { return holdsLabel(c, label); });
}

// The list's column: the first view holding a child for each row, and the tile behind them and
// the rows around them.
const ui::RenderNode* listStack(const ui::RenderNode& n) {
  if (n.children.size() > kRows) return &n;
  for (const ui::RenderNode& c : n.children)
    if (const ui::RenderNode* found = listStack(c)) return found;
  return nullptr;
}

std::string title(int i) { return "Source " + std::to_string(i + 1); }

// The four channels of a pixel.
constexpr std::size_t kChannels = 4;

// How many channels of the pixels of two drawings of one size differ.
long differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t c = 0; c < kChannels; ++c) n += ((a[i] >> (8 * c)) & 0xff) != ((b[i] >> (8 * c)) & 0xff) ? 1 : 0;
  }
  return n;
}

// A row painted from its layer is painted onto the tile in a step of its own, where a fresh host
// paints each of its views onto it: an antialiased edge may round a level of a channel apart, and
// two where two rows' layers share a pixel. A row drawn at a wrong place, or in wrong looks, is
// tens of levels apart.
constexpr int kRounding = 2;

// The manage page's list of twelve sources in its tile, as the panel shows it, with a host of
// its own for each showing.
class ManageDragWork : public testing::PanelHostTest {
 protected:
  ManageDragWork() : bridge(out.bridge()), fmt([] { return Date{}; }), store(bridge, fmt) {
    MBView v;
    for (int i = 0; i < kRows; ++i) {
      const std::string id = "s" + std::to_string(i);
      v.manage.push_back(MBManageRow{id, "", title(i), i % 2 ? "Pay as you go" : "Monthly plan",
                                     std::to_string(10 + 7 * i) + "% left", i % 4 == 3});
      v.settings.order.push_back(id);
      if (i % 4 == 3) v.settings.hidden.push_back(id);
    }
    store.apply(v);
    auto a = std::make_shared<PanelActions>();
    a->logo = [](const std::string&, ui::Color, double size) { return ui::emptyView().frame(size, size); };
    actions = a;
  }
  ui::View list() {
    return sourceList(store, {.width = kWidth})
        .frame(kWidth, std::nullopt, ui::Alignment::topLeading())
        .environment(kPanelActionsKey, actions);
  }
  // Shows the list, and keeps the tree the host presents from then on.
  void showList() {
    show(list(), kHostSize);
    settle();
    host().setOnPresented([this](std::shared_ptr<const ui::RenderNode> shown) { presented = std::move(shown); });
  }
  // What a host of its own shows of the list in the store's draft order with the row titled
  // `row` lifted, drawn once, without the shown host's frames before.
  std::vector<std::uint32_t> freshPixels(const std::string& row) {
    ui::ViewHost fresh(list(), kHostSize);
    settle();
    const ui::Point at = centreOf(row);  // both hosts place the list alike
    fresh.pointer({ui::PointerPhase::down, at});
    fresh.pointer({ui::PointerPhase::dragged, {at.x, at.y + ui::kDragItemDistance + 1}});
    settle();
    advance(1);
    return testing::drawnPixels(fresh, kScale);
  }
  // Presses on the row titled `row` and moves far enough to carry it: the row is dimmed, no row moves.
  void lift(const std::string& row) {
    start = centreOf(row);
    host().pointer({ui::PointerPhase::down, start});
    host().pointer({ui::PointerPhase::dragged, {start.x, start.y + ui::kDragItemDistance + 1}});
    settle();
  }
  std::vector<std::uint32_t> hostPixels() {
    return testing::drawnPixels(host(), kScale);
  }
  std::vector<std::string> titlesInOrder() const {
    std::vector<std::string> titles;
    for (const MBManageRow* row : store.orderedManageRows()) titles.push_back(row->title);
    return titles;
  }
  // The views the row titled `row` places, from the view the list places it in.
  int rowViews(const std::string& row) const {
    const ui::RenderNode* list = listStack(*presented);
    if (!list) return 0;
    for (const ui::RenderNode& placed : list->children)
      if (holdsLabel(placed, row)) return viewsIn(placed);
    return 0;
  }
  // The rows of the list's column kept apart from the sources: the rows around them. The tile
  // behind them, the column's first view, is drawn at every frame: one shape costs less to fill
  // than to paint.
  int keptBesideSources() const {
    const ui::RenderNode* list = listStack(*presented);
    return list ? static_cast<int>(list->children.size()) - 1 - kRows : 0;
  }
  // The views placed in all the column's rows: those a frame that keeps them draws into or paints
  // from their layers.
  int viewsInKeptRows() const {
    const ui::RenderNode* list = listStack(*presented);
    int views = 0;
    if (list) {
      for (std::size_t i = 1; i < list->children.size(); ++i) views += viewsIn(list->children[i]);
    }
    return views;
  }
  // Where the row now at `place` (top to bottom) is centred.
  ui::Point placeOf(int place) const { return centreOf(titlesInOrder().at(static_cast<std::size_t>(place))); }

  statusdock::testing::CapturedOutput out;
  Bridge bridge;
  Fmt fmt;
  MenubarStore store;
  std::shared_ptr<const PanelActions> actions;
  std::shared_ptr<const ui::RenderNode> presented;
  ui::Point start;
};

// Each drag step lays out the two rows that trade places and the list's own views around them,
// whatever the list holds besides; and the step's frame shows what a host laying the same list
// out afresh shows (the moved rows, their dimming and their dividers).
TEST_F(ManageDragWork, ADragStepLaysOutOnlyTheRowsThatTradePlacesAndShowsWhatAFreshLayoutShows) {
  showList();
  lift(title(5));
  ASSERT_TRUE(presented);
  const int whole = viewsIn(*presented);
  for (int i = 0; i < kRows; ++i) EXPECT_LE(rowViews(title(i)), kMostViewsPerRow) << title(i);

  struct Step {
    const char* name;
    int over;  // the row, by its place in the list, that the pointer moves onto
    std::vector<int> order;
  };
  const Step steps[] = {
      {"onto the row below", 6, {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11}},
      {"back onto its own first place", 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"onto the row above", 4, {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    host().pointer({ui::PointerPhase::dragged, placeOf(step.over)});
    settle();
    std::vector<std::string> expected;
    for (int i : step.order) expected.push_back(title(i));
    ASSERT_EQ(titlesInOrder(), expected);
    const int placed = host().lastLayoutStats().viewsPlaced;
    EXPECT_LE(placed, 2 * kMostViewsPerRow + kMostListViews) << "of " << whole;
    EXPECT_GT(placed, 0);

    // Once the rows have moved to their new places, a host of its own shows the list in the
    // draft order with the same row lifted; the drag goes on in it from here.
    advance(1);
    const std::vector<std::uint32_t> stepped = hostPixels();
    showList();
    lift(title(5));
    advance(1);
    EXPECT_EQ(titlesInOrder(), expected) << "the lift moves nothing";
    const std::vector<std::uint32_t> fresh = hostPixels();
    EXPECT_LE(ui::largestChannelGap(fresh, stepped), kRounding);
    // The layers' rounding touches the rows' antialiased edges alone.
    EXPECT_LT(differing(fresh, stepped), static_cast<long>(fresh.size() * kChannels / 1000));
  }
}

// The same drag with the host checking each frame it draws against the frame drawn afresh: the
// rows on their way to their new places mid-glide, painted from layers or drawn, show what
// drawing every view again shows.
TEST_F(ManageDragWork, EveryFrameOfADragDrawnCheckedShowsWhatTheFrameDrawnAfreshShows) {
  showList();
  host().setReuse(ui::Reuse::checked);
  lift(title(5));
  int frames = 0;
  for (const int over : {6, 5, 6, 4, 5}) {
    SCOPED_TRACE(over);
    host().pointer({ui::PointerPhase::dragged, placeOf(over)});
    settle();
    for (int step = 0; step < 6; ++step) {
      advance(0.05);
      hostPixels();
      ++frames;
      EXPECT_LE(host().lastDrawnApart().largestGap, kRounding) << "frame " << frames;
    }
  }
  EXPECT_GT(host().lastDrawStats().layersPainted, 0) << "the frames were drawn with what was kept";
}

// A frame of a list at rest draws each of the list's own views once (the tile behind the rows
// among them), and paints every row from the layer the frame before drew it into; what it paints
// is the host's own frame.
TEST_F(ManageDragWork, AFrameOfAListAtRestPaintsEveryRowFromItsLayerAndWhatTheHostPaints) {
  showList();
  lift(title(5));
  host().pointer({ui::PointerPhase::dragged, placeOf(6)});
  settle();
  advance(1);
  ASSERT_TRUE(presented);
  // Drawn as a host draws frame after frame: rows drawn afresh, then drawn into layers, then
  // painted from them.
  ui::DrawMemory memory;
  for (int frame = 0; frame < 2; ++frame) {
    testing::drawnPixels(kHostSize, kScale, [&](cairo_t* cr) { ui::drawTree(*presented, cr, kScale, &memory); });
    memory.endFrame();
  }
  ui::DrawStats stats;
  const std::vector<std::uint32_t> counted =
      testing::drawnPixels(kHostSize, kScale, [&](cairo_t* cr) { ui::drawTree(*presented, cr, kScale, &memory, &stats); });
  EXPECT_LE(ui::largestChannelGap(counted, hostPixels()), kRounding);
  EXPECT_EQ(stats.layersPainted, kRows + keptBesideSources());
  EXPECT_EQ(stats.rowsDrawnAfresh, 0);
  EXPECT_EQ(stats.viewsDrawn, viewsIn(*presented) - viewsInKeptRows()) << "each of the list's own views drawn once";
  EXPECT_LE(stats.viewsDrawn, kMostListViews);
}

// Carried back and forth over its neighbour, the dragged row and the row it passes trade places
// at every step, each landing at another place within a device pixel: those two are drawn afresh,
// with what earlier frames worked out (a kept shadow mask is not drawn again), and each of the
// other rows is painted from its layer. Each step's frame, drawn with the memory of the steps
// before, is what a host of its own shows of the list in that order with the row lifted.
TEST_F(ManageDragWork, EachDragStepDrawsAfreshTheTwoRowsThatTradePlacesAndShowsWhatAFreshHostShows) {
  showList();
  lift(title(5));
  ASSERT_TRUE(presented);
  ui::DrawMemory memory;
  const auto drawCounted = [&](ui::DrawStats& stats) {
    const std::vector<std::uint32_t> drawn =
        testing::drawnPixels(kHostSize, kScale, [&](cairo_t* cr) { ui::drawTree(*presented, cr, kScale, &memory, &stats); });
    memory.endFrame();
    return drawn;
  };
  // The lifted row shown on two frames: each row is drawn, then drawn into its layer.
  for (int frame = 0; frame < 2; ++frame) {
    ui::DrawStats stats;
    drawCounted(stats);
    EXPECT_EQ(stats.rowsDrawnAfresh, kRows + keptBesideSources());
  }

  struct Step {
    const char* name;
    int over;     // the row, by its place in the list, that the pointer moves onto
    int below;    // the place of the lower of the two rows that trade places
    int afresh;   // rows drawn rather than painted: the two, and one that has come to rest
  };
  const Step steps[] = {
      {"onto the row below", 6, 6, 2},
      {"back onto its own first place", 5, 6, 2},
      {"onto the row below again", 6, 6, 2},
      {"back again", 5, 6, 2},
      // The row below, back where it was on the frame before, is drawn into its layer.
      {"onto the row above", 4, 5, 3},
      {"back from above", 5, 5, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    host().pointer({ui::PointerPhase::dragged, placeOf(step.over)});
    settle();
    advance(1);  // the rows glide to their new places
    ui::DrawStats stats;
    const std::vector<std::uint32_t> counted = drawCounted(stats);
    EXPECT_EQ(stats.rowsDrawnAfresh, step.afresh);
    EXPECT_EQ(stats.layersPainted, kRows + keptBesideSources() - step.afresh);
    // The views drawn are the list's own and those of the two rows that moved, each once (a row
    // drawn into its layer is drawn there, not onto the frame).
    const std::vector<std::string> order = titlesInOrder();
    const int moved = rowViews(order[static_cast<std::size_t>(step.below) - 1]) +
                      rowViews(order[static_cast<std::size_t>(step.below)]);
    EXPECT_EQ(stats.viewsDrawn, viewsIn(*presented) - viewsInKeptRows() + moved);

    const std::vector<std::uint32_t> shown = hostPixels();
    const std::vector<std::uint32_t> fresh = freshPixels(title(5));
    EXPECT_LE(ui::largestChannelGap(counted, fresh), kRounding);
    EXPECT_LE(ui::largestChannelGap(shown, fresh), kRounding) << "the host's own frame";
  }
}

}  // namespace
}  // namespace statusdock::panel::manage_drag_work_test
