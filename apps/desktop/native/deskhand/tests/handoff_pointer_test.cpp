// Op "pointer" end to end: the order of its checks, the tap at a point and typing into the
// focused field, judged by what the simulated applications saw.

#include <string>

#include "apps/desktop/native/deskhand/tests/handoff_act_world.h"

namespace deskhand_test::handoff_pointer_test {
namespace {

const base::Json kOk = base::Json::parse(R"({"ok":true})");
const base::Json kFormsFrame = {100, 100, 600, 400};

base::Json errorReply(const char* code) { return base::Json{{"error", code}}; }

// Cover is in front, so every pointer request has to bring Forms forward first; `focused`
// names the element of Forms that has the keyboard focus.
base::Json pointerWorld(base::Json focused = nullptr, base::Json activation = "immediate") {
  base::Json scenario = formsActWorld(kCoverPid, std::move(activation));
  if (!focused.is_null()) scenario["accessibility"]["applications"][0]["focused"] = std::move(focused);
  return scenario;
}

base::Json pointerRequest(base::Json extra) {
  base::Json request = {{"op", "pointer"}, {"pid", kFormsPid}, {"windowFrame", kFormsFrame}};
  for (auto& [key, value] : extra.items()) {
    if (value.is_null()) {
      request.erase(key);
    } else {
      request[key] = value;
    }
  }
  return request;
}

base::Json tapAt(double x, double y, base::Json area = {300, 300, 100, 50}) {
  return {{"kind", "tap"}, {"point", {x, y}}, {"area", std::move(area)}};
}

struct Case {
  const char* what;
  base::Json extra;  // keys added to (or, when null, removed from) the request
  base::Json reply;
  bool activates;  // whether Forms was asked to come forward
};

// Each case starts from the scenario: an earlier case's activation and typing are durable.
class HandoffPointerTest : public HandoffTest {
 protected:
  void expectCases(const base::Json& scenario, const std::vector<Case>& cases) const {
    for (const Case& c : cases) {
      forgetState();
      const HandoffRun r = run(scenario, pointerRequest(c.extra));
      EXPECT_EQ(r.reply, c.reply) << c.what;
      EXPECT_EQ(r.status, testkit::ExitStatus::exited(0)) << c.what;
      EXPECT_EQ(r.logOf("activation-requested").empty(), !c.activates) << c.what;
      if (c.reply != kOk) {
        EXPECT_TRUE(r.logOf("click").empty()) << c.what;
      }
    }
  }
};

// Target, window and "windowFrame" are checked before anything changes; the window's place
// after activation; the kind's own inputs last.
TEST_F(HandoffPointerTest, ChecksRunInTheirFixedOrder) {
  const base::Json moved = {101.5, 100, 600, 400};
  const std::vector<Case> cases = {
      {"no pid", {{"pid", nullptr}}, errorReply("target_gone"), false},
      {"a pid that is not running", {{"pid", 799}}, errorReply("target_gone"), false},
      {"no such window", {{"window", {{"title", "Nope"}}}, {"windowFrame", nullptr}}, errorReply("target_gone"), false},
      {"no windowFrame", {{"windowFrame", nullptr}, {"kind", "bogus"}}, errorReply("invalid"), false},
      {"five numbers", {{"windowFrame", {100, 100, 600, 400, 0}}}, errorReply("invalid"), false},
      {"a text in windowFrame", {{"windowFrame", {100, 100, "600", 400}}}, errorReply("invalid"), false},
      {"moved by more than a point", {{"windowFrame", moved}, {"kind", "bogus"}}, errorReply("moved"), true},
      {"moved, before a bad tap", {{"windowFrame", moved}, {"kind", "tap"}}, errorReply("moved"), true},
      {"one point off is the same place", {{"windowFrame", {101, 99, 601, 399}}, {"kind", "bogus"}},
       errorReply("invalid"), true},
      {"no kind", {}, errorReply("invalid"), true},
      {"a kind outside the two", {{"kind", "drag"}}, errorReply("invalid"), true},
  };
  expectCases(pointerWorld(), cases);
}

TEST_F(HandoffPointerTest, TapPointMustLieInTheAreaAndOnTheTarget) {
  const std::vector<Case> cases = {
      {"left and top edges belong to the area", tapAt(300, 300), kOk, true},
      {"inside", tapAt(350.25, 320.5), kOk, true},
      {"right edge", tapAt(400, 320), errorReply("invalid"), true},
      {"bottom edge", tapAt(350, 350), errorReply("invalid"), true},
      {"outside", tapAt(10, 10), errorReply("invalid"), true},
      {"a point of three numbers", {{"kind", "tap"}, {"point", {350, 320, 0}}, {"area", {300, 300, 100, 50}}},
       errorReply("invalid"), true},
      {"no area", {{"kind", "tap"}, {"point", {350, 320}}}, errorReply("invalid"), true},
      // Cover's panel floats over Forms there.
      {"covered by another window", tapAt(360, 105, {300, 100, 100, 50}), errorReply("covered"), true},
  };
  expectCases(pointerWorld(), cases);
}

TEST_F(HandoffPointerTest, TapClicksExactlyAtThePoint) {
  const HandoffRun r = run(pointerWorld(), pointerRequest(tapAt(350.25, 320.5)));
  EXPECT_EQ(r.reply, kOk);
  ASSERT_EQ(r.logOf("click").size(), 1u);
  EXPECT_EQ(r.logOf("click")[0]["pid"], kFormsPid);
  EXPECT_EQ(r.logOf("click")[0]["x"], 350.25);
  EXPECT_EQ(r.logOf("click")[0]["y"], 320.5);
}

// Identities of Forms' elements: w0.0 the Save button, w0.1 the Name field, w0.4 the PIN field.
TEST_F(HandoffPointerTest, TypeGoesOnlyIntoTheFieldTheHostExpects) {
  struct TypeCase {
    const char* what;
    base::Json focused;
    base::Json extra;
    base::Json reply;
    base::Json activation = "immediate";
  };
  const TypeCase cases[] = {
      {"a normal field", "w0.1", {{"value", "abc"}}, kOk},
      {"a password field, expected", "w0.4", {{"value", "1234"}, {"secure", true}}, kOk},
      {"a password field, not expected", "w0.4", {{"value", "1234"}}, errorReply("moved")},
      {"secure not a boolean counts as false", "w0.4", {{"value", "1"}, {"secure", "true"}}, errorReply("moved")},
      {"a normal field, a password expected", "w0.1", {{"value", "1234"}, {"secure", true}}, errorReply("moved")},
      {"a button has the focus", "w0.0", {{"value", "abc"}}, errorReply("focus_failed")},
      {"a button, a password expected", "w0.0", {{"value", "abc"}, {"secure", true}}, errorReply("focus_failed")},
      {"nothing has the focus", nullptr, {{"value", "abc"}}, errorReply("focus_failed")},
      {"no value", "w0.1", base::Json::object(), errorReply("invalid")},
      {"a value that is not text", "w0.1", {{"value", 12}}, errorReply("invalid")},
      {"a value longer than 4096 units", nullptr, {{"value", std::string(4097, 'a')}}, errorReply("invalid")},
      {"the application does not come forward", "w0.1", {{"value", "abc"}}, errorReply("focus_failed"), "refused"},
  };
  for (const TypeCase& c : cases) {
    base::Json extra = c.extra;
    extra["kind"] = "type";
    forgetState();
    const HandoffRun r = run(pointerWorld(c.focused, c.activation), pointerRequest(extra));
    EXPECT_EQ(r.reply, c.reply) << c.what;
    const bool typed = c.reply == kOk;
    bool anyKey = false;
    for (const auto& posted : r.logOf("event-posted")) anyKey = anyKey || posted["type"] == "keyDown";
    EXPECT_EQ(anyKey, typed) << c.what;
  }
}

// Only the text is typed: no select-all or delete first, and Return only on request.
TEST_F(HandoffPointerTest, TypeAddsTheTextAndSubmitsOnRequest) {
  for (const bool submit : {false, true}) {
    forgetState();
    const HandoffRun r = run(pointerWorld("w0.1"), pointerRequest({{"kind", "type"}, {"value", "xy"}, {"submit", submit}}));
    EXPECT_EQ(r.reply, kOk);
    std::vector<std::string> keys;
    for (const auto& posted : r.logOf("event-posted")) {
      if (posted["type"] != "keyDown") continue;
      keys.push_back(posted.contains("unicode") ? posted["unicode"].get<std::string>()
                                                : std::to_string(posted["fields"].value("9", 0)));
    }
    EXPECT_EQ(keys, submit ? (std::vector<std::string>{"x", "y", "36"}) : (std::vector<std::string>{"x", "y"}));
    // Typing logs what each keystroke removed and inserted: nothing removed means nothing was
    // selected or deleted before the text went in after "old".
    std::string inserted;
    for (const auto& change : r.logOf("value-changed")) {
      EXPECT_EQ(change.at("removed"), "");
      inserted += change.at("inserted").get<std::string>();
    }
    EXPECT_EQ(inserted, "xy");
    EXPECT_EQ(r.logOf("key-received").size(), submit ? 1u : 0u);
  }
}

}  // namespace
}  // namespace deskhand_test::handoff_pointer_test
