// The island model's starting values and its change announcements.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/model/island_model.h"

namespace notchbar {
namespace {

TEST(IslandModel, StartsEmptyWithFallbackMetrics) {
  AgentIslandModel model;
  EXPECT_EQ(model.state.get().mode, "compact");
  EXPECT_TRUE(model.state.get().sessions.empty());
  EXPECT_EQ(model.carrierWidth.get(), 680);
  EXPECT_FALSE(model.preferredContentWidth.get());
  EXPECT_EQ(model.notchBaselineHeight.get(), 24);
  EXPECT_EQ(model.screenMetrics.get(), AgentIslandScreenMetrics::fallback());
  EXPECT_FALSE(model.hardwareNotchLayoutEnabled.get());
  EXPECT_FALSE(model.mascotAnimationsActive.get());
  EXPECT_FALSE(model.locallyHovered.get());
  EXPECT_FALSE(model.layoutDragActive.get());
  EXPECT_FALSE(model.layoutSnapAnimating.get());
  EXPECT_EQ(model.mascotAnimationEpoch.get(), 0);
  EXPECT_FALSE(model.layoutDragMode.get());
  EXPECT_EQ(model.currentSession(), nullptr);
}

TEST(IslandModel, AnnouncesEachChangeOnceItHasLanded) {
  AgentIslandModel model;
  std::vector<std::string> log;
  auto whole = model.objectChanged.subscribe([&] {
    log.push_back("changed width=" + std::to_string(static_cast<int>(model.carrierWidth.get())));
  });
  auto width = model.carrierWidth.subscribe([&](const double& next) {
    log.push_back("width " + std::to_string(static_cast<int>(model.carrierWidth.get())) + "=" +
                  std::to_string(static_cast<int>(next)));
  });
  model.carrierWidth.set(700);
  model.locallyHovered.set(true);  // only the whole-model signal hears this one
  EXPECT_EQ(log, (std::vector<std::string>{"changed width=700", "width 700=700", "changed width=700"}));
  EXPECT_EQ(model.carrierWidth.get(), 700);

  width.reset();
  model.carrierWidth.set(710);
  EXPECT_EQ(log.size(), 4u);  // the whole-model signal still fires, the dropped one does not
}

TEST(IslandModel, SubscriptionMayOutliveTheModel) {
  auto model = std::make_unique<AgentIslandModel>();
  auto subscription = model->state.subscribe([](const AgentIslandDisplayState&) {});
  model.reset();
  subscription.reset();  // must not touch the destroyed model
  SUCCEED();
}

TEST(IslandModel, CurrentSessionFollowsTheState) {
  AgentIslandModel model;
  auto state = AgentIslandDisplayState::empty();
  state.sessions.resize(2);
  state.sessions[0].sessionId = "a";
  state.sessions[1].sessionId = "b";
  state.currentSessionId = "b";
  model.state.set(state);
  ASSERT_NE(model.currentSession(), nullptr);
  EXPECT_EQ(model.currentSession()->sessionId, "b");
}

}  // namespace
}  // namespace notchbar
