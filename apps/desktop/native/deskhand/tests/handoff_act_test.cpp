// Op "act" end to end: a snapshot in one process, the act in the next, and every outcome an
// act can answer, judged by what the simulated application saw.

#include <string>

#include "apps/desktop/native/deskhand/tests/handoff_act_world.h"

namespace deskhand_test {
namespace {

const base::Json kOk = base::Json::parse(R"({"ok":true})");

base::Json errorReply(const char* code) { return base::Json{{"error", code}}; }

// A snapshot first; the act then names the element by the snapshot's "ref" and "fp", and a
// last snapshot shows what the application kept.
TEST_F(HandoffTest, SnapshotThenActInTheNextProcess) {
  const base::Json scenario = formsActWorld();
  const base::Json before = reply(scenario, {{"op", "snapshot"}, {"pid", kFormsPid}});
  const base::Json save = nodeAt(before, "0");
  const base::Json upper = nodeAt(before, "3");
  ASSERT_EQ(save["title"], "Save");
  EXPECT_EQ(upper["hasValue"], false);

  const HandoffRun pressed = run(scenario, actRequest("0", "press", {{"fp", save["fp"]}}));
  EXPECT_EQ(pressed.reply, kOk);
  ASSERT_EQ(pressed.logOf("press").size(), 1u);
  EXPECT_EQ(pressed.logOf("press")[0]["element"], "w0.0");
  EXPECT_EQ(pressed.logOf("press")[0]["via"], "action");
  EXPECT_TRUE(pressed.logOf("event-posted").empty());

  const HandoffRun typed = run(scenario, actRequest("3", "text", {{"fp", upper["fp"]}, {"value", "abc"}}));
  EXPECT_EQ(typed.reply, base::Json::parse(R"({"ok":true,"method":"typed","unverified":true})"));

  const base::Json after = reply(scenario, {{"op", "snapshot"}, {"pid", kFormsPid}});
  EXPECT_EQ(nodeAt(after, "3")["hasValue"], true);
  EXPECT_EQ(nodeAt(after, "3")["fp"], upper["fp"]);
  EXPECT_EQ(nodeAt(after, "3")["focused"], true);
}

TEST_F(HandoffTest, TextIsSetDirectlyWhenTheFieldKeepsIt) {
  const base::Json scenario = formsActWorld();
  const HandoffRun r = run(scenario, actRequest("1", "text", {{"value", "Ada Lovelace"}}));
  EXPECT_EQ(r.reply, base::Json::parse(R"({"ok":true,"method":"set"})"));
  // No key was pressed: the value went in whole, and the field was focused afterwards.
  for (const auto& posted : r.logOf("event-posted")) EXPECT_NE(posted["type"], "keyDown");
  ASSERT_EQ(r.logOf("value-changed").size(), 1u);
  EXPECT_EQ(r.logOf("value-changed")[0]["value"], "Ada Lovelace");
  EXPECT_EQ(r.logOf("value-changed")[0]["via"], "set");
  EXPECT_EQ(r.logOf("focus-changed").back()["element"], "w0.1");
}

// A field that refuses the direct write is typed into: select all, delete, then the text one
// character per event; the old content is gone.
TEST_F(HandoffTest, TextIsTypedWhenTheFieldRefusesTheWrite) {
  const HandoffRun r = run(formsActWorld(), actRequest("2", "text", {{"value", "zé👍🏽"}}));
  EXPECT_EQ(r.reply, base::Json::parse(R"({"ok":true,"method":"typed"})"));
  std::vector<std::string> keys;
  for (const auto& posted : r.logOf("event-posted")) {
    if (posted["type"] != "keyDown") continue;
    std::string key = std::to_string(posted["fields"].value("9", 0)) + (posted["flags"] == 0x100000 ? "+cmd" : "");
    if (posted.contains("unicode")) key += " " + posted["unicode"].get<std::string>();
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"0+cmd", "51", "0 z", "0 é", "0 👍🏽"}));
  // The field is emptied by the select-all and delete, then gets each character in turn.
  std::vector<std::string> inserted;
  for (const auto& change : r.logOf("value-changed")) inserted.push_back(change.at("inserted"));
  EXPECT_EQ(inserted, (std::vector<std::string>{"", "z", "é", "👍🏽"}));
}

// A field counts its text in UTF-16 units, as the accessibility interface counts every text;
// the typed text is measured the same way, whatever its bytes or its user-perceived characters.
TEST_F(HandoffTest, SecureFieldsAreTypedAndJudgedByTheirCount) {
  const base::Json typed = base::Json::parse(R"({"ok":true,"method":"typed"})");
  struct Case {
    const char* ref;
    const char* value;
    base::Json reply;
    base::Json reportedCount = nullptr;  // what Mute PIN reports as its count, when anything
    int keptUnits = -1;                  // the length the field ends with, in UTF-16 units
  };
  const Case cases[] = {
      // Text whose bytes, UTF-16 units and characters count differently (units kept).
      {"4", "12345", typed, nullptr, 5},
      {"4", "caf\u00e9", typed, nullptr, 4},          // 5 bytes, 4 characters
      {"4", "cafe\u0301", typed, nullptr, 5},         // 6 bytes, 4 characters
      {"4", "12👍🏽4", typed, nullptr, 7},              // 11 bytes, 4 characters
      {"4", "🇫🇷1", typed, nullptr, 5},                // 9 bytes, 2 characters
      {"4", "中文", typed, nullptr, 2},                 // 6 bytes, 2 characters
      {"11", "12345", errorReply("verify_failed")},
      {"12", "12345", base::Json::parse(R"({"ok":true,"method":"typed","unverified":true})")},
      // The count is judged by its whole part.
      {"12", "12345", typed, 5.5},
      {"12", "12345", errorReply("verify_failed"), 4.9},
      // A field reporting characters rather than units is not taken at its word.
      {"12", "12👍🏽4", errorReply("verify_failed"), 4},
      {"12", "12👍🏽4", typed, 7},
  };
  for (const Case& c : cases) {
    forgetState();
    const std::string value = c.value;
    SCOPED_TRACE(std::string(c.ref) + " " + value);
    base::Json scenario = formsActWorld();
    if (!c.reportedCount.is_null()) {
      scenario["accessibility"]["applications"][0]["windows"][0]["children"][12]["AXNumberOfCharacters"] = c.reportedCount;
    }
    const HandoffRun r = run(scenario, actRequest(c.ref, "text", {{"value", value}}));
    EXPECT_EQ(r.reply, c.reply);
    // The secure field's value is never written directly, and its text stays out of the log.
    for (const auto& set : r.logOf("ax-set")) EXPECT_NE(set["attribute"], "AXValue");
    for (const auto& change : r.logOf("value-changed")) EXPECT_FALSE(change.contains("value"));
    if (c.keptUnits >= 0) {
      ASSERT_FALSE(r.logOf("value-changed").empty());
      EXPECT_EQ(r.logOf("value-changed").back()["length"], c.keptUnits);
    }
  }
}

TEST_F(HandoffTest, KeysGoToTheFrontApplication) {
  // Return focuses its element first; Tab and Escape go to whatever has the focus.
  struct Case {
    const char* ref;
    const char* key;
    const char* received;
    base::Json element;
  };
  const Case cases[] = {
      {"1", "return", "return", "w0.1"},
      {"0", "return", "return", "w0.0"},
      {"1", "tab", "tab", nullptr},
      {"1", "escape", "escape", nullptr},
  };
  for (const Case& c : cases) {
    forgetState();
    const HandoffRun r = run(formsActWorld(), actRequest(c.ref, "key", {{"value", c.key}}));
    EXPECT_EQ(r.reply, kOk) << c.key;
    ASSERT_EQ(r.logOf("key-received").size(), 1u) << c.key;
    EXPECT_EQ(r.logOf("key-received")[0]["key"], c.received);
    EXPECT_EQ(r.logOf("key-received")[0]["pid"], kFormsPid);
    if (!c.element.is_null()) {
      EXPECT_EQ(r.logOf("key-received")[0]["element"], c.element) << c.ref;
    }
  }
}

TEST_F(HandoffTest, PressFallsBackToAClickOnlyWhereItLands) {
  const HandoffRun clicked = run(formsActWorld(), actRequest("5", "press"));
  EXPECT_EQ(clicked.reply, kOk);
  ASSERT_EQ(clicked.logOf("press").size(), 1u);
  EXPECT_EQ(clicked.logOf("press")[0]["via"], "click");
  EXPECT_EQ(clicked.logOf("click")[0]["x"], 340);
  EXPECT_EQ(clicked.logOf("click")[0]["y"], 152);

  // A window that is all but transparent does not cover the point; one barely visible does.
  for (const double alpha : {0.01, 0.02}) {
    forgetState();
    base::Json scenario = formsActWorld();
    scenario["windows"]["windows"][0]["alpha"] = alpha;
    const HandoffRun r = run(scenario, actRequest("10", "press"));
    EXPECT_EQ(r.reply, alpha <= 0.01 ? kOk : errorReply("action_failed")) << alpha;
  }

  // Covered by another application's window, or with no area to click: nothing is posted.
  for (const char* ref : {"10", "6"}) {
    forgetState();
    const HandoffRun r = run(formsActWorld(), actRequest(ref, "press"));
    EXPECT_EQ(r.reply, errorReply("action_failed")) << ref;
    EXPECT_TRUE(r.logOf("event-posted").empty()) << ref;
  }
}

// Errors found before activation leave the target untouched; "invalid" comes after it.
TEST_F(HandoffTest, ActAnswersEachFailureWithItsCode) {
  const std::string longRef = "0" + std::string(511, '.');
  struct Case {
    const char* what;
    base::Json scenario;
    base::Json request;
    base::Json reply;
    bool activates;
  };
  const base::Json here = formsActWorld();
  const base::Json refused = formsActWorld(kCoverPid, "refused");
  const Case cases[] = {
      {"no such process", here, actRequest("0", "press", {{"pid", 999}}), errorReply("target_gone"), false},
      {"pid beyond 32 bits", here, actRequest("0", "press", {{"pid", 4294967996LL}}), errorReply("target_gone"), false},
      {"no such window", here, actRequest("0", "press", {{"window", {{"title", "Nope"}}}}), errorReply("target_gone"), false},
      {"no ref", here, {{"op", "act"}, {"pid", kFormsPid}, {"kind", "press"}}, errorReply("stale"), false},
      {"ref leads nowhere", here, actRequest("99", "press"), errorReply("stale"), false},
      {"ref of 513 characters", here, actRequest(longRef + ".", "press"), errorReply("stale"), false},
      {"fingerprint changed", here, actRequest("0", "press", {{"fp", "AXButton||Cancel|||"}}), errorReply("stale"), false},
      {"disabled", here, actRequest("7", "press"), errorReply("disabled"), false},
      {"ref with a plus sign", here, actRequest("+0", "press"), kOk, true},
      {"negative index", here, actRequest("-1", "press"), errorReply("stale"), false},
      {"index after a letter", here, actRequest("0.x", "press"), errorReply("stale"), false},
      {"index equal to the child count", here, actRequest("13", "press"), errorReply("stale"), false},
      {"ref of 512 characters", here, actRequest(longRef, "press", {{"fp", "AXButton||Save|||"}}), kOk, true},
      {"unknown kind", here, actRequest("0", "jump"), errorReply("invalid"), true},
      {"text without value", here, actRequest("1", "text"), errorReply("invalid"), true},
      {"text too long", here, actRequest("1", "text", {{"value", std::string(4097, 'a')}}), errorReply("invalid"), true},
      {"emoji over the limit", here, actRequest("1", "text", {{"value", [] { std::string s; for (int i = 0; i < 2049; ++i) s += "😀"; return s; }()}}),
       errorReply("invalid"), true},
      {"text at the limit", here, actRequest("1", "text", {{"value", std::string(4096, 'a')}}),
       base::Json::parse(R"({"ok":true,"method":"set"})"), true},
      {"unknown key", here, actRequest("1", "key", {{"value", "enter"}}), errorReply("invalid"), true},
      {"focus lost while typing", here, actRequest("8", "text", {{"value", "abcd"}}), errorReply("focus_lost"), true},
      {"field refuses the focus", here, actRequest("9", "text", {{"value", "abcd"}}), errorReply("focus_failed"), true},
      {"text while the application stays behind", refused, actRequest("2", "text", {{"value", "abc"}}), errorReply("focus_failed"), true},
      {"key while the application stays behind", refused, actRequest("1", "key", {{"value", "tab"}}), errorReply("focus_failed"), true},
      {"press while the application stays behind", refused, actRequest("0", "press"), kOk, true},
  };
  for (const Case& c : cases) {
    forgetState();
    const HandoffRun r = run(c.scenario, c.request);
    EXPECT_EQ(r.reply, c.reply) << c.what;
    EXPECT_EQ(r.status, testkit::ExitStatus::exited(0)) << c.what;
    bool raised = false;
    for (const auto& action : r.logOf("ax-action")) raised = raised || action["action"] == "AXRaise";
    EXPECT_EQ(raised, c.activates) << c.what;
  }
}

}  // namespace
}  // namespace deskhand_test
