// The empty display state and the values the views derive from a state.

#include <gtest/gtest.h>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/tests/record_fixtures.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;

TEST(DisplayStateEmpty, HoldsTheStartingValues) {
  const auto& e = AgentIslandDisplayState::empty();
  EXPECT_TRUE(e.visible);
  EXPECT_EQ(e.mode, "compact");
  EXPECT_EQ(e.notchStatus, "closed");
  EXPECT_EQ(e.displayPolicy, "closed");
  EXPECT_EQ(e.displaySurface, "collapsed");
  EXPECT_EQ(e.layoutMode, "compact");
  EXPECT_FALSE(e.appFocused || e.smartSuppressed || e.shadowVisible);
  EXPECT_FALSE(e.compactReminder || e.quota || e.currentSessionId || e.expandedDisplayId);
  EXPECT_EQ(e.pillSnapshot.priorityStatus, "idle");
  EXPECT_TRUE(e.sessions.empty());
  EXPECT_EQ(e.totalCount, 0);
  EXPECT_EQ(e.measuredContentHeight, 0);
  ASSERT_TRUE(e.strings);  // present, not absent
  EXPECT_EQ(*e.strings, AgentIslandStrings::fallback());
  ASSERT_TRUE(e.soundSettings);
  EXPECT_TRUE(e.soundSettings->enabled);
  EXPECT_EQ(e.mascotSkin, "wimbly");
  EXPECT_EQ(e.updatedAt, 0);
  EXPECT_EQ(e.currentSession(), nullptr);
}

AgentIslandDisplayState stateWith(std::vector<std::string> ids, std::optional<std::string> current,
                                  std::optional<std::string> priority) {
  AgentIslandDisplayState s = AgentIslandDisplayState::empty();
  for (auto& id : ids) {
    AgentIslandSession session;
    session.sessionId = id;
    s.sessions.push_back(session);
  }
  s.currentSessionId = std::move(current);
  s.pillSnapshot.priorityId = std::move(priority);
  return s;
}

TEST(DisplayStateCurrentSession, PriorityThenCurrentThenFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> ids;
    std::optional<std::string> current;
    std::optional<std::string> priority;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"PriorityWinsOverCurrent", {"A", "B"}, "A", "B", "B"},
      {"UnmatchedPriorityGivesFirstIgnoringCurrent", {"A", "B"}, "B", "Z", "A"},
      {"CurrentWithoutPriority", {"A", "B"}, "B", std::nullopt, "B"},
      {"UnmatchedCurrentGivesFirst", {"A", "B"}, "Z", std::nullopt, "A"},
      {"NeitherGivesFirst", {"A", "B"}, std::nullopt, std::nullopt, "A"},
      {"DuplicateIdsGiveTheFirstMatch", {"A", "B", "B"}, std::nullopt, "B", "B"},
      {"NoSessionsWithPriority", {}, "A", "A", std::nullopt},
      {"NoSessionsWithCurrent", {}, "A", std::nullopt, std::nullopt},
      {"IdsCompareWhole", {"A", "AB"}, std::nullopt, "AB", "AB"},
  };
  for (const auto& c : cases) {
    const auto state = stateWith(c.ids, c.current, c.priority);
    const auto* session = state.currentSession();
    if (!c.expected) {
      EXPECT_EQ(session, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(session, nullptr) << c.name;
    EXPECT_EQ(session->sessionId, *c.expected) << c.name;
  }
  // The first match is the one returned, not a later duplicate.
  const auto dup = stateWith({"A", "B", "B"}, std::nullopt, "B");
  EXPECT_EQ(dup.currentSession(), &dup.sessions[1]);
}

TEST(DisplayStateDerived, FallbacksApplyOnlyWhenAbsent) {
  std::string error;
  const auto decoded = AgentIslandDisplayState::fromJson(validState(), error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(&decoded->displayStrings(), &AgentIslandStrings::fallback());
  EXPECT_EQ(&decoded->displaySoundSettings(), &AgentIslandSoundSettings::fallback());
  EXPECT_TRUE(decoded->displayQuota().empty());
  EXPECT_EQ(decoded->displayMascotSkin(), "wimbly");
  EXPECT_FALSE(decoded->mascotSkin);  // no defaults while decoding

  Json withAll = validState();
  withAll["strings"] = validStrings();
  withAll["soundSettings"] = Json{{"enabled", false}, {"sounds", Json::object()}};
  withAll["quota"] = Json::array({validQuotaItem("a"), validQuotaItem("b")});
  withAll["mascotSkin"] = "perol";
  const auto full = AgentIslandDisplayState::fromJson(withAll, error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->displayStrings().deny, "host deny");
  EXPECT_EQ(full->displayStrings().displayAppName(), "Tavik");
  EXPECT_FALSE(full->displaySoundSettings().enabled);
  ASSERT_EQ(full->displayQuota().size(), 2u);
  EXPECT_EQ(full->displayQuota()[1].id, "b");
  EXPECT_EQ(full->displayMascotSkin(), "perol");
}

TEST(DisplayStateDerived, MascotSkinMustMatchTheCatalogueExactly) {
  AgentIslandDisplayState s = AgentIslandDisplayState::empty();
  for (const auto& [skin, expected] : std::vector<std::pair<std::optional<std::string>, std::string>>{
           {"selvo", "selvo"}, {"tavik", "tavik"}, {"Selvo", "wimbly"}, {"selvo ", "wimbly"},
           {"", "wimbly"}, {std::nullopt, "wimbly"}}) {
    s.mascotSkin = skin;
    EXPECT_EQ(s.displayMascotSkin(), expected) << skin.value_or("(absent)");
  }
}

}  // namespace
}  // namespace notchbar
