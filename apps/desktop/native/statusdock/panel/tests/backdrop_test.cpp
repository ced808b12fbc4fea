// The panel's backdrop (a tint and two glows across the whole panel) under a page whose tube
// ripples: drawn into a layer once per size and appearance and painted from it frame after
// frame, each frame the pixels of the panel drawn afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/menubar_panel.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/tests/corner_gaps.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/panel_root.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "ui/layout.h"
#include "ui/tests/host_fixture.h"

namespace statusdock::panel {
namespace {

constexpr double kScale = 2;
constexpr double kTubePeriod = 1.0 / 30;
constexpr int kCornerPixels = static_cast<int>(testing::kPanelCornerRadius * kScale);
using testing::kCornerEdgeGap;
using testing::kRounding;

class PanelBackdrop : public ui::testing::HostTest {
 protected:
  void SetUp() override {
    base::Json json = statusdock::testing::validViewJson();
    json["sources"][0]["active"] = true;  // its tube ripples for as long as the panel shows it
    std::string error;
    const std::optional<MBView> view = MBView::fromJson(json, error);
    ASSERT_TRUE(view) << error;
    store.apply(*view);
    store.panelVisible.set(true);
    auto actions = std::make_shared<const PanelActions>(
        PanelActions{.emitAndClose = [](const base::Json&) {},
                     .openApp = [] {},
                     .logo = [](const std::string&, ui::Color, double size) { return ui::spacer(0).frame(size, size); },
                     .statusIcon = nullptr});
    show(PanelBackground::around(panelRoot(store, std::move(actions))), {360, 560});
    advance(3);  // the opening wave settles; the ripple goes on
  }

  // One period of the ripple, then the frame drawn with what the host keeps; what it cost.
  ui::DrawStats nextFrame() {
    advance(kTubePeriod);
    frame = testing::drawnPixels(host(), kScale);
    return host().lastDrawStats();
  }

  statusdock::testing::CapturedOutput output;
  Bridge bridge = output.bridge();
  Fmt fmt{[] { return statusdock::Date{}; }};
  MenubarStore store{bridge, fmt};
  std::vector<std::uint32_t> frame;
};

TEST_F(PanelBackdrop, IsDrawnOncePerSizeAndAppearanceAndPaintedFromItsLayerWhileTheTubeRipples) {
  // The backdrop's views are held in a layer of their own (the panel keeps other still drawings
  // in theirs): one layer holds both glows.
  const auto glows = [](const base::Json& root) {
    return ui::testing::findAll(root, [](const base::Json& n) {
      return n.contains("fill") && n["fill"].is_object() && n["fill"].contains("radialGradient");
    });
  };
  std::vector<base::Json> kept = ui::testing::ofKind(dump(), "stillLayer");
  std::erase_if(kept, [&](const base::Json& layer) { return glows(layer).empty(); });
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(glows(kept[0]).size(), 2u) << kept[0].dump();

  enum class Shown { afresh, intoLayer, painted };
  struct Step {
    const char* what;
    std::function<void()> change;
    Shown shown;
  };
  const std::vector<Step> steps{
      {"the first frame", [] {}, Shown::afresh},
      {"the second", [] {}, Shown::intoLayer},
      {"rippling", [] {}, Shown::painted},
      {"rippling on", [] {}, Shown::painted},
      {"the store publishes again", [this] { store.fillToken.set(store.fillToken.get()); }, Shown::painted},
      {"a taller panel", [this] { host().setSize({360, 600}); }, Shown::afresh},
      {"taller again", [] {}, Shown::intoLayer},
      {"rippling at that size", [] {}, Shown::painted},
      {"the dark appearance",
       [this] {
         ui::Environment dark;
         dark.appearance = ui::Appearance::dark;
         host().setEnvironment(dark);
       },
       Shown::afresh},
      {"dark again", [] {}, Shown::intoLayer},
      {"rippling in the dark", [] {}, Shown::painted},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    const ui::DrawStats stats = nextFrame();
    if (s.shown == Shown::intoLayer) {
      EXPECT_GE(stats.layersMade, 1);
    }
    if (s.shown == Shown::painted) {
      // The rippling cell changes at every frame and is never kept: no layer is made, and the
      // backdrop is painted from the one it has.
      EXPECT_EQ(stats.layersMade, 0);
      EXPECT_GE(stats.layersPainted, 1);
    }
    const ui::Bitmap fresh = host().rasterize(kScale);
    const testing::CornerGaps gaps = testing::gapsBetween(frame, fresh.pixels, fresh.width, kCornerPixels);
    EXPECT_LE(gaps.inside, kRounding);
    EXPECT_LE(gaps.corners, kCornerEdgeGap);
  }
}

}  // namespace
}  // namespace statusdock::panel
