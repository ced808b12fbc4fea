// Acceptance of whole host lines: every record's strictness is checked through the line that
// carries it, since one bad field anywhere must fail the line.

#include <gtest/gtest.h>

#include <optional>

#include "apps/desktop/native/agent-island/records/incoming_message.h"
#include "apps/desktop/native/agent-island/records/list_bounds.h"
#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "testkit/case_name.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;
using testkit::PrintTo;

struct LineCase {
  const char* name;
  const char* pointer;       // where in a valid update the change is made
  std::optional<Json> value; // none: remove the key
  bool decodes;
};

Json applyCase(const LineCase& c) {
  Json message = validUpdate();
  message["state"]["sessions"][0]["companion"] = validCompanion();
  message["state"]["compactReminder"] = Json{{"phase", "completed"}, {"until", 1.0}};
  message["state"]["quota"] = Json::array({validQuotaItem()});
  message["state"]["strings"] = validStrings();
  message["state"]["soundSettings"] = Json{{"enabled", true}, {"sounds", Json{{"start", "ring-chime"}}}};
  const Json::json_pointer ptr(c.pointer);
  if (c.value) {
    message[ptr] = *c.value;
  } else {
    message[ptr.parent_pointer()].erase(ptr.back());
  }
  return message;
}

class LineDecoding : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineDecoding, AcceptsOrFailsTheWholeLine) {
  const auto& c = GetParam();
  const auto decoded = decodeIncomingLine(applyCase(c).dump());
  EXPECT_EQ(decoded.message.has_value(), c.decodes) << decoded.error;
  EXPECT_EQ(decoded.error.empty(), c.decodes);
}

const Json kNull = nullptr;

INSTANTIATE_TEST_SUITE_P(
    Records, LineDecoding,
    ::testing::Values(
        LineCase{"Baseline", "/type", Json("update"), true},
        LineCase{"TypeMissing", "/type", std::nullopt, false},
        LineCase{"TypeNotText", "/type", Json(3), false},
        LineCase{"UnknownKeysAtEveryLevel", "/state/sessions/0/companion/extra", Json{{"a", 1}}, true},
        // Display state.
        LineCase{"VisibleNull", "/state/visible", kNull, false},
        LineCase{"VisibleAsNumber", "/state/visible", Json(1), false},
        LineCase{"VisibleAsText", "/state/visible", Json("true"), false},
        LineCase{"CurrentSessionIdNull", "/state/currentSessionId", kNull, true},
        LineCase{"TotalCountWholeDouble", "/state/totalCount", Json(2.0), true},
        LineCase{"TotalCountFraction", "/state/totalCount", Json(2.5), false},
        LineCase{"UpdatedAtWholeNumber", "/state/updatedAt", Json(5), true},
        LineCase{"MeasuredHeightWholeNumber", "/state/measuredContentHeight", Json(120), true},
        LineCase{"ExpandedDisplayIdFraction", "/state/expandedDisplayId", Json(1.5), false},
        LineCase{"SessionsMissing", "/state/sessions", std::nullopt, false},
        LineCase{"MascotSkinNotText", "/state/mascotSkin", Json(7), false},
        // Sessions.
        LineCase{"SessionWithoutCompactDetail", "/state/sessions/0/compactDetail", std::nullopt, false},
        LineCase{"SessionActivityLinesEmpty", "/state/sessions/0/activityLines", Json::array(), true},
        LineCase{"SessionActivityLinesMissing", "/state/sessions/0/activityLines", std::nullopt, false},
        LineCase{"ActivityLineWithoutText", "/state/sessions/0/activityLines/0/text", std::nullopt, false},
        LineCase{"CompanionWithoutImage", "/state/sessions/0/companion/imageJpeg", std::nullopt, true},
        LineCase{"CompanionImageAsNumber", "/state/sessions/0/companion/imageJpeg", Json(5), false},
        LineCase{"GroupChatWithoutMembers", "/state/sessions/0/groupChat", Json::object(), false},
        LineCase{"GroupChatEmptyMembers", "/state/sessions/0/groupChat", Json{{"avatars", Json::array()}}, true},
        LineCase{"PermissionGrantAsText", "/state/sessions/0/permissionAction",
                 Json{{"requestId", "r"}, {"canAllowForSession", "yes"}}, false},
        LineCase{"StartedAtAsText", "/state/sessions/0/startedAt", Json("1700"), false},
        // Pill, reminder and quota.
        LineCase{"PillWithoutPriorityId", "/state/pillSnapshot/priorityId", std::nullopt, true},
        LineCase{"PillWithoutUnreadCount", "/state/pillSnapshot/unreadCompletedCount", std::nullopt, false},
        LineCase{"CountWholeDouble", "/state/pillSnapshot/sessionCount", Json(2.0), true},
        LineCase{"CountFraction", "/state/pillSnapshot/sessionCount", Json(2.5), false},
        LineCase{"CountAsBoolean", "/state/pillSnapshot/attentionCount", Json(true), false},
        LineCase{"ReminderWithoutUntil", "/state/compactReminder/until", std::nullopt, false},
        LineCase{"QuotaCompactTextAsNumber", "/state/quota/0/compactText", Json(1), false},
        LineCase{"QuotaWithoutWidth", "/state/quota/0/width", std::nullopt, false},
        // Strings and sounds.
        LineCase{"StringsWithoutAppName", "/state/strings/appName", std::nullopt, true},
        LineCase{"StringsWithoutMarkRead", "/state/strings/markRead", std::nullopt, true},
        LineCase{"StringsWithoutDeny", "/state/strings/deny", std::nullopt, false},
        LineCase{"SoundSettingsWithoutSounds", "/state/soundSettings/sounds", std::nullopt, false},
        LineCase{"SoundsEmpty", "/state/soundSettings/sounds", Json::object(), true},
        LineCase{"SoundChoiceBareText", "/state/soundSettings/sounds/start", Json("ring-chime"), true},
        LineCase{"SoundChoiceNumber", "/state/soundSettings/sounds/start", Json(3), false},
        LineCase{"SoundChoiceWithoutType", "/state/soundSettings/sounds/start", Json{{"id", "x"}}, false},
        LineCase{"SoundChoiceCustomWithoutPath", "/state/soundSettings/sounds/start", Json{{"type", "custom"}}, false},
        LineCase{"SoundChoiceOtherCaseNeedsId", "/state/soundSettings/sounds/start",
                 Json{{"type", "Custom"}, {"path", "/a.mp3"}}, false},
        LineCase{"SoundChoiceBuiltinWithId", "/state/soundSettings/sounds/start",
                 Json{{"type", "builtin"}, {"id", "gem-collect"}}, true},
        // Frames.
        LineCase{"FrameWithoutContentWidth", "/frames/0/contentWidth", std::nullopt, true},
        LineCase{"FrameWithoutDisplayBounds", "/frames/0/displayBounds", std::nullopt, false},
        LineCase{"FrameBoundsWithoutHeight", "/frames/0/displayBounds/height", std::nullopt, false},
        LineCase{"FrameDisplayIdFraction", "/frames/0/displayId", Json(1.5), false},
        LineCase{"FrameDisplayIdBeyond64Bits", "/frames/0/displayId", Json(1e19), false},
        LineCase{"SingleFrameMalformed", "/frame", Json{{"x", 1}}, false},
        LineCase{"StatesByDisplayIdMalformedEntry", "/statesByDisplayId", Json{{"2", Json{{"visible", true}}}}, false},
        LineCase{"UnknownTypeStillDecodes", "/type", Json("wave"), true}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

// Every list of an update is bounded far above any real one: filled to its bound the line
// decodes, and one entry more fails it with an error that names the list and its bound.
TEST(LineDecoding, ListsBeyondTheirBoundFailTheLine) {
  struct Case {
    const char* pointer;  // a list of the update: an array, or an object of entries
    std::size_t bound;
  };
  const Case cases[] = {
      {"/frames", kMaxHostDisplays},
      {"/statesByDisplayId", kMaxHostDisplays},
      {"/state/sessions", kMaxHostSessions},
      {"/statesByDisplayId/1/sessions", kMaxHostSessions},
      {"/state/sessions/0/activityLines", kMaxHostSessionLines},
      {"/state/sessions/0/groupChat/avatars", kMaxHostGroupAvatars},
      {"/state/quota", kMaxHostQuotaItems},
      {"/state/soundSettings/sounds", kMaxHostSoundChoices},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    Json base = applyCase({"Baseline", "/type", Json("update"), true});
    base["state"]["sessions"][0]["groupChat"] = Json{{"avatars", Json::array({validCompanion()})}};
    base["statesByDisplayId"] = Json{{"1", base["state"]}};
    const Json::json_pointer at(c.pointer);
    auto filled = [&](std::size_t count) {
      Json message = base;
      Json& list = message.at(at);
      if (list.is_array()) {
        const Json first = list.at(0);
        while (list.size() < count) list.push_back(first);
      } else {
        const Json first = list.begin().value();
        for (std::size_t i = 0; list.size() < count; ++i) list[std::to_string(100 + i)] = first;
      }
      return message.dump();
    };
    const auto within = decodeIncomingLine(filled(c.bound));
    EXPECT_TRUE(within.message.has_value()) << within.error;
    const auto beyond = decodeIncomingLine(filled(c.bound + 1));
    EXPECT_FALSE(beyond.message.has_value());
    EXPECT_NE(beyond.error.find("more than " + std::to_string(c.bound) + " entries"), std::string::npos)
        << beyond.error;
  }
}

TEST(LineDecoding, ShutdownWithMalformedStateIsDropped) {
  Json message{{"type", "shutdown"}, {"state", Json{{"visible", "yes"}}}};
  EXPECT_FALSE(decodeIncomingLine(message.dump()).message);
  EXPECT_TRUE(decodeIncomingLine(R"({"type":"shutdown"})").message);
}

TEST(LineDecoding, NonObjectsAndBadTextFail) {
  for (const char* line : {"", "   ", "[1]", "\"update\"", "{\"type\":\"update\"", "{} x", "\xff\xfe"}) {
    const auto decoded = decodeIncomingLine(line);
    EXPECT_FALSE(decoded.message) << line;
    EXPECT_FALSE(decoded.error.empty()) << line;
  }
}

TEST(LineDecoding, ErrorNamesThePathOfTheBadField) {
  Json message = validUpdate();
  message["state"]["sessions"][0].erase("compactDetail");
  const auto decoded = decodeIncomingLine(message.dump());
  EXPECT_NE(decoded.error.find("sessions"), std::string::npos) << decoded.error;
  EXPECT_NE(decoded.error.find("compactDetail"), std::string::npos) << decoded.error;
}

TEST(FrameList, FramesWinEvenWhenEmptyThenTheSingleFrame) {
  auto decode = [](Json message) { return *decodeIncomingLine(message.dump()).message; };
  Json both{{"type", "update"}, {"frames", Json::array()}, {"frame", validCarrierFrame(7)}};
  EXPECT_TRUE(decode(both).frameList().empty());

  Json single{{"type", "update"}, {"frame", validCarrierFrame(7)}};
  ASSERT_EQ(decode(single).frameList().size(), 1u);
  EXPECT_EQ(decode(single).frameList()[0].displayId, 7);

  EXPECT_TRUE(decode(Json{{"type", "update"}}).frameList().empty());
}

TEST(CarrierFrame, DecodesEveryField) {
  Json frame = validCarrierFrame(3);
  frame["contentWidth"] = 512.5;
  std::string error;
  const auto decoded = AgentIslandCarrierFrame::fromJson(frame, error);
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->x, 416);
  EXPECT_EQ(decoded->height, 54);
  EXPECT_EQ(decoded->displayId, 3);
  EXPECT_EQ(decoded->displayBounds, (AgentIslandRect{0, 0, 1512, 982}));
  EXPECT_EQ(decoded->contentWidth, 512.5);
}

}  // namespace
}  // namespace notchbar
