// Ops "windows" and "windowid" end to end: which applications are listed, what each window
// entry says, and which frames find a window number.

#include <algorithm>
#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/tests/handoff_fixture.h"

namespace deskhand_test {
namespace {

// Forms has two accessibility windows, the second focused; Cover only a floating panel; Agent
// is an accessory application with a normal window; Hidden's one window is minimised; Idle has
// none; Hung answers nothing and Slow answers later than the list waits.
base::Json listWorld(base::Json applicationsExtra = base::Json::object(),
                     base::Json accessibilityExtra = base::Json::object()) {
  base::Json sections = base::Json::parse(R"({
    "applications": {"running": [
      {"pid": 700, "name": "Forms", "bundleId": "org.example.forms"},
      {"pid": 701, "name": "Cover"},
      {"pid": 702, "name": "Agent", "activationPolicy": "accessory"},
      {"pid": 703, "name": "Hidden"},
      {"pid": 704, "name": "Idle"},
      {"pid": 705, "name": "Hung"},
      {"pid": 706, "name": "Slow"},
      {"pid": 707, "name": "Daemon", "activationPolicy": "prohibited"}],
      "frontmost": 700},
    "windows": {"windows": [
      {"number": 3002, "ownerPid": 701, "layer": 3, "bounds": {"x": 350, "y": 100, "width": 100, "height": 20}},
      {"number": 3001, "ownerPid": 700, "bounds": {"x": 100, "y": 100, "width": 600, "height": 400}},
      {"number": 3005, "ownerPid": 700, "bounds": {"x": 720, "y": 100, "width": 200, "height": 300}},
      {"number": 3003, "ownerPid": 702, "bounds": {"x": 0, "y": 600, "width": 300, "height": 200}},
      {"number": 3004, "ownerPid": 703, "minimized": true, "bounds": {"x": 40, "y": 40, "width": 300, "height": 200}},
      {"number": 3006, "ownerPid": 705, "bounds": {"x": 900, "y": 500, "width": 300, "height": 200}},
      {"number": 3007, "ownerPid": 706, "bounds": {"x": 900, "y": 700, "width": 300, "height": 200}},
      {"number": 3008, "ownerPid": 707, "bounds": {"x": 1200, "y": 700, "width": 30, "height": 20}},
      {"number": 3009, "ownerPid": 700, "onScreen": false, "bounds": {"x": 10, "y": 10, "width": 50, "height": 50}}]},
    "accessibility": {"applications": [
      {"pid": 700, "focusedWindow": "palette", "windows": [
        {"window": 3001, "title": "  Order  "},
        {"id": "palette", "window": 3005, "title": "Palette"}]},
      {"pid": 703, "windows": [{"window": 3004, "title": "Draft"}]},
      {"pid": 705, "hung": true, "windows": [{"window": 3006, "title": "Busy"}]},
      {"pid": 706, "latency": 0.4, "windows": [{"window": 3007, "title": "Late"}]}]}
  })");
  for (auto& [key, value] : applicationsExtra.items()) sections["applications"][key] = value;
  for (auto& [key, value] : accessibilityExtra.items()) sections["accessibility"][key] = value;
  return world(std::move(sections));
}

std::vector<int> listedPids(const base::Json& reply) {
  std::vector<int> pids;
  for (const auto& app : reply.at("apps")) pids.push_back(app.at("pid").get<int>());
  std::sort(pids.begin(), pids.end());
  return pids;
}

base::Json appEntry(const base::Json& reply, int pid) {
  for (const auto& app : reply.at("apps")) {
    if (app.at("pid") == pid) return app;
  }
  return nullptr;
}

TEST_F(HandoffTest, WindowListNamesRegularApplicationsWithANormalWindowOnScreen) {
  struct Case {
    const char* what;
    base::Json background;  // null: the key is left out
    std::vector<int> pids;
  };
  const Case cases[] = {
      {"on screen only", nullptr, {700, 705, 706}},
      {"false", false, {700, 705, 706}},
      {"not a boolean", "yes", {700, 705, 706}},
      // Never the accessory or background-only ones, nor deskhand itself.
      {"every regular application", true, {700, 701, 703, 704, 705, 706}},
  };
  for (const Case& c : cases) {
    base::Json request = {{"op", "windows"}};
    if (!c.background.is_null()) request["background"] = c.background;
    const base::Json r = reply(listWorld(), request);
    EXPECT_EQ(listedPids(r), c.pids) << c.what;
    EXPECT_EQ(r["frontmost"], 700) << c.what;
  }
}

TEST_F(HandoffTest, WindowEntriesFollowTheApplicationsWindowOrder) {
  const base::Json r = reply(listWorld(), {{"op", "windows"}, {"background", true}});
  EXPECT_EQ(appEntry(r, 700), base::Json::parse(R"({"pid": 700, "app": "Forms", "bundleId": "org.example.forms",
      "windows": [
        {"index": 0, "title": "Order", "frame": [100, 100, 600, 400], "focused": false, "minimized": false},
        {"index": 1, "title": "Palette", "frame": [720, 100, 200, 300], "focused": true, "minimized": false}]})"));
  EXPECT_EQ(appEntry(r, 703)["windows"], base::Json::parse(R"([
      {"index": 0, "title": "Draft", "frame": [40, 40, 300, 200], "focused": true, "minimized": true}])"));
  EXPECT_EQ(appEntry(r, 704), base::Json::parse(R"({"pid": 704, "app": "Idle", "bundleId": "", "windows": []})"));
  // An application that answers nothing, or later than 0.3 s, is listed without windows.
  EXPECT_EQ(appEntry(r, 705)["windows"], base::Json::array());
  EXPECT_EQ(appEntry(r, 706)["windows"], base::Json::array());
}

TEST_F(HandoffTest, WindowListFrontmostFallsBackToTheWorkspace) {
  struct Case {
    const char* what;
    base::Json frontmost;
    bool readable;
    int reply;
  };
  const Case cases[] = {
      {"through accessibility", 706, true, 706},
      {"from the workspace", 704, false, 704},
      {"none", nullptr, false, 0},
  };
  for (const Case& c : cases) {
    const base::Json r = reply(listWorld({{"frontmost", c.frontmost}}, {{"focusedApplicationReadable", c.readable}}),
                               {{"op", "windows"}});
    EXPECT_EQ(r["frontmost"], c.reply) << c.what;
  }
}

TEST_F(HandoffTest, WindowListChangesNothing) {
  const HandoffRun r = run(listWorld(), {{"op", "windows"}, {"background", true}});
  EXPECT_EQ(r.status, testkit::ExitStatus::exited(0));
  EXPECT_TRUE(r.logOf("ax-set").empty());
  EXPECT_TRUE(r.logOf("event-posted").empty());
  EXPECT_TRUE(r.logOf("activation-requested").empty());
}

TEST_F(HandoffTest, WindowIdFindsTheOnScreenWindowWithinOnePoint) {
  struct Case {
    const char* what;
    base::Json request;
    base::Json reply;
  };
  const base::Json gone = {{"error", "target_gone"}};
  const Case cases[] = {
      {"exact frame", {{"pid", 700}, {"frame", {100, 100, 600, 400}}}, {{"windowId", 3001}}},
      {"one point off in every number", {{"pid", 700}, {"frame", {101, 99, 601, 399}}}, {{"windowId", 3001}}},
      {"the second window", {{"pid", 700}, {"frame", {720.5, 100, 200, 300}}}, {{"windowId", 3005}}},
      {"more than one point off", {{"pid", 700}, {"frame", {101.5, 100, 600, 400}}}, gone},
      {"another owner's frame", {{"pid", 700}, {"frame", {900, 500, 300, 200}}}, gone},
      {"a panel above the normal layer", {{"pid", 701}, {"frame", {350, 100, 100, 20}}}, gone},
      {"a minimised window", {{"pid", 703}, {"frame", {40, 40, 300, 200}}}, gone},
      {"an off-screen window", {{"pid", 700}, {"frame", {10, 10, 50, 50}}}, gone},
      {"three numbers", {{"pid", 700}, {"frame", {100, 100, 600}}}, gone},
      {"a text among the numbers", {{"pid", 700}, {"frame", {100, "100", 600, 400}}}, gone},
      {"no frame", {{"pid", 700}}, gone},
      {"no pid", {{"frame", {100, 100, 600, 400}}}, gone},
      {"a pid that is not running", {{"pid", 799}, {"frame", {100, 100, 600, 400}}}, gone},
      {"a pid that is not a number", {{"pid", "700"}, {"frame", {100, 100, 600, 400}}}, gone},
  };
  for (const Case& c : cases) {
    base::Json request = c.request;
    request["op"] = "windowid";
    EXPECT_EQ(reply(listWorld(), request), c.reply) << c.what;
  }
}

}  // namespace
}  // namespace deskhand_test
