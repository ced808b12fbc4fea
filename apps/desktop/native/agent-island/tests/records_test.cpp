// Values and derived members of the session, strings, sound, pill, quota and geometry records.

#include <gtest/gtest.h>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "apps/desktop/native/agent-island/records/session_records.h"
#include "apps/desktop/native/agent-island/records/sound_settings.h"
#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "base/json.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;

template <class T>
T decodeOrFail(const Json& json) {
  std::string error;
  auto value = T::fromJson(json, error);
  EXPECT_TRUE(value) << error;
  return value ? *value : T{};
}

TEST(SessionRecord, DecodesOptionalRecordsAndLines) {
  Json json = validSession("abc");
  json["companion"] = validCompanion();
  json["companion"]["imageJpeg"] = "/9j/4AAQ";
  json["groupChat"] = Json{{"avatars", Json::array({validCompanion()})}, {"mentionLabel", "@team"}};
  json["permissionAction"] = Json{{"requestId", "req-1"}, {"canAllowForSession", true}};
  json["messagePreview"] = validActivityLine("m");
  json["projectName"] = nullptr;
  const auto s = decodeOrFail<AgentIslandSession>(json);
  EXPECT_EQ(s.id(), "abc");
  EXPECT_EQ(s.companion->imageJpeg, "/9j/4AAQ");
  EXPECT_FALSE(s.companion->groupName);
  ASSERT_EQ(s.groupChat->avatars.size(), 1u);
  EXPECT_EQ(s.groupChat->mentionLabel, "@team");
  EXPECT_EQ(s.permissionAction->requestId, "req-1");
  EXPECT_TRUE(s.permissionAction->canAllowForSession);
  EXPECT_EQ(s.messagePreview->id, "m");
  EXPECT_FALSE(s.projectName);  // null reads as absent
  EXPECT_FALSE(s.completionToken);
  EXPECT_EQ(s.lastActivityAt, 1700000018000.0);
}

TEST(SessionRecord, DisplayTitleFallsBackToProjectNameOnlyForEmptyTitle) {
  struct Case {
    const char* title;
    std::optional<std::string> project;
    const char* expected;
  };
  for (const auto& c : {Case{"Fix", "proj", "Fix"}, Case{"", "proj", "proj"}, Case{"", "", ""},
                        Case{"", std::nullopt, ""}, Case{" ", "proj", " "}}) {
    AgentIslandSession s;
    s.title = c.title;
    s.projectName = c.project;
    EXPECT_EQ(s.displayTitle(), c.expected) << "title '" << c.title << "'";
  }
}

TEST(SessionRecord, EqualityCoversEveryField) {
  const auto base = decodeOrFail<AgentIslandSession>(validSession());
  auto later = base;
  later.lastActivityAt += 1;
  EXPECT_NE(base, later);

  AgentIslandCompanion a = decodeOrFail<AgentIslandCompanion>(validCompanion());
  AgentIslandCompanion b = a;
  b.name = "Bo";
  EXPECT_NE((AgentIslandGroupChat{{a, b}, std::nullopt}), (AgentIslandGroupChat{{b, a}, std::nullopt}));
  EXPECT_EQ((AgentIslandGroupChat{{a, b}, std::nullopt}), (AgentIslandGroupChat{{a, b}, std::nullopt}));

  auto withToken = base;
  withToken.completionToken = "";
  EXPECT_NE(base, withToken);  // present but empty differs from absent
}

TEST(StringsRecord, HostRecordIsUsedWholeAndNameFallsBack) {
  const auto host = decodeOrFail<AgentIslandStrings>(validStrings());
  EXPECT_EQ(host.deny, "host deny");
  EXPECT_FALSE(host.markRead);
  EXPECT_EQ(host.displayAppName(), "Tavik");

  Json named = validStrings();
  named["appName"] = "Acme";
  EXPECT_EQ(decodeOrFail<AgentIslandStrings>(named).displayAppName(), "Acme");

  const auto& fallback = AgentIslandStrings::fallback();
  EXPECT_EQ(fallback.displayAppName(), "Tavik");
  EXPECT_EQ(fallback.newConversationHint, "Start a new session");
  EXPECT_EQ(fallback.muteSound, "Mute Dovad Odeza");
  EXPECT_EQ(fallback.alwaysAllowForSession, "Always allow");
  EXPECT_FALSE(fallback.newConversationTitle.empty());
  EXPECT_FALSE(fallback.needsInput.empty());
  EXPECT_FALSE(fallback.markRead);
  EXPECT_FALSE(fallback.archive);

  auto changed = fallback;
  changed.archive = "Archive";
  EXPECT_NE(changed, fallback);
}

TEST(SoundChoice, DecodesEachForm) {
  struct Case {
    Json json;
    AgentIslandSoundChoice expected;
  };
  const Case cases[] = {
      {Json("ring-chime"), {BuiltinSound{"ring-chime"}}},
      {Json{{"type", "builtin"}, {"id", "gem-collect"}}, {BuiltinSound{"gem-collect"}}},
      {Json{{"type", "anything"}, {"id", "x"}, {"path", "/p.mp3"}}, {BuiltinSound{"x"}}},
      {Json{{"type", "custom"}, {"path", "/Users/a/Sounds/ding.mp3"}, {"name", "Ding"}},
       {CustomSound{"/Users/a/Sounds/ding.mp3", "Ding"}}},
      {Json{{"type", "custom"}, {"path", "/Users/a/Sounds/ding.mp3"}}, {CustomSound{"/Users/a/Sounds/ding.mp3", "ding.mp3"}}},
      {Json{{"type", "custom"}, {"path", "ding.aiff"}, {"name", nullptr}}, {CustomSound{"ding.aiff", "ding.aiff"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decodeOrFail<AgentIslandSoundChoice>(c.json).value, c.expected.value) << c.json.dump();
  }
}

TEST(SoundChoice, LastPathComponentReadsLikeAFilePath) {
  EXPECT_EQ(lastPathComponent("/a/b.mp3"), "b.mp3");
  EXPECT_EQ(lastPathComponent("/a/b/"), "b");
  EXPECT_EQ(lastPathComponent("b.mp3"), "b.mp3");
  EXPECT_EQ(lastPathComponent("/"), "/");
  EXPECT_EQ(lastPathComponent(""), "");
}

TEST(SoundSettings, FallbackChoices) {
  const auto& fallback = AgentIslandSoundSettings::fallback();
  EXPECT_TRUE(fallback.enabled);
  const std::map<std::string, std::string> expected{{"start", "startup-chime"}, {"attention", "secret-chime"},
                                                    {"complete", "gem-collect"}, {"error", "error-buzz"},
                                                    {"select", "none"}};
  ASSERT_EQ(fallback.sounds.size(), expected.size());
  for (const auto& [occasion, id] : expected) {
    EXPECT_EQ(std::get<BuiltinSound>(fallback.sounds.at(occasion).value).id, id) << occasion;
  }
}

TEST(PillSnapshot, EmptyAndDecodedCounts) {
  const auto& empty = AgentIslandPillSnapshot::empty();
  EXPECT_FALSE(empty.priorityId);
  EXPECT_EQ(empty.priorityStatus, "idle");
  EXPECT_EQ(empty.priorityCompactTitle, "");
  EXPECT_EQ(empty.sessionCount + empty.runningSessionCount + empty.pendingInteractionCount +
                empty.unreadCompletedCount + empty.deferredRevealCount + empty.attentionCount,
            0);

  Json json = validPillSnapshot();
  json["pendingInteractionCount"] = 2.0;
  json["priorityId"] = "s9";
  const auto pill = decodeOrFail<AgentIslandPillSnapshot>(json);
  EXPECT_EQ(pill.pendingInteractionCount, 2);
  EXPECT_EQ(pill.priorityId, "s9");
}

TEST(QuotaItem, EqualityIsFieldByFieldAndOrdered) {
  const auto a = decodeOrFail<AgentIslandQuotaItem>(validQuotaItem("a"));
  const auto b = decodeOrFail<AgentIslandQuotaItem>(validQuotaItem("b"));
  EXPECT_EQ((std::vector{a, b}), (std::vector{a, b}));
  EXPECT_NE((std::vector{a, b}), (std::vector{b, a}));

  auto withEmptyCompact = a;
  withEmptyCompact.compactText = "";
  EXPECT_NE(a, withEmptyCompact);

  auto wider = a;
  wider.textWidth += 0.5;
  EXPECT_NE(a, wider);
}

TEST(ScreenMetrics, DisablingTheHardwareNotchClampsTheWidth) {
  struct Case {
    double screenWidth;
    double notchWidth;
  };
  for (const auto& c : {Case{1000, 160}, Case{1512, 211.68}, Case{1728, 240}, Case{2000, 240}}) {
    AgentIslandScreenMetrics m = AgentIslandScreenMetrics::fallback();
    m.frame.width = c.screenWidth;
    m.hasNotch = true;
    m.hasSystemIsland = true;
    m.notchWidth = 200;
    const auto off = m.disablingHardwareNotchLayout();
    EXPECT_DOUBLE_EQ(off.notchWidth, c.notchWidth) << c.screenWidth;
    EXPECT_FALSE(off.hasNotch);
    EXPECT_TRUE(off.hasSystemIsland);
    EXPECT_EQ(off.signature, m.signature);
    EXPECT_EQ(off.frame, m.frame);
  }
}

TEST(ScreenMetrics, FallbackDictionaryForm) {
  const auto text = base::writeJson(AgentIslandScreenMetrics::fallback().dictionary());
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            R"({"displayId":0,"frame":{"height":1117,"width":1728,"x":0,"y":0},"hasNotch":false,)"
            R"("hasSystemIsland":false,"isMain":true,"menuBarHeight":24,"notchWidth":210,"safeAreaTop":0,)"
            R"("signature":"fallback","topBarHeight":24})");
}

TEST(ScreenMetrics, EqualityIncludesTheSignature) {
  auto a = AgentIslandScreenMetrics::fallback();
  auto b = a;
  EXPECT_EQ(a, b);
  b.signature = "0:0:1728:1117:0";
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace notchbar
