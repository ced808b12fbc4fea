// Decoding of the host's records: required, optional and ill-typed fields at every level, and
// the status-bar title derived from a view.
#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "apps/desktop/native/statusdock/list_bounds.h"
#include "apps/desktop/native/statusdock/records.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"

namespace statusdock {
namespace {

using base::Json;
using testing::validViewJson;

std::optional<MBView> decodeWith(const std::function<void(Json&)>& change, std::string& error) {
  Json view = validViewJson();
  change(view);
  return MBView::fromJson(view, error);
}

void erase(Json& root, const char* pointer) {
  Json::json_pointer p(pointer);
  root.at(p.parent_pointer()).erase(p.back());
}

struct DecodeCase {
  const char* name;
  std::function<void(Json&)> change;
  bool decodes;
  const char* errorMentions;  // part of the failure description, for failing cases
};

class ViewDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ViewDecodeTest, DecodesOrFailsWhole) {
  const DecodeCase& c = GetParam();
  std::string error;
  auto view = decodeWith(c.change, error);
  EXPECT_EQ(view.has_value(), c.decodes) << error;
  if (!c.decodes) {
    EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ViewDecodeTest,
    ::testing::Values(
        DecodeCase{"Valid", [](Json&) {}, true, ""},
        DecodeCase{"OptionalsAbsent",
                   [](Json& v) {
                     for (auto key : {"attentionCount", "activities", "remotelyControlled",
                                      "gate", "headlineAlert", "updatedAtMs"})
                       v.erase(key);
                   },
                   true, ""},
        DecodeCase{"OptionalsNull",
                   [](Json& v) {
                     v["gate"] = nullptr;
                     v["activities"] = nullptr;
                     v["sources"][0]["fill"] = nullptr;
                   },
                   true, ""},
        DecodeCase{"UnknownKeysAtEveryLevel",
                   [](Json& v) {
                     v["extra"] = 1;
                     v["settings"]["extra"] = "x";
                     v["usage"]["scopes"]["all"]["daily"][0]["extra"] = true;
                   },
                   true, ""},
        DecodeCase{"IntegralAttentionCountAsFloat", [](Json& v) { v["attentionCount"] = 2.0; },
                   true, ""},
        DecodeCase{"NegativeAttentionCount", [](Json& v) { v["attentionCount"] = -4; }, true, ""},
        DecodeCase{"ShortDailyLists",
                   [](Json& v) {
                     v["usage"]["scopes"]["all"]["daily"][0]["money"] = Json::array({1});
                   },
                   true, ""},
        DecodeCase{"MissingRequiredTopLevel", [](Json& v) { v.erase("headlinePrimary"); }, false,
                   "headlinePrimary: missing"},
        DecodeCase{"NullRequired", [](Json& v) { v["locale"] = nullptr; }, false,
                   "locale: missing"},
        DecodeCase{"SettingsWithoutEnabled", [](Json& v) { erase(v, "/settings/enabled"); },
                   false, "settings: enabled"},
        DecodeCase{"FractionalAttentionCount", [](Json& v) { v["attentionCount"] = 1.5; }, false,
                   "attentionCount"},
        DecodeCase{"FillAsText", [](Json& v) { v["sources"][0]["fill"] = "0.5"; }, false,
                   "sources: [0]: fill"},
        DecodeCase{"NumberForBoolean", [](Json& v) { v["sources"][0]["reserve"] = 1; }, false,
                   "reserve"},
        DecodeCase{"DailyWithoutPaid",
                   [](Json& v) { erase(v, "/usage/scopes/all/daily/0/paid"); }, false, "paid"},
        DecodeCase{"WrongElementInArray",
                   [](Json& v) { v["settings"]["order"] = Json::array({"a", 3}); }, false,
                   "order: [1]"},
        DecodeCase{"WrongValueInObject", [](Json& v) { v["strings"]["x"] = 4; }, false,
                   "strings: x"},
        DecodeCase{"StatusTextModeNotText",
                   [](Json& v) { v["statusTextByMode"]["task"] = 3; }, false,
                   "statusTextByMode: task"},
        DecodeCase{"DetailActionMissing", [](Json& v) { erase(v, "/details/a/action"); }, false,
                   "details: a: action"},
        DecodeCase{"ModelListWrongType",
                   [](Json& v) { v["usage"]["scopes"]["all"]["models"]["7"] = "x"; }, false,
                   "models: 7"},
        DecodeCase{"GateNotText", [](Json& v) { v["gate"] = true; }, false, "gate"},
        DecodeCase{"ActivityMissingLastActivity",
                   [](Json& v) {
                     v["activities"] = Json::parse(R"([{"sessionId": "s", "title": "t",
                       "logoSvg": "x", "companion": false, "attention": true,
                       "phase": "running", "preview": "p", "status": "s"}])");
                   },
                   false, "activities: [0]: lastActivityAtMs"},
        DecodeCase{"NotAnObject", [](Json& v) { v = Json::array(); }, false, "object"}),
    testing::CaseName());

// Every list of a view is bounded far above any real one: filled to its bound it decodes, and
// one entry more fails the whole view with an error that names the list and its bound.
TEST(ViewDecode, ListsBeyondTheirBoundFailTheView) {
  struct Case {
    const char* pointer;  // a list of the fixture: an array, or an object of entries
    std::size_t bound;
  };
  const Case cases[] = {
      {"/sources", kMaxViewSources},
      {"/details", kMaxViewSources},
      {"/manage", kMaxViewSources},
      {"/settings/order", kMaxViewSources},
      {"/settings/hidden", kMaxViewSources},
      {"/details/a/rings", kMaxDetailParts},
      {"/details/a/facts", kMaxDetailParts},
      {"/tasks", kMaxViewTasks},
      {"/activities", kMaxViewTasks},
      {"/usage/days", kMaxUsageDays},
      {"/usage/scopes/all/daily", kMaxUsageDays},
      {"/usage/scopes/all/daily/0/money", kMaxDayHarnesses},
      {"/usage/scopes", kMaxUsageGroups},
      {"/usage/scopes/all/models", kMaxUsageGroups},
      {"/usage/scopes/all/models/30", kMaxUsageGroups},
      {"/strings", kMaxViewTexts},
      {"/statusTextByMode", kMaxViewTexts},
      {"/remoteControllerNames", kMaxRemoteControllers},
  };
  const Json activity = Json::parse(R"({"sessionId": "s", "title": "t", "logoSvg": "x", "companion": false,
      "attention": false, "phase": "running", "preview": "p", "status": "s", "lastActivityAtMs": 0})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    Json base = validViewJson();
    base["activities"] = Json::array({activity});
    base["remoteControllerNames"] = Json::array({"Ann"});
    base["settings"]["hidden"] = Json::array({"a"});
    const Json::json_pointer at(c.pointer);
    auto filled = [&](std::size_t count) {
      Json view = base;
      Json& list = view.at(at);
      if (list.is_array()) {
        const Json first = list.at(0);
        while (list.size() < count) list.push_back(first);
      } else {
        const Json first = list.begin().value();
        for (std::size_t i = 0; list.size() < count; ++i) list["more" + std::to_string(i)] = first;
      }
      return view;
    };
    std::string error;
    EXPECT_TRUE(MBView::fromJson(filled(c.bound), error).has_value()) << error;
    error.clear();
    EXPECT_FALSE(MBView::fromJson(filled(c.bound + 1), error).has_value());
    EXPECT_NE(error.find("more than " + std::to_string(c.bound) + " entries"), std::string::npos) << error;
  }
}

// Every text of a view is bounded far above any real one (a logo's SVG source further): at its
// bound it decodes, and one byte more fails the whole view with an error that names the field.
TEST(ViewDecode, TextsBeyondTheirBoundFailTheView) {
  struct Case {
    const char* pointer;
    std::size_t bound;
    const char* named;  // what the error names
  };
  const Case cases[] = {
      {"/headlinePrimary", kMaxViewTextBytes, "headlinePrimary: longer than"},
      {"/sources/0/name", kMaxViewTextBytes, "sources: [0]: name: longer than"},
      {"/tasks/0/title", kMaxViewTextBytes, "tasks: [0]: title: longer than"},
      {"/manage/0/title", kMaxViewTextBytes, "manage: [0]: title: longer than"},
      {"/details/a/title", kMaxViewTextBytes, "details: a: title: longer than"},
      {"/strings/openApp", kMaxViewTextBytes, "strings: openApp: longer than"},
      {"/settings/order/0", kMaxViewTextBytes, "settings: order: [0]: longer than"},
      {"/sources/0/logoSvg", kMaxLogoSvgBytes, "sources: [0]: logoSvg: longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    const auto sized = [&](std::size_t bytes) {
      Json view = validViewJson();
      view[Json::json_pointer(c.pointer)] = std::string(bytes, 'x');
      return view;
    };
    std::string error;
    EXPECT_TRUE(MBView::fromJson(sized(c.bound), error).has_value()) << error;
    error.clear();
    EXPECT_FALSE(MBView::fromJson(sized(c.bound + 1), error).has_value());
    EXPECT_EQ(error.find(c.named), 0u) << error;
  }
  // A key is a text too.
  Json view = validViewJson();
  view["strings"][std::string(kMaxViewTextBytes + 1, 'k')] = "v";
  std::string error;
  EXPECT_FALSE(MBView::fromJson(view, error).has_value());
  EXPECT_EQ(error.find("strings: a key longer than"), 0u) << error;
}

TEST(ViewDecode, ReadsEveryFieldItIsGiven) {
  std::string error;
  auto view = decodeWith(
      [](Json& v) {
        v["attentionCount"] = 3;
        v["gate"] = "";
        v["remoteControllerNames"] = Json::array({"iPad"});
      },
      error);
  ASSERT_TRUE(view) << error;
  EXPECT_EQ(view->attentionCount, 3);
  EXPECT_EQ(view->gate, "");
  EXPECT_EQ(view->sources.at(0).fill, 0.5);
  EXPECT_EQ(view->details.at("a").rings.at(0).color, "claude");
  EXPECT_EQ(view->statusTextByMode.at("icon"), std::nullopt);
  EXPECT_EQ(view->statusTextByMode.at("today"), "$4.20");
  EXPECT_EQ(view->usage.scope("local")->modelsForRange(30).at(0).name, "m");
  EXPECT_TRUE(view->usage.scope("all")->modelsForRange(7).empty());
  EXPECT_EQ(view->remoteControllerNames, std::vector<std::string>{"iPad"});
}

TEST(IncomingDecode, ViewIsDecodedBeforeTypeIsLookedAt) {
  std::string error;
  EXPECT_TRUE(decodeIncoming(R"({"type":"update"})", error));
  auto withNull = decodeIncoming(R"({"type":"update","view":null})", error);
  ASSERT_TRUE(withNull);
  EXPECT_FALSE(withNull->view);
  EXPECT_FALSE(decodeIncoming(R"({"type":"open","view":{"locale":"en"}})", error));
  EXPECT_NE(error.find("view: moneySymbol"), std::string::npos) << error;
  EXPECT_FALSE(decodeIncoming(R"({"view":null})", error));
  EXPECT_FALSE(decodeIncoming(R"({"type":7})", error));
  EXPECT_FALSE(decodeIncoming("", error));
  EXPECT_FALSE(decodeIncoming("[]", error));
  EXPECT_FALSE(decodeIncoming(R"({"type":"open"} x)", error));
}

TEST(DailyUsage, ShortListsReadAsNothingSpentPastTheirEnd) {
  MBDaily day{{4.0}, 0, {}};
  EXPECT_EQ(day.moneyAt(0), 4.0);
  EXPECT_EQ(day.moneyAt(2), 0.0);
  EXPECT_EQ(day.tokensAt(1), 0.0);
  EXPECT_EQ(day.total(), 4.0);
  EXPECT_EQ((MBDaily{{1, 2, 3, 4}, 0, {}}).total(), 10.0);
}

TEST(Records, EqualFactsAreOneIdentity) {
  std::unordered_set<MBFact> facts{{"a", "b", "c"}, {"a", "b", "c"}, {"a", "b", "d"}};
  EXPECT_EQ(facts.size(), 2u);
  std::unordered_set<MBLegend> legend{{"x", "pi"}, {"x", "pi"}};
  EXPECT_EQ(legend.size(), 1u);
}

TEST(Records, NotGivenOptionalEqualsOnlyNotGiven) {
  std::string error;
  auto a = decodeWith([](Json&) {}, error);
  auto b = decodeWith([](Json& v) { v["headlineAlert"] = false; }, error);
  auto c = decodeWith([](Json& v) { v["headlineAlert"] = nullptr; }, error);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(*a, *c);
}

TEST(Settings, WritesAllEightKeysInDeclarationOrder) {
  MBSettings s{true, {"a/b"}, {}, {"c"}, "today", false, true, "all"};
  EXPECT_EQ(s.toJson().dump(),
            R"({"enabled":true,"order":["a/b"],"hidden":[],"shown":["c"],"statusText":"today",)"
            R"("lowAlert":false,"privacy":true,"scope":"all"})");
}

struct TitleCase {
  const char* name;
  std::optional<std::int64_t> attention;
  std::optional<std::string> todayText;  // statusTextByMode["today"]; none maps it to null
  bool gated;
  std::string expected;
};

class StatusTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(StatusTitleTest, FollowsModeCountAndGate) {
  const TitleCase& c = GetParam();
  MBView view;
  view.settings.statusText = "today";
  view.statusTextByMode["today"] = c.todayText;
  view.attentionCount = c.attention;
  if (c.gated) view.gate = "";
  EXPECT_EQ(view.statusTitle(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StatusTitleTest,
    ::testing::Values(TitleCase{"NullTextWithCount", 2, std::nullopt, false, "2"},
                      TitleCase{"NullTextZeroCount", 0, std::nullopt, false, ""},
                      TitleCase{"NullTextNoCount", std::nullopt, std::nullopt, false, ""},
                      TitleCase{"TextWithCount", 3, "$4", false, "3 \u00B7 $4"},
                      TitleCase{"TextNoCount", std::nullopt, "$4", false, "$4"},
                      TitleCase{"NegativeCountIsNoCount", -4, "$4", false, "$4"},
                      TitleCase{"GateHidesEverything", 5, "$4", true, ""}),
    testing::CaseName());

TEST(StatusTitle, MissingModeGivesNoText) {
  MBView view;
  view.settings.statusText = "lowest";
  view.attentionCount = 1;
  EXPECT_EQ(view.statusTitle(), "1");
}

}  // namespace
}  // namespace statusdock
