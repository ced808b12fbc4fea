// The manage page in the real program, driven through the control channel: rows reordered by
// injected drags (the order while dragging, the draft order patch on a drop on a row, nothing
// when the drag is cancelled by Escape, released outside the list or dropped before any row
// moved) and the page's controls writing their settings patches.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/tests/host_lines.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/key_codes.h"
#include "testkit/program.h"
#include "ui/tests/dump_queries.h"

namespace statusdock {
namespace {

using testkit::Program;
using testing::kClosed;
using testing::kMarkerEvent;
using testing::kMarkerLine;
using testing::kOpened;
using ui::testing::findAll;
using ui::testing::labelled;
using ui::testing::ofKind;

using platform::keys::kEscape;
using platform::keys::kReturn;
const std::vector<std::string> kTitles{"Alpha", "Beta", "Gamma", "Delta"};

base::Json manageView() {
  base::Json v = testing::validViewJson();
  v["strings"]["settings"] = "Settings";
  v["strings"]["statusIconMode.today"] = "Spent today";
  v["strings"]["statusIconMode.task"] = "Current task";
  v["strings"]["privacy"] = "Hide figures";
  v["strings"]["lowAlert"] = "Alert when low";
  v["strings"]["scopeLocal"] = "This Mac";
  v["strings"]["scopeAll"] = "All devices";
  v["strings"]["manageFoot"] = "Provider settings";
  v["strings"]["showSource"] = "Show {{name}}";
  v["settings"]["scope"] = "local";
  v["manage"] = base::Json::array();
  v["settings"]["order"] = base::Json::array();
  for (std::size_t i = 0; i < kTitles.size(); ++i) {
    const std::string& title = kTitles[i];
    const std::string id(1, static_cast<char>('a' + i));
    v["manage"].push_back({{"id", id}, {"logoSvg", "tavik:mark"}, {"title", title}, {"subtitle", "plan"},
                           {"value", "1%"}, {"hidden", false}});
    v["settings"]["order"].push_back(id);
  }
  return v;
}

struct Point {
  double x, y;
};

class ManageE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("statusdock");
    options.scenario = base::Json{{"clock", {{"virtual", true}}}};
    program_.emplace(Program::start(std::move(options)));
    ASSERT_EQ(program_->readLine(), R"({"type":"ready"})");
  }
  Program& program() { return *program_; }
  testkit::ControlChannel& control() { return program_->control(); }

  void send(const std::string& bytes) {
    program_->write(bytes);
    control().sync();
  }
  void advance(double seconds) {
    control().advance(seconds);
    control().sync();
  }
  void key(std::uint16_t code) {
    control().requestOk({{"cmd", "key"}, {"key", code}, {"flags", 0}});
    control().sync();
  }
  void inject(const char* type, Point p) {
    control().requestOk({{"cmd", "inject"}, {"type", type}, {"x", p.x}, {"y", p.y}});
    control().sync();
  }
  void expectNothingWritten(const std::string& context) {
    program_->write(kMarkerLine);
    EXPECT_EQ(program_->readLine(), kMarkerEvent) << context;
  }
  base::Json panelContent() {
    const base::Json shell = control().dump("appShell");
    for (const auto& w : shell["windows"]) {
      if (w["panel"] == true) return w["content"];
    }
    return nullptr;
  }
  // Where the view labelled `label` is on the screen (its centre).
  Point centre(const std::string& label) {
    const base::Json reply = control().request({{"cmd", "move"}, {"label", label}});
    control().sync();
    return {reply["at"][0].get<double>(), reply["at"][1].get<double>()};
  }
  // Sends the view, opens the panel with the status button and goes to the manage page.
  void openManage() {
    send(R"({"type":"update","view":)" + manageView().dump() + "}\n");
    const base::Json shell = control().dump("appShell");
    std::string button;
    for (const auto& w : shell["windows"]) {
      if (w.contains("statusButton")) button = w["statusButton"]["accessibilityLabel"];
    }
    control().requestOk({{"cmd", "click"}, {"label", button}});
    ASSERT_EQ(program_->readLine(), kOpened);
    advance(1);
    control().requestOk({{"cmd", "click"}, {"label", "Settings"}});
    advance(1);
    ASSERT_EQ(ofKind(panelContent(), "ManagePage").size(), 1u);
  }
  void closePanel() {
    key(kEscape);  // back to the main page
    advance(1);
    key(kEscape);
    EXPECT_EQ(program_->readLine(), kClosed);
    advance(1);
  }
  // The rows' titles top to bottom, and whether each is drawn as the dragged row.
  std::vector<std::string> rowOrder() {
    std::vector<std::string> titles;
    for (const base::Json& row : ofKind(panelContent(), "ManageRow")) {
      for (const base::Json& n : findAll(row, [](const base::Json& j) { return j.contains("label"); })) {
        titles.push_back(n["label"]);
        break;
      }
    }
    return titles;
  }
  std::vector<std::string> dimmed() {
    std::vector<std::string> titles;
    const base::Json content = panelContent();
    for (const std::string& title : kTitles) {
      const auto opacities = findAll(labelled(content, title), [](const base::Json& n) { return n["kind"] == "opacity"; });
      if (!opacities.empty() && opacities.front()["opacity"].get<double>() < 0.5) titles.push_back(title);
    }
    return titles;
  }

  std::optional<Program> program_;
};

// Drags of the first row ("Alpha") through the rows' resting places, by index: each step
// moves the pointer onto a place and lets the rows settle, then the order and the dimmed row
// are read; the drag ends by a release on a place, by Escape, or by a release outside the list.
TEST_F(ManageE2E, RowsFollowADragAndADropOnARowWritesTheDraftOrder) {
  using Order = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<int> places;            // the rows' resting places the pointer goes onto
    std::vector<Order> orders;          // the order after each
    enum { dropHere, escape, outside } end;
    std::optional<std::string> patch;   // the one line written, if any
    Order after;                        // the order once the drag has ended
    bool stillDimmed;                   // the dragged row keeps its look
  };
  const Order start = kTitles;
  const Order bacd{"Beta", "Alpha", "Gamma", "Delta"}, bcad{"Beta", "Gamma", "Alpha", "Delta"};
  const Case cases[] = {
      {"over B then C, dropped", {1, 2}, {bacd, bcad}, Case::dropHere,
       R"({"patch":{"order":["b","c","a","d"]},"type":"settings"})", bcad, false},
      {"over D, dropped", {3}, {{"Beta", "Gamma", "Delta", "Alpha"}}, Case::dropHere,
       R"({"patch":{"order":["b","c","d","a"]},"type":"settings"})", {"Beta", "Gamma", "Delta", "Alpha"}, false},
      {"over B and back, dropped", {1, 0}, {bacd, start}, Case::dropHere,
       R"({"patch":{"order":["a","b","c","d"]},"type":"settings"})", start, false},
      {"dropped where it began", {0}, {start}, Case::dropHere, std::nullopt, start, false},
      {"over C, cancelled by Escape", {2}, {bcad}, Case::escape, std::nullopt, bcad, true},
      {"over B, released outside the list", {1}, {bacd}, Case::outside, std::nullopt, bacd, true},
  };
  for (const Case& c : cases) {
    openManage();
    ASSERT_EQ(rowOrder(), start) << c.name;
    std::vector<Point> places;
    for (const std::string& title : kTitles) places.push_back(centre(title));
    const Point outside = centre("Spent today");  // a chip below the list
    inject("leftMouseDown", places[0]);
    inject("leftMouseDragged", {places[0].x, places[0].y + 6});  // lifts the row
    for (std::size_t i = 0; i < c.places.size(); ++i) {
      inject("leftMouseDragged", places[static_cast<std::size_t>(c.places[i])]);
      advance(1);
      EXPECT_EQ(rowOrder(), c.orders[i]) << c.name << ", step " << i;
      EXPECT_EQ(dimmed(), Order{"Alpha"}) << c.name << ", step " << i;
    }
    const Point last = places[static_cast<std::size_t>(c.places.back())];
    if (c.end == Case::escape) {
      key(kEscape);
      inject("leftMouseUp", last);
    } else if (c.end == Case::outside) {
      inject("leftMouseDragged", outside);
      inject("leftMouseUp", outside);
    } else {
      inject("leftMouseUp", last);
    }
    advance(1);
    if (c.patch) {
      EXPECT_EQ(program().readLine(), *c.patch) << c.name;
    }
    expectNothingWritten(c.name);
    EXPECT_EQ(ofKind(panelContent(), "ManagePage").size(), 1u) << c.name << ": the page stays";
    EXPECT_EQ(rowOrder(), c.after) << c.name;
    EXPECT_EQ(dimmed(), c.stillDimmed ? Order{"Alpha"} : Order{}) << c.name;
    closePanel();
  }
}

// Plain text that another application drags over the rows reaches their drop delegates: the
// dragged row comes from the page's own drag, never from the text, so the text moves nothing
// unless a row of the page is still being dragged (its drag released outside the list); dropped
// on a row it is taken, sends the draft the page holds, if any, and ends the page's drag;
// dropped beside the rows or given up it changes nothing.
TEST_F(ManageE2E, TextDraggedInFromAnotherApplicationReachesTheRowsDropDelegates) {
  using Order = std::vector<std::string>;
  struct Case {
    const char* name;
    enum { none, droppedOnARow, releasedOutside } earlier;  // a drag of "Alpha" over "Beta"
    std::vector<std::string> over;  // the views the text passes over, the last where it ends
    std::vector<Order> orders;      // the order after each
    bool drop;
    std::optional<bool> taken;      // what the drop's window said; none when nothing was dropped
    std::optional<std::string> patch;
    Order dimmedAfter;
  };
  const Order start = kTitles, bacd{"Beta", "Alpha", "Gamma", "Delta"};
  const Order bcad{"Beta", "Gamma", "Alpha", "Delta"}, bcda{"Beta", "Gamma", "Delta", "Alpha"};
  const std::string bacdPatch = R"({"patch":{"order":["b","a","c","d"]},"type":"settings"})";
  const Case cases[] = {
      {"no draft, dropped on a row", Case::none, {"Alpha", "Gamma", "Delta"}, {start, start, start}, true, true,
       std::nullopt, {}},
      {"after a reorder, dropped on a row", Case::droppedOnARow, {"Gamma", "Delta"}, {bacd, bacd}, true, true, bacdPatch,
       {}},
      {"after a reorder, dropped beside the rows", Case::droppedOnARow, {"Gamma", "Spent today"}, {bacd, bacd}, true,
       false, std::nullopt, {}},
      {"while a row is still dragged, dropped on a row", Case::releasedOutside, {"Gamma", "Delta"}, {bcad, bcda}, true,
       true, R"({"patch":{"order":["b","c","d","a"]},"type":"settings"})", {}},
      {"while a row is still dragged, given up over a row", Case::releasedOutside, {"Beta"}, {start}, false,
       std::nullopt, std::nullopt, {"Alpha"}},
  };
  for (const Case& c : cases) {
    openManage();
    if (c.earlier != Case::none) {
      const Point alpha = centre("Alpha"), beta = centre("Beta"), outside = centre("Spent today");
      inject("leftMouseDown", alpha);
      inject("leftMouseDragged", {alpha.x, alpha.y + 6});
      inject("leftMouseDragged", beta);
      advance(1);
      const Point release = c.earlier == Case::droppedOnARow ? beta : outside;
      inject("leftMouseDragged", release);
      inject("leftMouseUp", release);
      advance(1);
      if (c.earlier == Case::droppedOnARow) {
        ASSERT_EQ(program().readLine(), bacdPatch) << c.name;
      }
      ASSERT_EQ(rowOrder(), bacd) << c.name;
      ASSERT_EQ(dimmed(), c.earlier == Case::releasedOutside ? Order{"Alpha"} : Order{}) << c.name;
    }
    std::vector<Point> path;
    for (const std::string& label : c.over) path.push_back(centre(label));
    for (std::size_t i = 0; i < path.size(); ++i) {
      base::Json step{{"cmd", "dragText"}, {"x", path[i].x}, {"y", path[i].y}};
      if (i == 0) step["text"] = "b";  // a source's id as text: still not the page's own drag
      control().requestOk(step);
      control().sync();
      advance(1);
      EXPECT_EQ(rowOrder(), c.orders[i]) << c.name << ", over " << c.over[i];
    }
    const std::size_t droppedBefore = control().logOf("text-drag-dropped").size();
    control().requestOk({{"cmd", "endTextDrag"}, {"drop", c.drop}});
    control().sync();
    advance(1);
    const auto dropped = control().logOf("text-drag-dropped");
    ASSERT_EQ(dropped.size(), droppedBefore + (c.taken ? 1 : 0)) << c.name;
    if (c.taken) {
      EXPECT_EQ(dropped.back()["taken"], *c.taken) << c.name;
    }
    if (c.patch) {
      EXPECT_EQ(program().readLine(), *c.patch) << c.name;
    }
    expectNothingWritten(c.name);
    EXPECT_EQ(rowOrder(), c.orders.back()) << c.name;
    EXPECT_EQ(dimmed(), c.dimmedAfter) << c.name;
    closePanel();
  }
}

// Each control writes its one patch and the panel stays open on the page, which goes on
// showing the host's values until the host sends new ones; the footer writes its event and
// closes the panel; Return goes back to the main page without an event.
TEST_F(ManageE2E, TheControlsWriteTheirPatchesAndTheFooterClosesThePanel) {
  struct Case {
    std::string label;
    std::optional<std::uint16_t> key;
    std::vector<std::string> lines;
    bool closes;
    bool staysOnPage;
  };
  const Case cases[] = {
      {"Spent today", std::nullopt, {R"({"patch":{"statusText":"today"},"type":"settings"})"}, false, true},
      {"Current task", std::nullopt, {R"({"patch":{"statusText":"task"},"type":"settings"})"}, false, true},
      {"Hide figures", std::nullopt, {R"({"patch":{"privacy":true},"type":"settings"})"}, false, true},
      {"Alert when low", std::nullopt, {R"({"patch":{"lowAlert":true},"type":"settings"})"}, false, true},
      {"All devices", std::nullopt, {R"({"patch":{"scope":"all"},"type":"settings"})"}, false, true},
      {"This Mac", std::nullopt, {R"({"patch":{"scope":"local"},"type":"settings"})"}, false, true},
      {"Show Beta", std::nullopt, {R"({"patch":{"hidden":["b"],"shown":[]},"type":"settings"})"}, false, true},
      {"Provider settings", std::nullopt, {R"({"type":"open-provider-settings"})", kClosed}, true, false},
      {"Return", kReturn, {}, false, false},
  };
  for (const Case& c : cases) {
    openManage();
    if (c.key) {
      key(*c.key);
    } else {
      const base::Json reply = control().request({{"cmd", "click"}, {"label", c.label}});
      ASSERT_EQ(reply.value("delivered", false), true) << c.label << ": " << reply.dump();
      control().sync();
    }
    for (const std::string& line : c.lines) EXPECT_EQ(program().readLine(), line) << c.label;
    expectNothingWritten(c.label);
    advance(1);
    EXPECT_EQ(ofKind(panelContent(), "ManagePage").size(), c.staysOnPage ? 1u : 0u) << c.label;
    if (c.closes) continue;
    if (c.staysOnPage) key(kEscape);
    advance(1);
    key(kEscape);
    EXPECT_EQ(program().readLine(), kClosed) << c.label;
    advance(1);
  }
}

}  // namespace
}  // namespace statusdock
