// The expanded island's list: the event line each row action writes, the height it reports to
// the host (whole points, changes of a point or more, again after it was removed), and which
// cards it shows: the current session's alone, or on the session-list surface the list, held
// to five slots and scrolled from five rows on; and the top bar's mascot, which an error has not.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/views/expanded/expanded_sessions_view.h"
#include "apps/desktop/native/agent-island/views/expanded/list/content_height_report.h"
#include "apps/desktop/native/agent-island/views/expanded/list/session_row_wiring.h"
#include "testkit/case_name.h"
#include "ui/tests/host_fixture.h"

namespace notchbar::expanded_sessions_view_test {
namespace {

using base::Json;
using testkit::PrintTo;
using ui::testing::findAll;
using ui::testing::frameOf;

AgentIslandSession session(std::string id, std::string phase = "running") {
  AgentIslandSession s;
  s.sessionId = std::move(id);
  s.title = "Session " + s.sessionId;
  s.phase = std::move(phase);
  return s;
}

// `count` sessions s0, s1, ... on `surface`; the current session is "current", listed or not.
ExpandedIslandContent content(std::size_t count, std::string surface = "sessionList") {
  ExpandedIslandContent c;
  c.current = session("current");
  for (std::size_t i = 0; i < count; ++i) c.sessions.push_back(session("s" + std::to_string(i)));
  c.displaySurface = std::move(surface);
  c.updatedAt = 1700000020000.0;
  c.mascotSkin = "default";
  return c;
}

// ---- Row actions

struct RowActionCase {
  std::string name;
  std::optional<std::string> completionToken;
  std::function<void(const ExpandedSessionRow&)> act;  // as the row calls it
  Json event;
};

class RowActions : public ::testing::TestWithParam<RowActionCase> {};

TEST_P(RowActions, WriteOneEventLineForTheirSession) {
  const RowActionCase& c = GetParam();
  AgentIslandSession s = session("s2", "completed");
  s.completionToken = c.completionToken;
  std::vector<Json> written;
  // A listed session that is not the current one: its own id goes out.
  const ExpandedSessionRow row = expandedSessionRowOf(s, content(3), [&](Json e) { written.push_back(std::move(e)); });
  c.act(row);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0], c.event);
}

AgentIslandPermissionAction prompt() { return {"perm-9", true}; }

Json permission(const std::string& decision) {
  return Json{{"type", "permission-action"}, {"requestId", "perm-9"}, {"action", decision}};
}

INSTANTIATE_TEST_SUITE_P(
    Actions, RowActions,
    ::testing::Values(
        RowActionCase{"Focus", std::nullopt, [](const ExpandedSessionRow& r) { r.onFocus(); },
                      Json{{"type", "focus-session"}, {"sessionId", "s2"}}},
        RowActionCase{"MarkRead", "tok-1",
                      [](const ExpandedSessionRow& r) { r.onCompletionAction("mark-read", "8F0C6E0A-1B2C-4D3E-9F40-112233445566"); },
                      Json{{"type", "completion-action"}, {"sessionId", "s2"}, {"action", "mark-read"},
                           {"requestId", "8F0C6E0A-1B2C-4D3E-9F40-112233445566"}, {"completionToken", "tok-1"}}},
        // Without a token the key is still there, empty.
        RowActionCase{"ArchiveWithoutAToken", std::nullopt,
                      [](const ExpandedSessionRow& r) { r.onCompletionAction("archive", "R-2"); },
                      Json{{"type", "completion-action"}, {"sessionId", "s2"}, {"action", "archive"},
                           {"requestId", "R-2"}, {"completionToken", ""}}},
        RowActionCase{"Deny", std::nullopt, [](const ExpandedSessionRow& r) { r.onPermissionAction(prompt(), "deny"); },
                      permission("deny")},
        RowActionCase{"AllowForSession", std::nullopt,
                      [](const ExpandedSessionRow& r) { r.onPermissionAction(prompt(), "allowForSession"); },
                      permission("allowForSession")},
        RowActionCase{"Allow", std::nullopt, [](const ExpandedSessionRow& r) { r.onPermissionAction(prompt(), "allow"); },
                      permission("allow")}),
    testkit::CaseName());

// ---- The height report

struct HeightCase {
  std::string name;
  std::vector<double> measured;
  std::vector<double> reported;
};

class HeightReport : public ::testing::TestWithParam<HeightCase> {};

TEST_P(HeightReport, TellsWholePointsThatMoveByAPointOrMore) {
  const HeightCase& c = GetParam();
  double last = 0;
  std::vector<double> reported;
  for (double m : c.measured) {
    if (const auto h = contentHeightToReport(m, last)) {
      reported.push_back(*h);
      last = *h;
    }
  }
  EXPECT_EQ(reported, c.reported);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Sequences, HeightReport,
    ::testing::Values(HeightCase{"SameCeilingOnce", {99.2, 99.9}, {100}},
                      HeightCase{"SameCeilingOnceAgain", {120.2, 120.9}, {121}},
                      HeightCase{"OnePointUp", {100, 101}, {100, 101}},
                      HeightCase{"AFractionRoundsUpAPoint", {100, 100.4}, {100, 101}},
                      HeightCase{"HalfAPointPastAWhole", {121, 121.5}, {121, 122}},
                      HeightCase{"GrowsAndShrinks", {377, 377, 45.2, 27, 377}, {377, 46, 27, 377}},
                      HeightCase{"NothingForNoHeight", {0, -3, -0.5, kNaN, kInf, -kInf}, {}},
                      HeightCase{"NoHeightBetweenKeepsTheLast", {88, 0, kNaN, 88.3, 89}, {88, 89}}),
    testkit::CaseName());

// ---- The list in a view host

class ExpandedList : public ui::testing::HostTest {
 protected:
  static constexpr ui::Size kIsland{440, 560};

  void showContent(const ExpandedIslandContent& c) {
    ui::View view = expandedSessionsView({c, layout(), ui::Namespace(ui::kRootId, "test"),
                                          [this](Json e) { events_.push_back(std::move(e)); }});
    if (!shown_) {
      show(view, kIsland);
      shown_ = true;
    } else {
      host().setRoot(view);
    }
    settle();
  }
  void hide() {
    host().setRoot(ui::emptyView());
    settle();
  }
  static AgentIslandLayout layout() {
    AgentIslandLayout l;
    l.width = kIsland.width;
    l.height = kIsland.height;
    l.expanded = true;
    return l;
  }
  // The cards shown, by session, in order: the outermost views keyed by a session (a card keys
  // views of its own inside it, and so does the top bar).
  std::vector<std::string> rows(const ExpandedIslandContent& c) const {
    std::set<std::string> sessions{c.current->sessionId};
    for (const auto& s : c.sessions) sessions.insert(s->sessionId);
    std::vector<std::string> ids;
    std::function<void(const Json&)> walk = [&](const Json& n) {
      if (n["kind"] == "id" && sessions.contains(n["key"].get<std::string>())) {
        ids.push_back(n["key"]);
        return;
      }
      if (n.contains("children"))
        for (const Json& child : n["children"]) walk(child);
    };
    walk(dump());
    return ids;
  }
  std::optional<ui::Rect> scroll() const {
    const auto found = ui::testing::ofKind(dump(), "scrollView");
    if (found.empty()) return std::nullopt;
    return frameOf(found.front());
  }
  // The height the list takes: the frame of its own view.
  double height() const { return frameOf(ui::testing::ofKind(dump(), "ExpandedSessionsView").front()).height; }
  // The top bar and the margin above it.
  double topBarWithItsMargin() const {
    const auto found = findAll(dump(), [](const Json& n) { return n["kind"] == "padding" && n["insets"] == Json{7, 18, 0, 18}; });
    return found.empty() ? -1 : frameOf(found.front()).height;
  }
  // The heights reported since the last call.
  std::vector<double> takeReports() {
    std::vector<double> out;
    for (const Json& e : events_) {
      EXPECT_EQ(e["type"], "content-height");
      EXPECT_TRUE(e["height"].is_number_float());
      out.push_back(e["height"].get<double>());
    }
    events_.clear();
    return out;
  }

 private:
  bool shown_ = false;
  std::vector<Json> events_;
};

struct BodyCase {
  std::string name;
  std::size_t sessions;
  std::string surface;
  std::vector<std::string> rows;
  bool scrolls;
};

std::vector<std::string> ids(std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back("s" + std::to_string(i));
  return out;
}

class Bodies : public ExpandedList, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(Bodies, ShowTheCurrentCardOrTheListScrollingFromFiveRows) {
  const BodyCase& c = GetParam();
  const ExpandedIslandContent shown = content(c.sessions, c.surface);
  showContent(shown);
  EXPECT_EQ(rows(shown), c.rows);
  ASSERT_EQ(scroll().has_value(), c.scrolls);
  if (c.scrolls) {
    EXPECT_EQ(scroll()->height, 350);
    EXPECT_EQ(scroll()->width, kIsland.width - 2 * 18);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, Bodies,
    ::testing::Values(BodyCase{"ListOfNone", 0, "sessionList", {"current"}, false},
                      // One listed session shows the current one, whatever the list holds.
                      BodyCase{"ListOfOne", 1, "sessionList", {"current"}, false},
                      BodyCase{"ListOfTwo", 2, "sessionList", ids(2), false},
                      BodyCase{"ListOfFour", 4, "sessionList", ids(4), false},
                      BodyCase{"ListOfFive", 5, "sessionList", ids(5), true},
                      // Only the cards that can show are built: the five slots in sight and
                      // those within the list's margin below them.
                      BodyCase{"ListOfSixty", 60, "sessionList", ids(8), true},
                      BodyCase{"ListOfFiveHundred", 500, "sessionList", ids(8), true},
                      BodyCase{"CollapsedSurface", 60, "collapsed", {"current"}, false},
                      BodyCase{"SurfaceInAnotherCase", 7, "SessionList", {"current"}, false}),
    testkit::CaseName());

TEST_F(ExpandedList, ReportsItsHeightAsTheListGrowsAndShrinksOnlyWhenItChanges) {
  struct Step {
    std::size_t sessions;
    std::string surface;
  };
  const std::vector<Step> steps{{1, "sessionList"}, {7, "sessionList"}, {60, "sessionList"}, {60, "sessionList"},
                                {7, "sessionList"}, {4, "sessionList"}, {60, "collapsed"},   {1, "sessionList"}};
  double last = 0;
  std::vector<double> heights;
  for (const Step& s : steps) {
    showContent(content(s.sessions, s.surface));
    const double h = std::ceil(height());
    heights.push_back(h);
    const std::vector<double> expected = std::abs(h - last) >= 1 ? std::vector<double>{h} : std::vector<double>{};
    EXPECT_EQ(takeReports(), expected) << s.sessions << " on " << s.surface;
    if (!expected.empty()) last = h;
  }
  // Seven and sixty rows both scroll in the same five slots; the single card is shorter.
  EXPECT_EQ(heights[1], heights[2]);
  EXPECT_EQ(heights[1], std::ceil(topBarWithItsMargin() + 4 + 350 + 16));
  EXPECT_EQ(heights[6], heights[0]);
}

TEST_F(ExpandedList, TheTopBarShowsTheCurrentSessionsMascotInEveryPhaseButError) {
  for (const auto& [phase, mascot] : {std::pair{"running", true}, std::pair{"needs-interaction", true},
                                      std::pair{"completed", true}, std::pair{"", true}, std::pair{"error", false}}) {
    ExpandedIslandContent c = content(0);
    AgentIslandSession current = *c.current;
    current.phase = phase;
    c.current = std::move(current);
    showContent(c);
    const auto bars = findAll(dump(), [](const Json& n) { return n["kind"] == "padding" && n["insets"] == Json{7, 18, 0, 18}; });
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(ui::testing::ofKind(bars.front(), "canvas").size(), mascot ? 1u : 0u) << phase;
  }
}

TEST_F(ExpandedList, ShownAgainAfterItWasRemovedItReportsItsHeightAgain) {
  showContent(content(7));
  const std::vector<double> first = takeReports();
  ASSERT_EQ(first.size(), 1u);
  hide();
  EXPECT_TRUE(takeReports().empty());
  showContent(content(7));
  EXPECT_EQ(takeReports(), first);
}

}  // namespace
}  // namespace notchbar::expanded_sessions_view_test
