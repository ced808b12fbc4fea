// The panel's pages in the real program, driven through the control channel: clicks on views
// found by their accessibility label write the host's events and close the panel where they
// should, and the figures fall back to the system font when the number faces are missing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/tests/host_lines.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/key_codes.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"
#include "ui/tests/dump_queries.h"

namespace statusdock {
namespace {

using testkit::Program;
using testing::kClosed;
using testing::kMarkerEvent;
using testing::kMarkerLine;
using testing::kOpened;
using ui::testing::findAll;
using ui::testing::ofKind;
using ui::testing::textNode;

const std::string kCard = "Remote control is on, Ann \u00B7 Bo";
using platform::keys::kEscape;

base::Json pagesView(bool gate) {
  base::Json v = testing::validViewJson();
  v["strings"]["settings"] = "Settings";
  v["strings"]["refresh"] = "Refresh";
  v["strings"]["remoteControlTitle"] = "Remote control is on";
  v["remotelyControlled"] = true;
  v["remoteControllerNames"] = {"Ann", "Bo"};
  v["sources"][0]["value"] = "25%";
  v["sources"][0]["valueUnit"] = "used";
  if (gate) v["gate"] = "signin";
  return v;
}

class PanelE2E : public ::testing::Test {
 protected:
  void start(std::vector<std::pair<std::string, std::string>> environment = {}) {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("statusdock");
    options.scenario = base::Json{{"clock", {{"virtual", true}}}};
    options.environment = std::move(environment);
    program_.emplace(Program::start(std::move(options)));
    ASSERT_EQ(program_->readLine(), R"({"type":"ready"})");
  }
  Program& program() { return *program_; }
  testkit::ControlChannel& control() { return program_->control(); }

  void send(const std::string& bytes) {
    program_->write(bytes);
    control().sync();
  }
  void update(const base::Json& view) { send(R"({"type":"update","view":)" + view.dump() + "}\n"); }
  void advance(double seconds) {
    control().advance(seconds);
    control().sync();
  }
  base::Json clickLabel(const std::string& label) {
    const base::Json reply = control().request({{"cmd", "click"}, {"label", label}});
    control().sync();
    return reply;
  }
  void key(std::uint16_t code) {
    control().requestOk({{"cmd", "key"}, {"key", code}, {"flags", 0}});
    control().sync();
  }
  void expectNothingWritten(const std::string& context) {
    program_->write(kMarkerLine);
    EXPECT_EQ(program_->readLine(), kMarkerEvent) << context;
  }

  base::Json window(bool panel) {
    const base::Json shell = control().dump("appShell");
    for (const auto& w : shell["windows"]) {
      if (panel ? w["panel"] == true : w.contains("statusButton")) return w;
    }
    return nullptr;
  }
  base::Json panelContent() { return window(true)["content"]; }
  bool panelVisible() {
    const base::Json p = window(true);
    return p.is_object() && p["visible"] == true;
  }
  // Opens the panel with the status button and lets it settle.
  void open() {
    const std::string label = window(false)["statusButton"]["accessibilityLabel"];
    ASSERT_TRUE(clickLabel(label)["ok"].get<bool>());
    ASSERT_EQ(program_->readLine(), kOpened);
    advance(1);
  }
  bool showsPage(const std::string& kind) { return !ofKind(panelContent(), kind).empty(); }

  std::optional<Program> program_;
};

TEST_F(PanelE2E, ClicksOnLabelledViewsWriteTheirEventsAndCloseThePanelWhereTheyShould) {
  struct Case {
    bool gate;
    std::string label;
    std::vector<std::string> lines;  // written by the click, the close's own event included
    bool staysOpen;
    std::string pageAfter;  // the page on screen after the click, while the panel stays open
  };
  const std::string openApp = R"({"type":"open-app"})";
  const std::string settings = R"({"type":"open-remote-control-settings"})";
  const Case cases[] = {
      {false, "Open app", {openApp, kClosed}, false, ""},
      {true, "Open app", {openApp, kClosed}, false, ""},
      {false, kCard, {settings, kClosed}, false, ""},
      {true, kCard, {settings, kClosed}, false, ""},
      {false, "Refresh", {R"({"type":"refresh"})"}, true, "MainPage"},
      {false, "Settings", {}, true, ""},
      {true, "Settings", {}, true, ""},
      {false, "A", {}, true, ""},  // a source cell opens its detail page
  };
  start();
  for (const Case& c : cases) {
    const std::string name = c.label + (c.gate ? " on the gate page" : " on the main page");
    update(pagesView(c.gate));
    open();
    const std::string page = c.gate ? "GatePage" : "MainPage";
    ASSERT_TRUE(showsPage(page)) << name;
    const base::Json reply = clickLabel(c.label);
    ASSERT_TRUE(reply["ok"].get<bool>()) << name << ": " << reply.dump();
    for (const std::string& line : c.lines) EXPECT_EQ(program().readLine(), line) << name;
    expectNothingWritten(name);
    advance(1);
    EXPECT_EQ(panelVisible(), c.staysOpen) << name;
    if (!c.staysOpen) continue;
    if (c.pageAfter.empty()) {
      EXPECT_FALSE(showsPage(page)) << name << ": the page should have slid away";
      key(kEscape);  // back to the page it came from, still open
      expectNothingWritten(name);
      advance(1);
      EXPECT_TRUE(showsPage(page)) << name;
    } else {
      EXPECT_TRUE(showsPage(c.pageAfter)) << name;
    }
    key(kEscape);
    EXPECT_EQ(program().readLine(), kClosed) << name;
    advance(4);  // lets a pending refresh time out before the next case
  }
}

// The cell's figure and its unit in the number face when the faces ship beside the program, in
// the system font at four fifths of the size (rounded) when they are missing; the wordmark
// pictures live in the same directory, so without them the wordmark is the product's name.
TEST_F(PanelE2E, FiguresFallBackToASmallerSystemFontWhenTheNumberFacesAreMissing) {
  testkit::TempDir empty("no-assets");
  struct Case {
    std::optional<std::string> assetDir;
    base::Json figure;  // the font of "25%"
    base::Json unit;    // the font of "used"
    bool wordmarkPicture;
  };
  const Case cases[] = {
      {std::nullopt, {{"postScriptName", "BarlowCondensed-SemiBold"}, {"size", 18}},
       {{"postScriptName", "BarlowCondensed-SemiBold"}, {"size", 11}}, true},
      {empty.path(), {{"family", "Inter"}, {"size", 14}, {"weight", "semibold"}},
       {{"family", "Inter"}, {"size", 9}, {"weight", "semibold"}}, false},
  };
  for (const Case& c : cases) {
    const std::string name = c.assetDir ? "without the faces" : "with the faces";
    std::vector<std::pair<std::string, std::string>> environment;
    if (c.assetDir) environment.emplace_back("TAVIK_MENUBAR_ASSET_DIR", *c.assetDir);
    program_.reset();
    start(environment);
    update(pagesView(false));
    open();
    advance(2);  // the figures have counted up
    const base::Json content = panelContent();
    for (const auto& [text, wanted] : {std::pair{"25%", c.figure}, std::pair{"used", c.unit}}) {
      const base::Json node = textNode(content, text);
      ASSERT_TRUE(node.contains("font")) << name << ": " << text;
      for (const auto& [key, value] : wanted.items()) {
        EXPECT_EQ(node["font"].value(key, base::Json()), value) << name << ": " << node.dump();
      }
    }
    std::size_t pictures = 0;
    for (const base::Json& named : findAll(content, [](const base::Json& n) { return n.value("label", "") == "Tavik"; })) {
      pictures += ofKind(named, "image").size();
    }
    EXPECT_EQ(pictures, c.wordmarkPicture ? 1u : 0u) << name;
    EXPECT_EQ(textNode(content, "Tavik").contains("font"), !c.wordmarkPicture) << name;
  }
}

base::Json taskView(bool running) {
  base::Json v = pagesView(false);
  v["activities"] = {{{"sessionId", "a1"}, {"title", "Fix the login"}, {"logoSvg", "x"}, {"companion", false},
                      {"attention", false}, {"phase", running ? "running" : "idle"}, {"preview", "Editing"},
                      {"status", "Busy"}, {"startedAtMs", 1767225600000.0}, {"lastActivityAtMs", 1767225600000.0}}};
  v["tasks"][0]["running"] = running;
  v["tasks"][0]["startedAtMs"] = 1767225600000.0;
  return v;
}

// A tap on an activity row (the ongoing tab, chosen because the agent runs) or on a task row
// (the usage tab, chosen when nothing runs) asks the host to open that session, then closes.
TEST_F(PanelE2E, TappingAnActivityOrTaskRowOpensItsSessionAndClosesThePanel) {
  struct Case {
    bool running;
    std::string label;
    std::string line;
  };
  const Case cases[] = {
      {true, "Fix the login", R"({"sessionId":"a1","type":"open-session"})"},
      {false, "T, $1.50", R"({"sessionId":"s1","type":"open-session"})"},
  };
  start();
  for (const Case& c : cases) {
    update(taskView(c.running));
    open();
    const base::Json reply = clickLabel(c.label);
    ASSERT_TRUE(reply["ok"].get<bool>()) << c.label << ": " << reply.dump();
    EXPECT_EQ(program().readLine(), c.line) << c.label;
    EXPECT_EQ(program().readLine(), kClosed) << c.label;
    expectNothingWritten(c.label);
    advance(1);
    EXPECT_FALSE(panelVisible()) << c.label;
    advance(4);
  }
}

// While an agent runs, its ring, dot, bar and clocks wake the program at frame rate; once the
// host says nothing runs, the open panel wakes it only for the age line's tick every 15 s.
TEST_F(PanelE2E, RunningAgentsAnimateAndOnceTheyStopTheOpenPanelRests) {
  start();
  update(taskView(true));
  open();
  advance(2);
  auto fired = [&] { return control().dump("clock")["fired"].get<std::uint64_t>(); };
  std::uint64_t before = fired();
  advance(1);
  EXPECT_GE(fired() - before, 30u);

  update(taskView(false));
  advance(2);
  before = fired();
  advance(10);
  EXPECT_LE(fired() - before, 1u);
  EXPECT_TRUE(panelVisible());
}

}  // namespace
}  // namespace statusdock
