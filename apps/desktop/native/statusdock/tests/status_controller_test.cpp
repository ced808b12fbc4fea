// Opening and closing the panel: what the store and the host see of it, and the panel window
// under the status button, on the virtual clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/desktop/native/statusdock/panel_root.h"
#include "apps/desktop/native/statusdock/records.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "ui/view_host.h"

namespace statusdock {
namespace {

using namespace std::chrono_literals;
using testing::CapturedOutput;
namespace app = platform::app;

class ControllerTest : public ::testing::Test {
 protected:
  platform::VirtualClock clock;
  CapturedOutput output;
  Bridge bridge = output.bridge();
  Fmt fmt{[] { return Date{}; }};
  MenubarStore store{bridge, fmt};
  StatusController controller{store, bridge};
};

TEST_F(ControllerTest, OpenResetsThePageChoosesTabAndMovesTheFillToken) {
  store.go(Page::manage());
  controller.open();
  EXPECT_TRUE(store.panelVisible.get());
  EXPECT_EQ(store.page.get(), Page::main());
  EXPECT_EQ(store.taskTab.get(), TaskTab::usage);
  EXPECT_EQ(store.fillToken.get(), 1);
  EXPECT_EQ(output.out, std::vector<std::string>{"{\"open\":true,\"type\":\"panel\"}\n"});

  controller.open();  // already open: nothing
  EXPECT_EQ(store.fillToken.get(), 1);
  EXPECT_EQ(output.out.size(), 1u);
}

TEST_F(ControllerTest, CloseWritesAtOnceAndClearsTheStoreAfterTheFade) {
  controller.close();  // not open: nothing
  EXPECT_TRUE(output.out.empty());

  controller.open();
  store.draftOrder.set(std::vector<std::string>{"b", "a"});
  store.go(Page::usage());
  controller.close();
  EXPECT_EQ(output.out.back(), "{\"open\":false,\"type\":\"panel\"}\n");
  ASSERT_TRUE(clock.advance(StatusController::kCloseDuration - 1ms));
  EXPECT_TRUE(store.panelVisible.get());
  ASSERT_TRUE(clock.advance(1ms));
  EXPECT_FALSE(store.panelVisible.get());
  EXPECT_EQ(store.page.get(), Page::main());
  EXPECT_FALSE(store.draftOrder.get());
}

TEST_F(ControllerTest, ReopeningDuringTheFadeKeepsThePanel) {
  controller.open();
  controller.close();
  controller.open();
  ASSERT_TRUE(clock.advance(1s));
  EXPECT_TRUE(store.panelVisible.get());
  EXPECT_EQ(store.fillToken.get(), 2);
  EXPECT_EQ(output.out.size(), 3u);
}

TEST_F(ControllerTest, ForcedShortLayoutIsSetOnOpen) {
  controller.setForceShort(true);
  controller.open();
  EXPECT_TRUE(store.shortLayout.get());
}

// The default screen: visible frame (0, 74, 1512, 870) under a menu bar whose bottom is at 944;
// the button stands near its right end, so the panel keeps 12 points from the right edge and
// hangs 6 points under the menu bar.
constexpr platform::Rect kOpenFrame{1132, 298, 368, 640};

TEST_F(ControllerTest, StatusItemIsCreatedWithItsNameAndAnAction) {
  ASSERT_NE(controller.statusItem(), nullptr);
  EXPECT_EQ(controller.statusItem()->autosaveName(), "tavik.menubar.primary");
  EXPECT_EQ(controller.statusItem()->button().accessibilityLabel(), "Tavik");
  EXPECT_TRUE(controller.statusItem()->button().frameInScreen());
}

TEST_F(ControllerTest, OpenDropsThePanelIntoPlaceAndFadesItIn) {
  controller.open();
  app::Window* panel = controller.panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->isKey());
  EXPECT_TRUE(controller.statusItem()->button().isHighlighted());
  EXPECT_EQ(panel->frame(), (platform::Rect{1132, 304, 368, 640}));
  EXPECT_EQ(panel->alpha(), 0);
  ASSERT_TRUE(clock.advance(110ms));
  EXPECT_GT(panel->alpha(), 0.5);  // the curve is fast at first
  EXPECT_LT(panel->alpha(), 1);
  ASSERT_TRUE(clock.advance(110ms));
  EXPECT_EQ(panel->frame(), kOpenFrame);
  EXPECT_EQ(panel->alpha(), 1);
}

TEST_F(ControllerTest, CloseFadesThePanelOutThenOrdersItOut) {
  controller.open();
  ASSERT_TRUE(clock.advance(1s));
  controller.close();
  app::Window* panel = controller.panel();
  EXPECT_FALSE(controller.statusItem()->button().isHighlighted());
  ASSERT_TRUE(clock.advance(80ms));
  EXPECT_GT(panel->alpha(), 0);
  EXPECT_LT(panel->alpha(), 1);
  EXPECT_TRUE(panel->isVisible());
  ASSERT_TRUE(clock.advance(80ms));
  EXPECT_EQ(panel->alpha(), 0);
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(ControllerTest, ReopeningDuringTheFadeEndsOnScreenAndOpaque) {
  controller.open();
  ASSERT_TRUE(clock.advance(1s));
  controller.close();
  ASSERT_TRUE(clock.advance(80ms));
  controller.open();
  ASSERT_TRUE(clock.advance(1s));
  EXPECT_TRUE(controller.panel()->isVisible());
  EXPECT_EQ(controller.panel()->alpha(), 1);
  EXPECT_EQ(controller.panel()->frame(), kOpenFrame);
}

TEST_F(ControllerTest, AskedHeightsResizeTheOpenPanelFromItsTop) {
  controller.open();
  ASSERT_TRUE(clock.advance(1s));
  controller.pageAskedForHeight(500);  // the main page's lands at once
  ASSERT_TRUE(clock.advance(1ms));
  EXPECT_EQ(controller.panel()->frame(), (platform::Rect{1132, 438, 368, 500}));

  store.go(Page::usage());  // not asked yet: the main page's height, so nothing moves
  ASSERT_TRUE(clock.advance(1ms));
  EXPECT_EQ(controller.panel()->frame().height, 500);
  controller.pageAskedForHeight(300);  // a change of height animates over 0.25 s
  ASSERT_TRUE(clock.advance(125ms));
  EXPECT_GT(controller.panel()->frame().height, 300);
  EXPECT_LT(controller.panel()->frame().height, 500);
  ASSERT_TRUE(clock.advance(125ms));
  EXPECT_EQ(controller.panel()->frame(), (platform::Rect{1132, 638, 368, 300}));

  // Back on the main page, and on the usage page again: each is placed at the height it asked
  // for last.
  store.go(Page::main());
  ASSERT_TRUE(clock.advance(1s));
  EXPECT_EQ(controller.panel()->frame().height, 500);
  store.go(Page::usage());
  ASSERT_TRUE(clock.advance(1s));
  EXPECT_EQ(controller.panel()->frame().height, 300);
}

TEST_F(ControllerTest, LosingKeyClosesUnlessPinned) {
  auto other = app::Window::create({.contentRect = {100, 100, 200, 200}});
  ASSERT_NE(other, nullptr);
  controller.open();
  ASSERT_TRUE(clock.advance(1s));
  other->makeKeyAndOrderFront();
  EXPECT_FALSE(controller.isOpen());
  EXPECT_EQ(output.out.back(), "{\"open\":false,\"type\":\"panel\"}\n");

  bool ready = false;
  controller.openForPreview(Page::usage(), [&] { ready = true; });
  ASSERT_TRUE(clock.advance(1s));
  other->makeKeyAndOrderFront();
  EXPECT_TRUE(controller.isOpen());
  EXPECT_FALSE(ready);
  ASSERT_TRUE(clock.advance(200ms));
  EXPECT_TRUE(ready);
  EXPECT_EQ(store.page.get(), Page::usage());
}

TEST_F(ControllerTest, OpenAppWritesItsEventThenCloses) {
  controller.open();
  controller.openApp();
  ASSERT_EQ(output.out.size(), 3u);
  EXPECT_EQ(output.out[1], "{\"type\":\"open-app\"}\n");
  EXPECT_EQ(output.out[2], "{\"open\":false,\"type\":\"panel\"}\n");
}

// Built again from a store that did not change, the panel is shown as it was placed: every value
// it hands down compares equal to the last build's, so nothing is laid out anew.
TEST_F(ControllerTest, ThePanelRebuiltFromAnUnchangedStoreKeepsItsPlacedViews) {
  std::string error;
  std::optional<MBView> view = MBView::fromJson(testing::validViewJson(), error);
  ASSERT_TRUE(view) << error;
  store.apply(*view);
  ui::ViewHost host(panelRoot(store, std::make_shared<const panel::PanelActions>()), {360, 600});
  ASSERT_GT(host.lastLayoutStats().viewsPlaced, 0);
  host.invalidate();
  host.flush();
  EXPECT_EQ(host.lastLayoutStats().viewsPlaced, 0);
}

}  // namespace
}  // namespace statusdock
