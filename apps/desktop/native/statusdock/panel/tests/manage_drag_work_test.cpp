// What a drag over the manage page's list costs, counted in views: a step that makes two rows
// trade places lays out those two rows and the list around them, and a frame draws no more
// views than the rows hold; each checked against a host that lays out and draws the same list
// afresh, pixel for pixel.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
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
#include "ui/draw/draw_memory.h"
#include "ui/draw/gobject_handles.h"
#include "ui/input.h"
#include "ui/node.h"

namespace statusdock::panel {
namespace {

constexpr int kRows = 12;
constexpr double kWidth = 344;
constexpr double kScale = 2;
// The views one row places: its component and identity, its handlers, dimming and hover
// background, the handle, logo tile, texts, value and switch, and the divider above every row
// but the first. A view that only passes its child through costs every layout, frame and hit
// test of the list once per row.
constexpr int kMostViewsPerRow = 44;
// The views around the rows: the tile, the list's component, padding and stack, and what the
// panel sets around the list.
constexpr int kMostListViews = 12;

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

// The list's stack: the first view holding a child for each row.
const ui::RenderNode* listStack(const ui::RenderNode& n) {
  if (n.children.size() == kRows) return &n;
  for (const ui::RenderNode& c : n.children)
    if (const ui::RenderNode* found = listStack(c)) return found;
  return nullptr;
}

std::string title(int i) { return "Source " + std::to_string(i + 1); }

// The pixels of what `draw` paints at kScale onto a clear surface of `size`.
template <class Draw>
std::vector<std::uint8_t> pixels(ui::Size size, Draw draw) {
  const int w = static_cast<int>(std::ceil(size.width * kScale)), h = static_cast<int>(std::ceil(size.height * kScale));
  ui::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  {
    ui::CairoPtr cr(cairo_create(surface.get()));
    draw(cr.get());
  }
  cairo_surface_flush(surface.get());
  const std::uint8_t* data = cairo_image_surface_get_data(surface.get());
  return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get())) * h};
}

// How many bytes of two drawings of one size differ.
long differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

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
  // Shows the list, and keeps the tree the host presents from then on.
  void showList() {
    show(tile(sourceList(store), 14).frame(kWidth, std::nullopt, ui::Alignment::topLeading()).environment(kPanelActionsKey, actions),
         {kWidth, 600});
    settle();
    host().setOnPresented([this](std::shared_ptr<const ui::RenderNode> shown) { presented = std::move(shown); });
  }
  // Presses on the row titled `row` and moves far enough to carry it: the row is dimmed, no row moves.
  void lift(const std::string& row) {
    start = centreOf(row);
    host().pointer({ui::PointerPhase::down, start});
    host().pointer({ui::PointerPhase::dragged, {start.x, start.y + ui::kDragItemDistance + 1}});
    settle();
  }
  ui::Size listSize() const { return ui::testing::frameOf(dump()).size(); }
  std::vector<std::uint8_t> hostPixels() {
    return pixels(listSize(), [this](cairo_t* cr) { host().draw(cr, kScale); });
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
// whatever the list holds besides; and the step's frame shows, pixel for pixel, what a host
// laying the same list out afresh shows (the moved rows, their dimming and their dividers).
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
    const std::vector<std::uint8_t> stepped = hostPixels();
    showList();
    lift(title(5));
    advance(1);
    EXPECT_EQ(titlesInOrder(), expected) << "the lift moves nothing";
    EXPECT_EQ(differing(hostPixels(), stepped), 0);
  }
}

// A frame draws each placed view once and no more (a kept shadow mask is not drawn again), and
// no more views than the rows and the list hold. Drawn with the views counted, the frame is the
// host's own, pixel for pixel.
TEST_F(ManageDragWork, AFrameDrawsTheRowsViewsOnceAndPaintsWhatTheHostPaints) {
  showList();
  lift(title(5));
  host().pointer({ui::PointerPhase::dragged, placeOf(6)});
  settle();
  ASSERT_TRUE(presented);
  // Drawn twice with what the first drawing worked out, as a host draws frame after frame: the
  // shadows' masks are kept, not drawn again.
  ui::DrawMemory memory;
  pixels(listSize(), [&](cairo_t* cr) { ui::drawTree(*presented, cr, kScale, &memory); });
  memory.endFrame();
  ui::DrawStats stats;
  const std::vector<std::uint8_t> counted =
      pixels(listSize(), [&](cairo_t* cr) { ui::drawTree(*presented, cr, kScale, &memory, &stats); });
  EXPECT_EQ(differing(counted, hostPixels()), 0);
  EXPECT_EQ(stats.viewsDrawn, viewsIn(*presented)) << "each placed view drawn once";
  EXPECT_LE(stats.viewsDrawn, kRows * kMostViewsPerRow + kMostListViews);
}

}  // namespace
}  // namespace statusdock::panel
