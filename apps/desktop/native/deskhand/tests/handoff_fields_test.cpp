// Ops "secure", "focused" and "exposePage" end to end.

#include <string>

#include "apps/desktop/native/deskhand/tests/handoff_fixture.h"

namespace deskhand_test::handoff_fields_test {
namespace {

constexpr int kLoginPid = 710;

// "Login" (pid 710): a password field with parts nested three deep inside it, a plain field,
// a search field, a button, and a group that calls itself secure. `focused` names the element
// with the keyboard focus (null: none).
base::Json loginWorld(base::Json focused, base::Json applicationExtra = base::Json::object()) {
  base::Json sections = base::Json::parse(R"({
    "applications": {"running": [{"pid": 710, "name": "Login"}], "frontmost": 710},
    "windows": {"windows": [{"number": 4001, "ownerPid": 710, "bounds": {"x": 0, "y": 0, "width": 800, "height": 600}}]},
    "accessibility": {"applications": [{"pid": 710, "windows": [{"window": 4001, "title": "Sign in", "children": [
      {"id": "pin", "role": "AXTextField", "subrole": "AXSecureTextField", "frame": [100, 100, 400, 100], "children": [
        {"id": "part", "role": "AXGroup", "frame": [110, 110, 300, 80], "children": [
          {"id": "inner", "role": "AXGroup", "frame": [120, 120, 200, 60], "children": [
            {"id": "deepest", "role": "AXImage", "frame": [130, 130, 20, 20]}]}]}]},
      {"id": "name", "role": "AXTextField", "frame": [100, 300, 400, 30]},
      {"id": "search", "role": "AXSearchField", "frame": [100, 350, 400, 30]},
      {"id": "go", "role": "AXButton", "title": "Go", "frame": [100, 400, 80, 30]},
      {"id": "odd", "role": "AXGroup", "subrole": "AXSecureTextField", "frame": [600, 100, 100, 30]}
    ]}]}]}
  })");
  auto& app = sections["accessibility"]["applications"][0];
  if (!focused.is_null()) app["focused"] = std::move(focused);
  for (auto& [key, value] : applicationExtra.items()) app[key] = value;
  return world(std::move(sections));
}

TEST_F(HandoffTest, SecureLooksAtThePointOrTheFocusAndTwoAncestors) {
  struct Case {
    const char* what;
    base::Json focused;
    base::Json point;  // null: no "point"
    base::Json reply;
  };
  const base::Json yes = {{"secure", true}};
  const base::Json no = {{"secure", false}};
  const Case cases[] = {
      {"the password field itself", nullptr, {150, 105}, yes},
      {"its child", nullptr, {115, 115}, yes},
      {"its grandchild", nullptr, {125, 125}, yes},
      {"its great-grandchild is too deep", "pin", {135, 135}, no},
      {"a plain field", "pin", {150, 310}, no},
      {"a failed hit test does not fall back to the focus", "pin", {790, 590}, no},
      {"a point outside every window", "pin", {2000, 2000}, no},
      {"the focused password field", "pin", nullptr, yes},
      {"a point of one number tests the focus", "pin", {150}, yes},
      {"a point of three numbers tests the focus", "pin", {150, 310, 0}, yes},
      {"a point with a text tests the focus", "pin", {150, "310"}, yes},
      {"the focused plain field", "name", nullptr, no},
      {"nothing focused", nullptr, nullptr, no},
  };
  for (const Case& c : cases) {
    base::Json request = {{"op", "secure"}, {"pid", kLoginPid}};
    if (!c.point.is_null()) request["point"] = c.point;
    EXPECT_EQ(reply(loginWorld(c.focused), request), c.reply) << c.what;
  }
}

TEST_F(HandoffTest, FocusedTellsWhetherTheFocusTakesTyping) {
  struct Case {
    base::Json focused;
    base::Json reply;
  };
  const Case cases[] = {
      {nullptr, {{"editable", false}, {"secure", false}}},
      {"name", {{"editable", true}, {"secure", false}}},
      {"search", {{"editable", true}, {"secure", false}}},
      {"pin", {{"editable", true}, {"secure", true}}},
      // A secure field is editable whatever its role says.
      {"odd", {{"editable", true}, {"secure", true}}},
      {"go", {{"editable", false}, {"secure", false}}},
      {"part", {{"editable", false}, {"secure", false}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reply(loginWorld(c.focused), {{"op", "focused"}, {"pid", kLoginPid}}), c.reply) << c.focused;
  }
}

TEST_F(HandoffTest, FieldOperationsAnswerTargetGoneForAMissingTarget) {
  for (const char* op : {"secure", "focused", "exposePage"}) {
    for (const base::Json& pid : {base::Json(799), base::Json("710"), base::Json(nullptr), base::Json(710.5)}) {
      base::Json request = {{"op", op}};
      if (!pid.is_null()) request["pid"] = pid;
      EXPECT_EQ(reply(loginWorld("pin"), request), (base::Json{{"error", "target_gone"}})) << op << " " << pid;
    }
  }
}

// The switch outlives each process: the next one finds it as the last one left it.
TEST_F(HandoffTest, ExposePageSwitchesStaySet) {
  struct Step {
    base::Json on;  // null: no "on"
    bool changed;
    bool written;
  };
  const Step steps[] = {
      {true, true, true},    {true, false, false},   {nullptr, true, true},
      {false, false, false}, {"yes", false, false},  {true, true, true},
      {false, true, true},
  };
  const base::Json scenario = loginWorld(nullptr);
  for (const Step& s : steps) {
    base::Json request = {{"op", "exposePage"}, {"pid", kLoginPid}};
    if (!s.on.is_null()) request["on"] = s.on;
    const HandoffRun r = run(scenario, request);
    EXPECT_EQ(r.reply, (base::Json{{"changed", s.changed}})) << request.dump();
    std::size_t writes = 0;
    for (const auto& set : r.logOf("ax-set")) writes += set["attribute"] == "AXEnhancedUserInterface";
    EXPECT_EQ(writes, s.written ? 1u : 0u) << request.dump();
    EXPECT_TRUE(r.logOf("ax-set").size() == writes) << "no other switch is set";
  }
}

// Only a read-back confirms the write.
TEST_F(HandoffTest, ExposePageOnAnApplicationThatDoesNotAnswerChangesNothing) {
  const HandoffRun r = run(loginWorld(nullptr, {{"hung", true}}), {{"op", "exposePage"}, {"pid", kLoginPid}, {"on", true}});
  EXPECT_EQ(r.reply, (base::Json{{"changed", false}}));
}

}  // namespace
}  // namespace deskhand_test::handoff_fields_test
