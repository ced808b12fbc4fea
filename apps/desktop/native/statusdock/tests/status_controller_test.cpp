// Opening and closing the panel as far as the store and the host see it.
#include <gtest/gtest.h>

#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "platform/virtual_clock.h"

namespace statusdock {
namespace {

using namespace std::chrono_literals;
using testing::CapturedOutput;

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

TEST_F(ControllerTest, OpenAppWritesItsEventThenCloses) {
  controller.open();
  controller.openApp();
  ASSERT_EQ(output.out.size(), 3u);
  EXPECT_EQ(output.out[1], "{\"type\":\"open-app\"}\n");
  EXPECT_EQ(output.out[2], "{\"open\":false,\"type\":\"panel\"}\n");
}

}  // namespace
}  // namespace statusdock
