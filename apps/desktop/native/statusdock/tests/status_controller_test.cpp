// Opening and closing the panel as far as the store and the host see it.
#include <gtest/gtest.h>

#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/tests/harness.h"

namespace statusdock {
namespace {

using testing::CapturedOutput;
using testing::ManualScheduler;

class ControllerTest : public ::testing::Test {
 protected:
  CapturedOutput output;
  Bridge bridge = output.bridge();
  ManualScheduler scheduler;
  Fmt fmt{[] { return Date{}; }};
  MenubarStore store{bridge, scheduler, fmt};
  StatusController controller{store, bridge, scheduler};
};

TEST_F(ControllerTest, OpenResetsThePageChoosesTabAndMovesTheFillToken) {
  store.go(Page::manage());
  controller.open();
  EXPECT_TRUE(store.panelVisible());
  EXPECT_EQ(store.page(), Page::main());
  EXPECT_EQ(store.taskTab(), TaskTab::usage);
  EXPECT_EQ(store.fillToken(), 1);
  EXPECT_EQ(output.out, std::vector<std::string>{"{\"open\":true,\"type\":\"panel\"}\n"});

  controller.open();  // already open: nothing
  EXPECT_EQ(store.fillToken(), 1);
  EXPECT_EQ(output.out.size(), 1u);
}

TEST_F(ControllerTest, CloseWritesAtOnceAndClearsTheStoreAfterTheFade) {
  controller.close();  // not open: nothing
  EXPECT_TRUE(output.out.empty());

  controller.open();
  store.setDraftOrder(std::vector<std::string>{"b", "a"});
  store.go(Page::usage());
  controller.close();
  EXPECT_EQ(output.out.back(), "{\"open\":false,\"type\":\"panel\"}\n");
  EXPECT_TRUE(store.panelVisible());
  scheduler.advance(StatusController::kCloseDuration);
  EXPECT_FALSE(store.panelVisible());
  EXPECT_EQ(store.page(), Page::main());
  EXPECT_FALSE(store.draftOrder());
}

TEST_F(ControllerTest, ReopeningDuringTheFadeKeepsThePanel) {
  controller.open();
  controller.close();
  controller.open();
  scheduler.advance(1.0);
  EXPECT_TRUE(store.panelVisible());
  EXPECT_EQ(store.fillToken(), 2);
  EXPECT_EQ(output.out.size(), 3u);
}

TEST_F(ControllerTest, ForcedShortLayoutIsSetOnOpen) {
  controller.setForceShort(true);
  controller.open();
  EXPECT_TRUE(store.shortLayout());
}

TEST_F(ControllerTest, OpenAppWritesItsEventThenCloses) {
  controller.open();
  controller.openApp();
  ASSERT_EQ(output.out.size(), 3u);
  EXPECT_EQ(output.out[1], "{\"type\":\"open-app\"}\n");
  EXPECT_EQ(output.out[2], "{\"open\":false,\"type\":\"panel\"}\n");
}

}  // namespace
}  // namespace statusdock
