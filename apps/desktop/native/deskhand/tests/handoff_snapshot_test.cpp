// Op "snapshot": the nodes of a scenario window, their references, fingerprints and
// properties, the walk's limits, and which window a request names.

#include <string>

#include "apps/desktop/native/deskhand/tests/handoff_fixture.h"

namespace deskhand_test {
namespace {

constexpr int kPid = 700;

// One application, "Forms", with one window in the window list and the given children.
base::Json formsWorld(base::Json children, base::Json appExtras = base::Json::object()) {
  base::Json window = base::Json::parse(R"({"window": 3001, "title": "Order"})");
  window["children"] = std::move(children);
  base::Json app = base::Json::object();
  app["pid"] = kPid;
  app["windows"] = base::Json::array({std::move(window)});
  for (auto& [key, value] : appExtras.items()) app[key] = value;
  base::Json sections = base::Json::parse(R"({
    "applications": {"running": [{"pid": 700, "name": "Forms", "bundleId": "com.example.forms"}], "frontmost": 700},
    "windows": {"windows": [{"number": 3001, "ownerPid": 700,
                             "bounds": {"x": 100, "y": 100, "width": 600, "height": 400}}]}
  })");
  sections["accessibility"]["applications"] = base::Json::array({std::move(app)});
  return world(std::move(sections));
}

base::Json snapshotRequest(base::Json extra = base::Json::object()) {
  base::Json request = {{"op", "snapshot"}, {"pid", kPid}};
  for (auto& [key, value] : extra.items()) request[key] = value;
  return request;
}

TEST_F(HandoffTest, SnapshotListsTheWindowsInterestingElements) {
  const base::Json children = base::Json::parse(R"([
    {"role": "AXGroup", "children": [
      {"role": "AXButton", "title": "OK", "frame": [110, 130, 60, 24],
       "children": [{"role": "AXStaticText", "value": "OK"}]}]},
    {"role": "AXTextField", "subrole": "AXSecureTextField", "title": "Password", "value": "hunter2"},
    {"role": "AXTextField", "placeholder": "Empty", "value": ""},
    {"role": "AXTextField", "value": "   ", "AXRequired": true},
    {"role": "AXButton", "title": "Send", "enabled": false},
    {"role": "AXGroup", "subrole": "AXApplicationAlert", "children": [
      {"role": "AXStaticText", "value": "Saved"}]},
    {"role": "AXPopUpButton", "title": "Size", "value": "M", "children": [
      {"role": "AXMenu", "children": [
        {"role": "AXMenuItem", "title": "Small"}, {"role": "AXMenuItem", "title": "Medium"},
        {"role": "AXMenuItem"}, {"role": "AXMenuItem", "title": "Large"}]}]},
    {"role": "AXPopUpButton", "title": "Empty", "children": [{"role": "AXMenu", "children": []}]},
    {"role": "AXComboBox", "value": "a1", "children": [
      {"role": "AXList", "children": [{"role": "AXListItem", "title": "a1"}, {"role": "AXListItem", "title": "a2"}]},
      {"role": "AXList", "children": [{"role": "AXListItem", "title": "b1"}, {"role": "AXListItem", "title": "b2"}]}]},
    {"role": "AXCheckBox", "title": "Gift", "value": 2},
    {"role": "AXLink", "title": "Terms", "AXURL": {"url": "https://example.com/terms"}},
    {"id": "nameLabel", "role": "AXStaticText", "value": "Name:"},
    {"role": "AXTextField", "AXTitleUIElement": {"element": "nameLabel"}, "value": "Ada"},
    {"role": "AXHeading", "title": "  Your order \n", "help": "tip", "value": "Order",
     "AXDOMIdentifier": "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd",
     "AXExpanded": true}
  ])");
  // Without an "id" an element's identity is its path of positions.
  const base::Json snapshot = reply(formsWorld(children, {{"focused", "w0.3"}}), snapshotRequest());

  EXPECT_EQ(snapshot["pid"], kPid);
  EXPECT_EQ(snapshot["app"], "Forms");
  EXPECT_EQ(snapshot["bundleId"], "com.example.forms");
  EXPECT_EQ(snapshot["frontmost"], true);
  EXPECT_EQ(snapshot["truncated"], false);
  EXPECT_EQ(snapshot["window"], base::Json::parse(R"({"index":0,"title":"Order","frame":[100,100,600,400],"modal":false})"));
  EXPECT_FALSE(snapshot.contains("secureFocused"));

  // The unlisted group counts in the reference and the depth; the button's own text is not walked.
  EXPECT_EQ(nodeAt(snapshot, "0.0"),
            base::Json::parse(R"({"ref":"0.0","role":"AXButton","depth":2,"fp":"AXButton||OK|||","title":"OK",
                                  "enabled":true,"frame":[110,130,60,24]})"));
  EXPECT_TRUE(nodeAt(snapshot, "0.0.0").is_null());

  // Text fields show their state, never their text.
  EXPECT_EQ(nodeAt(snapshot, "1"),
            base::Json::parse(R"({"ref":"1","role":"AXTextField","depth":1,"fp":"AXTextField|AXSecureTextField|Password|||",
                                  "subrole":"AXSecureTextField","title":"Password","enabled":true,"secure":true})"));
  EXPECT_EQ(nodeAt(snapshot, "2")["hasValue"], false);
  EXPECT_EQ(nodeAt(snapshot, "2")["placeholder"], "Empty");
  EXPECT_EQ(nodeAt(snapshot, "3")["hasValue"], true);
  EXPECT_EQ(nodeAt(snapshot, "3")["required"], true);
  EXPECT_EQ(nodeAt(snapshot, "3")["focused"], true);
  EXPECT_EQ(snapshot.dump().find("hunter2"), std::string::npos);
  EXPECT_FALSE(nodeAt(snapshot, "12").contains("value"));

  EXPECT_EQ(nodeAt(snapshot, "4")["enabled"], false);
  EXPECT_EQ(nodeAt(snapshot, "5")["alert"], true);
  EXPECT_EQ(nodeAt(snapshot, "5")["role"], "AXGroup");
  EXPECT_EQ(nodeAt(snapshot, "5.0")["alert"], true);
  EXPECT_EQ(nodeAt(snapshot, "6")["options"], base::Json::parse(R"(["Small","Medium","Large"])"));
  EXPECT_EQ(nodeAt(snapshot, "6")["value"], "M");
  EXPECT_FALSE(nodeAt(snapshot, "7").contains("options"));
  // The combo box's own children are taken last to first; each child's items in order.
  EXPECT_EQ(nodeAt(snapshot, "8")["options"], base::Json::parse(R"(["b1","b2","a1","a2"])"));
  EXPECT_EQ(nodeAt(snapshot, "8")["hasValue"], true);
  EXPECT_FALSE(nodeAt(snapshot, "8").contains("value"));
  EXPECT_EQ(nodeAt(snapshot, "9")["checked"], true);
  EXPECT_EQ(nodeAt(snapshot, "10")["url"], "https://example.com/terms");
  EXPECT_EQ(nodeAt(snapshot, "12")["titleElement"], "Name:");
  EXPECT_EQ(nodeAt(snapshot, "12")["fp"], "AXTextField|||||Name:");

  const base::Json heading = nodeAt(snapshot, "13");
  EXPECT_EQ(heading["title"], "Your order");
  EXPECT_EQ(heading["help"], "tip");
  EXPECT_EQ(heading["value"], "Order");
  EXPECT_EQ(heading["domId"], std::string(64, 'd'));
  EXPECT_EQ(heading["expanded"], true);

  // Depth-first order: every node's descendants right after it.
  std::vector<std::string> refs;
  for (const auto& node : snapshot["nodes"]) refs.push_back(node["ref"]);
  EXPECT_EQ(refs, (std::vector<std::string>{"0.0", "1", "2", "3", "4", "5", "5.0", "6", "7", "8", "9", "10", "11",
                                            "12", "13"}));
}

TEST_F(HandoffTest, SnapshotReportsAFocusedSecureField) {
  const base::Json children = base::Json::parse(R"([{"id": "pw", "role": "AXTextField", "subrole": "AXSecureTextField"}])");
  const base::Json snapshot = reply(formsWorld(children, {{"focused", "pw"}}), snapshotRequest());
  EXPECT_EQ(snapshot["secureFocused"], true);
}

// The reply exactly as written: one compact line, keys sorted at every level, "/" and
// non-ASCII text as they are, quotes, backslashes and control characters escaped, integral
// numbers without a fraction. Every key a node can carry appears at least once.
TEST_F(HandoffTest, SnapshotReplyIsWrittenByteForByte) {
  const base::Json children = base::Json::parse(R"([
    {"role": "AXGroup", "subrole": "AXApplicationAlert", "description": "Notice", "children": [
      {"role": "AXStaticText", "value": "Saved \"draft\" to a/b\\c\tnow \u0001 \u00e9 \ud83d\ude00"}]},
    {"id": "pw", "role": "AXTextField", "subrole": "AXSecureTextField", "title": "Password", "value": "hunter2"},
    {"role": "AXTextField", "placeholder": "Search", "value": "x", "AXRequired": true, "help": "Type a word",
     "AXDOMIdentifier": "q", "frame": [110.5, 130.25, 60, 24]},
    {"role": "AXCheckBox", "title": "Gift", "value": 0.5},
    {"role": "AXPopUpButton", "title": "Size", "value": "M", "enabled": false, "AXExpanded": true, "children": [
      {"role": "AXMenu", "children": [{"role": "AXMenuItem", "title": "S"}, {"role": "AXMenuItem", "title": "M"}]}]},
    {"role": "AXLink", "title": "Terms", "AXURL": {"url": "https://example.com/t?a=1&b=<2>"}},
    {"id": "nameLabel", "role": "AXStaticText", "value": "Name:"},
    {"role": "AXTextField", "AXTitleUIElement": {"element": "nameLabel"}, "value": ""}
  ])");
  const HandoffRun run = this->run(formsWorld(children, {{"focused", "pw"}}), snapshotRequest());
  EXPECT_EQ(run.status, testkit::ExitStatus::exited(0));
  const std::string expected =
      R"({"app":"Forms","bundleId":"com.example.forms","frontmost":true,"nodes":[)"
      R"({"alert":true,"depth":1,"desc":"Notice","enabled":true,"fp":"AXGroup|AXApplicationAlert||Notice||","ref":"0","role":"AXGroup","subrole":"AXApplicationAlert"},)"
      R"({"alert":true,"depth":2,"enabled":true,"fp":"AXStaticText|||||","ref":"0.0","role":"AXStaticText","value":"Saved \"draft\" to a/b\\c\tnow \u0001 é 😀"},)"
      R"({"depth":1,"enabled":true,"focused":true,"fp":"AXTextField|AXSecureTextField|Password|||","ref":"1","role":"AXTextField","secure":true,"subrole":"AXSecureTextField","title":"Password"},)"
      R"({"depth":1,"domId":"q","enabled":true,"fp":"AXTextField||||Search|","frame":[110.5,130.25,60,24],"hasValue":true,"help":"Type a word","placeholder":"Search","ref":"2","required":true,"role":"AXTextField"},)"
      R"({"checked":false,"depth":1,"enabled":true,"fp":"AXCheckBox||Gift|||","ref":"3","role":"AXCheckBox","title":"Gift"},)"
      R"({"depth":1,"enabled":false,"expanded":true,"fp":"AXPopUpButton||Size|||","options":["S","M"],"ref":"4","role":"AXPopUpButton","title":"Size","value":"M"},)"
      R"({"depth":1,"enabled":true,"fp":"AXLink||Terms|||","ref":"5","role":"AXLink","title":"Terms","url":"https://example.com/t?a=1&b=<2>"},)"
      R"({"depth":1,"enabled":true,"fp":"AXStaticText|||||","ref":"6","role":"AXStaticText","value":"Name:"},)"
      R"({"depth":1,"enabled":true,"fp":"AXTextField|||||Name:","hasValue":false,"ref":"7","role":"AXTextField","titleElement":"Name:"}],)"
      R"("pid":700,"secureFocused":true,"truncated":false,"window":{"frame":[100,100,600,400],"index":0,"modal":false,"title":"Order"}})" "\n";
  EXPECT_EQ(run.output, expected);
}

base::Json repeated(const base::Json& node, int count) {
  base::Json out = base::Json::array();
  for (int i = 0; i < count; ++i) out.push_back(node);
  return out;
}

TEST_F(HandoffTest, SnapshotStopsAtItsLimits) {
  const base::Json button = {{"role", "AXButton"}};
  const base::Json group = {{"role", "AXGroup"}};
  struct Case {
    const char* what;
    base::Json children;
    std::size_t nodes;
    bool truncated;
  };
  base::Json lateButtons = repeated(group, 6000);
  lateButtons.push_back(button);
  base::Json earlyAndLate = repeated(button, 3);
  for (auto& g : repeated(group, 6000)) earlyAndLate.push_back(g);
  earlyAndLate.push_back(button);
  const Case cases[] = {
      {"one below the node limit", repeated(button, 1499), 1499, false},
      {"exactly the node limit", repeated(button, 1500), 1500, true},
      {"over the node limit", repeated(button, 1600), 1500, true},
      {"exactly the walk limit", repeated(group, 6000), 0, false},
      {"a node beyond the walk limit", lateButtons, 0, true},
      {"nodes within and beyond the walk limit", earlyAndLate, 3, true},
  };
  for (const Case& c : cases) {
    const base::Json snapshot = reply(formsWorld(c.children), snapshotRequest());
    EXPECT_EQ(snapshot["nodes"].size(), c.nodes) << c.what;
    EXPECT_EQ(snapshot["truncated"], c.truncated) << c.what;
  }
}

// Seventy nested groups, each with a text: texts down to depth 64 are listed, and the walk
// goes on with the sibling after the chain.
TEST_F(HandoffTest, SnapshotDescendsNoDeeperThanSixtyFourLevels) {
  base::Json chain = {{"role", "AXGroup"}, {"children", base::Json::array()}};
  for (int level = 70; level >= 1; --level) {
    chain = {{"role", "AXGroup"}, {"children", {{{"role", "AXStaticText"}, {"value", "level " + std::to_string(level + 1)}}, chain}}};
  }
  const base::Json snapshot = reply(formsWorld({chain, {{"role", "AXButton"}, {"title", "After"}}}), snapshotRequest());
  int deepest = 0;
  for (const auto& node : snapshot["nodes"]) deepest = std::max(deepest, node["depth"].get<int>());
  EXPECT_EQ(deepest, 64);
  EXPECT_EQ(snapshot["nodes"].back()["title"], "After");
  EXPECT_EQ(snapshot["nodes"].back()["ref"], "1");
  EXPECT_EQ(snapshot["truncated"], false);
}

TEST_F(HandoffTest, SnapshotPicksTheWindowTheRequestNames) {
  const base::Json app = base::Json::parse(R"({"pid": 700, "focusedWindow": "hidden", "mainWindow": "w2", "windows": [
    {"title": "A", "frame": [0, 0, 10, 10]}, {"title": "B", "frame": [0, 0, 10, 10]},
    {"title": "C", "frame": [0, 0, 10, 10]}, {"title": "  B ", "frame": [0, 0, 10, 10]},
    {"id": "hidden", "title": "Hidden", "listed": false}]})");
  base::Json sections = base::Json::parse(R"({"applications": {"running": [{"pid": 700, "name": "Forms"}]}})");
  sections["accessibility"]["applications"] = base::Json::array({app});
  const base::Json scenario = world(sections);
  struct Case {
    const char* what;
    base::Json request;
    base::Json index;  // null: target_gone
  };
  const Case cases[] = {
      {"index alone", snapshotRequest({{"window", {{"index", 2}}}}), 2},
      {"index with its own title", snapshotRequest({{"window", {{"index", 1}, {"title", "B"}}}}), 1},
      {"index whose title differs falls to the first with the title", snapshotRequest({{"window", {{"index", 0}, {"title", "B"}}}}), 1},
      {"index out of range", snapshotRequest({{"window", {{"index", 7}}}}), nullptr},
      {"title nobody has", snapshotRequest({{"window", {{"title", "Z"}}}}), nullptr},
      {"an empty selector", snapshotRequest({{"window", base::Json::object()}}), nullptr},
      {"a fractional index and no title", snapshotRequest({{"window", {{"index", 1.5}}}}), nullptr},
      {"no selector: the focused window is not listed, the main one is", snapshotRequest(), 2},
      {"a selector that is not an object counts as none", snapshotRequest({{"window", 3}}), 2},
  };
  for (const Case& c : cases) {
    const base::Json snapshot = reply(scenario, c.request);
    if (c.index.is_null()) {
      EXPECT_EQ(snapshot, base::Json::parse(R"({"error":"target_gone"})")) << c.what;
    } else {
      EXPECT_EQ(snapshot["window"]["index"], c.index) << c.what;
    }
  }
}

TEST_F(HandoffTest, SnapshotOfNoUsableTargetIsTargetGone) {
  const base::Json noWindows = world(base::Json::parse(
      R"({"applications": {"running": [{"pid": 700, "name": "Forms"}]}, "accessibility": {"applications": [{"pid": 700}]}})"));
  struct Case {
    const char* what;
    base::Json scenario;
    base::Json request;
  };
  const Case cases[] = {
      {"no pid", world(), {{"op", "snapshot"}}},
      {"pid as text", world(), {{"op", "snapshot"}, {"pid", "502"}}},
      {"fractional pid", world(), {{"op", "snapshot"}, {"pid", 502.5}}},
      // 2^32 + 502 would narrow to the running Notes.
      {"pid beyond 32 bits", world(), {{"op", "snapshot"}, {"pid", 4294967798LL}}},
      {"no such process", world(), {{"op", "snapshot"}, {"pid", 999}}},
      {"an application without windows", noWindows, snapshotRequest()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reply(c.scenario, c.request), base::Json::parse(R"({"error":"target_gone"})")) << c.what;
  }
}

// A slow application is waited for; one that answers nothing costs the short timeout the
// handoff sets on the application element, and reads as having no windows.
TEST_F(HandoffTest, SnapshotOfSlowAndHungApplications) {
  const base::Json children = base::Json::parse(R"([{"role": "AXButton", "title": "OK"}])");
  const base::Json slow = reply(formsWorld(children, {{"latency", 0.2}}), snapshotRequest());
  EXPECT_EQ(nodeAt(slow, "0")["title"], "OK");
  const HandoffRun hung = run(formsWorld(children, {{"hung", true}}), snapshotRequest());
  EXPECT_EQ(hung.reply, base::Json::parse(R"({"error":"target_gone"})"));
  EXPECT_TRUE(hung.logOf("ax-set").empty());
}

// The built-in desktop: Notes in front, its note focused.
TEST_F(HandoffTest, SnapshotOfTheDefaultDesktop) {
  const base::Json snapshot = reply(world(), {{"op", "snapshot"}, {"pid", 502}});
  EXPECT_EQ(snapshot["app"], "Notes");
  EXPECT_EQ(snapshot["frontmost"], true);
  EXPECT_EQ(snapshot["window"]["title"], "Notes");
  const base::Json body = nodeAt(snapshot, "2");
  EXPECT_EQ(body["role"], "AXTextArea");
  EXPECT_EQ(body["focused"], true);
  EXPECT_EQ(body["hasValue"], true);
  EXPECT_EQ(nodeAt(snapshot, "0.2")["options"], base::Json::parse(R"(["iCloud","On My Mac","Recently Deleted"])"));
}

}  // namespace
}  // namespace deskhand_test
