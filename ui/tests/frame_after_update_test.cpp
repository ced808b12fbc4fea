// The frame a view host draws after an update, counted rather than timed: an update that changes
// nothing in sight draws what the frame at rest draws and makes no layer; a row changed in sight
// is the one row drawn afresh; the frame draws the very tree the window was handed at the
// rebuild, not another copy of it; and every frame shows the pixels of a host built afresh with
// the same state at the same moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "graphics/gobject_handles.h"
#include "ui/internal/node.h"
#include "ui/shape_view.h"
#include "ui/stepped_timeline.h"
#include "ui/tests/channel_gap.h"
#include "ui/text_view.h"
#include "ui/view_host.h"

namespace ui::frame_after_update_test {
namespace {

constexpr Size kSize{240, 300};
constexpr double kScale = 2;
constexpr int kRows = 16;
constexpr double kRowHeight = 44;
// Drawn through a layer, an antialiased edge may round a level of a channel apart.
constexpr int kRounding = 1;

// What the island shows: which rows show another detail, and a value it reads but does not show
// (the host's clock, say).
struct Shown {
  std::vector<int> changedRows;
  int unseen = 0;
};

View cardContent(int i, bool changed, platform::MonoTime start) {
  std::vector<View> layers{
      fill(Shape::roundedRectangle(10), Color::hex(0x1c1c1e)),
      fill(Shape::circle(), Color::hex(0xff9f0a)).frame(12, 12).offset(10, 16),
      text("Session " + std::to_string(i + 1)).foregroundColor(Color::white(1)).offset(30, 6),
      text(changed ? "Running the tests again" : "Running the tests")
          .foregroundColor(Color::white(0.6))
          .font(Font::system(11))
          .offset(30, 24)};
  // The first row runs: a mark that steps along, so every frame the host presents makes its
  // own the views on the way down to it, through the list.
  if (i == 0) {
    layers.push_back(steppedTimeline(start, platform::seconds(0.1), [](platform::Duration elapsed) {
      return fill(Shape::circle(), Color::hex(0x30d158))
          .frame(6, 6)
          .offset(std::fmod(std::floor(platform::toSeconds(elapsed) * 10), 8) * 2, 0)
          .frame(24, 6, Alignment::leading())
          .offset(190, 6);
    }));
  }
  return zStack(std::move(layers), Alignment::topLeading()).frame(kSize.width - 16, kRowHeight - 4, Alignment::topLeading());
}

// A row is a component of what it shows, as a session's row is: built again only when that changes.
View card(int i, bool changed, platform::MonoTime start) {
  const std::string shows = std::to_string(i) + (changed ? " again" : "");
  return component("Card", shows, [i, changed, start](Component&, const std::string&) {
           return cardContent(i, changed, start);
         })
      .id("row " + std::to_string(i));
}

// A panel as the island draws its list: a dark ground, and the rows in a scroll view clipped to
// the panel's rounded outline.
struct Island {
  platform::MonoTime start;
  std::optional<State<Shown>> shown;

  View root() {
    return component("Island", [this](Component& c) {
      const State<Shown> s = c.state("shown", Shown{});
      shown = s;
      const Shown& now = *s;
      std::vector<View> rows;
      for (int i = 0; i < kRows; ++i) {
        const bool changed = std::find(now.changedRows.begin(), now.changedRows.end(), i) != now.changedRows.end();
        rows.push_back(card(i, changed, start));
      }
      return zStack({fill(Shape::roundedRectangle(24), Color::black()),
                     scrollView(vStack(std::move(rows), HorizontalAlignment::center(), 4)).padding(8).clipShape(
                         Shape::roundedRectangle(24))})
          .frame(kSize.width, kSize.height);
    });
  }
};

// A host as a window keeps one: it holds the tree it was last handed, and draws into its buffer.
class Window {
 public:
  explicit Window(Island& island, const Shown& shown = {}) {
    host = std::make_unique<ViewHost>(island.root(), kSize);
    host->setOnPresented([this](std::shared_ptr<const RenderNode> tree) { held = std::move(tree); });
    if (!shown.changedRows.empty() || shown.unseen != 0) {
      island.shown->set(shown);
      host->flush();
    }
  }

  // What the host presents at this moment, as a window newly given its hook is handed.
  std::shared_ptr<const RenderNode> presentedNow() {
    host->setOnPresented([this](std::shared_ptr<const RenderNode> tree) { held = std::move(tree); });
    return held;
  }

  void draw() {
    graphics::CairoPtr cr(cairo_create(surface.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    host->draw(cr.get(), kScale);
  }

  std::unique_ptr<ViewHost> host;
  std::shared_ptr<const RenderNode> held;
  graphics::SurfacePtr surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kSize.width * kScale),
                                                static_cast<int>(kSize.height * kScale))};
};

TEST(FrameAfterUpdate, DrawsWhatTheFrameAtRestDrawsAndOnlyTheRowsChangedInSightAfresh) {
  platform::VirtualClock clock;
  Island island{platform::monotonicNow(), std::nullopt};
  Window window(island);
  // Two frames at rest: the rows shown alike twice are drawn into their layers.
  window.draw();
  window.draw();
  window.draw();
  const DrawStats rest = window.host->lastDrawStats();
  ASSERT_GT(rest.layersPainted, 3) << "the rows in sight are painted from layers at rest";
  ASSERT_EQ(rest.rowsDrawnAfresh, 0);
  ASSERT_EQ(rest.layersMade, 0);

  enum class Afresh { none, one };
  struct Step {
    const char* what;
    std::function<void(Shown&)> change;
    Afresh afresh;
  };
  const std::vector<Step> steps{
      {"an update that changes nothing shown", [](Shown& s) { ++s.unseen; }, Afresh::none},
      {"the same again", [](Shown& s) { ++s.unseen; }, Afresh::none},
      {"a row out of sight changed", [](Shown& s) { s.changedRows = {12}; }, Afresh::none},
      {"a row in sight changed", [](Shown& s) { s.changedRows = {12, 2}; }, Afresh::one},
      {"an update after it that changes nothing shown", [](Shown& s) { ++s.unseen; }, Afresh::none},
      {"and another", [](Shown& s) { ++s.unseen; }, Afresh::none},
      {"the running row's detail changed", [](Shown& s) { s.changedRows = {12, 2, 0}; }, Afresh::one},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Shown next = island.shown->get();
    step.change(next);
    island.shown->set(next);
    ASSERT_TRUE(clock.advance(platform::Duration::zero()));
    const std::shared_ptr<const RenderNode> handed = window.held;
    window.draw();
    const DrawStats frame = window.host->lastDrawStats();
    // The tree handed to the window at the rebuild is the tree drawn and shown at this moment: no
    // second copy of the views on the way to the running mark, nor of where they draw.
    EXPECT_EQ(window.presentedNow().get(), handed.get());
    EXPECT_EQ(frame.layersMade, 0);
    EXPECT_EQ(frame.layersPainted + frame.rowsDrawnAfresh, rest.layersPainted + rest.rowsDrawnAfresh);
    switch (step.afresh) {
      case Afresh::none:
        EXPECT_EQ(frame.rowsDrawnAfresh, 0);
        EXPECT_EQ(frame.viewsDrawn, rest.viewsDrawn);
        break;
      case Afresh::one:
        EXPECT_EQ(frame.rowsDrawnAfresh, 1);
        EXPECT_GT(frame.viewsDrawn, rest.viewsDrawn);
        break;
    }
    // Drawn again at the same moment, it works out nothing anew; a changed row, shown alike on
    // two frames now, goes into its layer.
    window.draw();
    EXPECT_EQ(window.host->lastDrawStats().extentsWorkedOut, 0);
    EXPECT_EQ(window.host->lastDrawStats().layersMade, step.afresh == Afresh::one ? 1 : 0);
    // The pixels of a host built with what is shown now, drawn once without any memory.
    Island again{island.start, std::nullopt};
    Window fresh(again, island.shown->get());
    fresh.draw();
    EXPECT_LE(largestChannelGap(pixelsOf(window.surface.get()), pixelsOf(fresh.surface.get())), kRounding);
  }
}

}  // namespace
}  // namespace ui::frame_after_update_test
