// What a frame of the open panel costs while one source's tube ripples, counted in views and
// layers, with 1, 8 and 64 sources: the rippling cell is the one part of the page drawn afresh,
// what stands still around it (the backdrop, the wordmark, the other cells, the rippling tube's
// well and logo) is painted from layers kept for it, and the sources out of sight cost nothing;
// each frame shows what the same panel drawn afresh shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/num_font.h"
#include "apps/desktop/native/statusdock/panel/panel_assets.h"
#include "apps/desktop/native/statusdock/panel/source_cells.h"
#include "apps/desktop/native/statusdock/panel/tests/corner_gaps.h"
#include "apps/desktop/native/statusdock/panel/tests/open_panel.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/panel/tube_view.h"
#include "apps/desktop/native/statusdock/panel/wordmark.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "testkit/build_paths.h"
#include "ui/tests/channel_gap.h"
#include "ui/tests/host_fixture.h"
#include "ui/window_hosting.h"

namespace statusdock::panel::panel_frame_work_test {
namespace {

constexpr double kScale = 2;
constexpr double kTubePeriod = 1.0 / 30;
constexpr int kCornerPixels = static_cast<int>(testing::kPanelCornerRadius * kScale);
using testing::kCornerEdgeGap;
using testing::kRounding;

// The first source is active (its tube ripples); the others stand still after it.
base::Json sceneView(int sources) {
  base::Json view = statusdock::testing::validViewJson();
  base::Json& first = view["sources"][0];
  first["active"] = true;
  first["fill"] = 0.5;
  statusdock::testing::addStillSources(view, sources);
  return view;
}

// The real panel of a status controller, opened over a scene on the virtual clock.
class OpenedPanel : public testing::ControlledPanel {
 public:
  explicit OpenedPanel(int sources) {
    std::string error;
    const auto view = MBView::fromJson(sceneView(sources), error);
    EXPECT_TRUE(view) << error;
    if (view) store.apply(*view);
    advance(0.01);
    controller.open();
    advance(10);  // the opening waves settle; the ripple goes on
  }
  void advance(double s) { EXPECT_TRUE(clock.advance(platform::seconds(s))); }
  platform::app::WindowContent& content() { return *controller.panel()->content(); }
  ui::ViewHost& host() { return dynamic_cast<ui::WindowHosting&>(content()).host(); }

  // One period of the ripple, then the frame drawn as the panel's window draws it.
  std::vector<std::uint32_t> nextFrame() {
    advance(kTubePeriod);
    const platform::Rect frame = controller.panel()->frame();
    return testing::drawnPixels(content(), {frame.width, frame.height}, kScale);
  }
};

// The views a frame draws with one source, the rippling cell and the page around it; more
// sources add the cells and rows in sight, each painted from its layer (a view drawn), and
// nothing for those out of sight.
constexpr double kMostGrowthWithSources = 1.25;

TEST(PanelFrameWork, ARipplingFrameDrawsAfreshOnlyTheRipplingCellWhateverTheSourcesBelowIt) {
  struct Scene {
    const char* what;
    int sources;
  };
  const Scene scenes[] = {{"one source", 1}, {"eight sources", 8}, {"sixty-four sources", 64}};
  int oneSource = 0;
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.what);
    OpenedPanel panel(scene.sources);
    // The first frames draw what stands still and keep it.
    for (int warm = 0; warm < 2; ++warm) panel.nextFrame();
    for (int period = 0; period < 4; ++period) {
      const std::vector<std::uint32_t> frame = panel.nextFrame();
      const ui::DrawStats stats = panel.host().lastDrawStats();
      // Nothing new to keep, and of the page's rows only the one holding the rippling cell is
      // drawn afresh.
      EXPECT_EQ(stats.layersMade, 0);
      EXPECT_EQ(stats.rowsDrawnAfresh, 1);
      if (oneSource == 0) oneSource = stats.viewsDrawn;
      EXPECT_LE(stats.viewsDrawn, oneSource * kMostGrowthWithSources);
      const ui::Bitmap fresh = panel.host().rasterize(kScale);
      const testing::CornerGaps gaps = testing::gapsBetween(frame, fresh.pixels, fresh.width, kCornerPixels);
      EXPECT_LE(gaps.inside, kRounding);
      EXPECT_LE(gaps.corners, kCornerEdgeGap);
    }
  }
}

// Drawings that cost far more than their pixels and stand still while a tube's surface moves
// beside or over them, each shown alone: drawn into a layer once, then painted from it at every
// frame of the ripple, each frame what a drawing afresh shows.
class StillDrawings : public ui::testing::HostTest {
 protected:
  std::vector<std::uint32_t> drawFrame() { return testing::drawnPixels(host(), kScale); }
};

TEST_F(StillDrawings, ArePaintedFromTheirLayersWhileATubeRipples) {
  Tube rippling;
  rippling.fill = 0.5;
  rippling.active = true;
  const auto wordmarks = std::make_shared<const WordmarkImages>(PanelAssets::process().wordmark);
  // A source's logo: a picture drawn from its outlines, in the ink colour.
  const std::optional<ui::ImageData> mark = ui::ImageData::fromSvg(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><circle cx="12" cy="12" r="9"/></svg>)");
  ASSERT_TRUE(mark);
  const LogoFn logo = [&mark](const std::string&, ui::Color tint, double size) {
    return ui::image(*mark, {.resizable = true, .contentMode = ui::ContentMode::fit, .isTemplate = true})
        .foregroundColor(tint)
        .frame(size, size);
  };
  MBCell source;
  source.id = "a";
  source.kind = "plan";
  source.name = "Alpha";
  source.level = "ok";
  source.fill = 0.5;
  source.active = true;
  source.when = "3d";
  struct Case {
    const char* what;
    std::function<ui::View()> view;
    ui::Size size;
    int stillDrawings;
  };
  const Case cases[] = {
      // The well's gradient under its inner shadow, below the rippling surface.
      {"a rippling tube's well", [&] { return tubeView(rippling); }, {60, 120}, 1},
      // A large picture scaled down through a filter.
      // The tube's well and the cell's logo, beside the rippling surface.
      {"a cell around a rippling tube",
       [&] {
         return cellView(source, 0, 0, 104, [] {}, logo)
             .environment(kNumFontKey, NumFont::registerFaces(testkit::buildBinDir()));
       },
       {60, 200},
       2},
      {"the wordmark", [&] { return wordmark().frame(std::nullopt, 13).environment(kWordmarkKey, wordmarks); }, {80, 20}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    show(c.view(), c.size);
    advance(10);  // past a tube's opening wave; its ripple goes on
    for (int warm = 0; warm < 2; ++warm) {
      advance(kTubePeriod);
      drawFrame();
    }
    for (int period = 0; period < 3; ++period) {
      advance(kTubePeriod);
      const std::vector<std::uint32_t> frame = drawFrame();
      const ui::DrawStats stats = host().lastDrawStats();
      EXPECT_EQ(stats.layersMade, 0);
      EXPECT_GE(stats.layersPainted, c.stillDrawings);
      EXPECT_LE(ui::largestChannelGap(frame, host().rasterize(kScale).pixels), kRounding);
    }
  }
}

}  // namespace
}  // namespace statusdock::panel::panel_frame_work_test
