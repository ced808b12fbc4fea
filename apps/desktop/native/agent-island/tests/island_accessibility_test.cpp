// The island as assistive technology reads it: an automation client of the accessibility
// interface (deskhand's handoff snapshot, run in this process against this process's own
// windows) lists what an expanded island offers, and pressing it does what a click does.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/island_controller.h"
#include "apps/desktop/native/agent-island/tests/screen_fixtures.h"
#include "apps/desktop/native/deskhand/handoff_snapshot.h"
#include "platform/accessibility.h"
#include "platform/applications.h"
#include "platform/virtual_clock.h"

namespace notchbar {
namespace {

class IslandAccessibility : public ::testing::Test {
 protected:
  void advance(double seconds) { ASSERT_TRUE(clock_.advance(platform::seconds(seconds))); }
  void apply(const std::string& mode) {
    controller.apply(testing::oneSessionState(mode, true), AgentIslandCarrierFrame{416, 0, 680, 54, 1, {0, 0, 1512, 982}, std::nullopt},
                     screens);
    advance(1);
  }
  base::Json snapshot() {
    const auto reply = deskhand::handoff::snapshot({{"op", "snapshot"}, {"pid", platform::currentProcessId()}});
    return reply.text ? base::Json::parse(*reply.text) : base::Json();
  }

  platform::VirtualClock clock_;
  ScreenReading screens{platform::ScreenConfiguration{{testing::notebook()}, 0}, false};
  std::vector<base::Json> events;
  AgentIslandController controller{[this](base::Json e) { events.push_back(std::move(e)); }, {}};
};

TEST_F(IslandAccessibility, AnExpandedIslandOffersItsToolbarAndItsCardEachOnItsOwn) {
  apply("expanded");
  const base::Json snap = snapshot();
  ASSERT_TRUE(snap.is_object());
  EXPECT_EQ(snap.at("window").at("frame"), base::Json::array({416, 0, 680, 208}))
      << "the window of the expanded island, in the top-left space";
  // The island itself is a group, so that a reader walks into it: the toolbar's three buttons
  // and the current session's card are each read and pressed on their own.
  std::vector<std::string> buttons;
  for (const base::Json& node : snap.at("nodes")) {
    if (node.at("role") != "AXButton") continue;
    buttons.push_back(node.value("desc", ""));
    const auto& frame = node.at("frame");
    EXPECT_GT(frame.at(2).get<double>(), 0) << node.dump();
    EXPECT_LE(frame.at(1).get<double>() + frame.at(3).get<double>(), 208) << node.dump();
  }
  EXPECT_EQ(buttons.size(), 4U) << snap.dump();
  EXPECT_NE(std::find(buttons.begin(), buttons.end(), "New message"), buttons.end()) << snap.dump();
  EXPECT_NE(std::find_if(buttons.begin(), buttons.end(), [](const std::string& d) { return d.find("s1") != std::string::npos; }),
            buttons.end())
      << "the session's card, read by its title: " << snap.dump();
}

TEST_F(IslandAccessibility, ACollapsedIslandIsOnePressableElement) {
  apply("collapsed");
  const base::Json snap = snapshot();
  ASSERT_TRUE(snap.is_object());
  // Collapsed, what it offers is the island itself, which a press expands.
  ASSERT_EQ(snap.at("nodes").size(), 1U) << snap.dump();
  const base::Json& island = snap.at("nodes").at(0);
  EXPECT_EQ(island.at("role"), "AXButton");
  EXPECT_EQ(island.at("frame"), base::Json::array({416, 0, 680, 54})) << snap.dump();
}

}  // namespace
}  // namespace notchbar
