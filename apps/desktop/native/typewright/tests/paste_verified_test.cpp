// "paste-verified" end to end against each way a simulated application answers a paste: the
// outcome and its reason, the timings on the virtual clock, what the field holds afterwards,
// and the user's pasteboard back in place.

#include <algorithm>
#include <string>
#include <vector>

#include "apps/desktop/native/typewright/tests/typewright_fixture.h"
#include "apps/desktop/native/typewright/options.h"
#include "base/base64.h"
#include "base/file.h"
#include "testkit/case_name.h"

namespace typewright_test {
namespace {

using base::Json;
using testkit::ExitStatus;
using testkit::PrintTo;

Json clip(const std::string& type, const std::string& bytes) {
  return Json{{"type", type}, {"base64", base::base64Encode(bytes)}};
}

const Json kUserClipboard = Json::array({Json::array({clip("public.utf8-plain-text", "user clip"), clip("public.rtf", "{\\rtf1 user}")})});

// Notes (502) in front, focused on `field`, answering Command-V as `paste` says.
Json pasteWorld(Json field, Json paste = Json::object(), Json extra = Json::object()) {
  field["id"] = "field";
  Json app{{"pid", 502}, {"focused", "field"}, {"paste", std::move(paste)},
           {"windows", Json::array({Json{{"title", "Notes"}, {"frame", {10, 20, 300, 400}}, {"children", Json::array({field})}}})}};
  Json sections{{"applications",
                 {{"running",
                   {{{"pid", 502}, {"name", "Notes"}, {"bundleId", "com.apple.Notes"}},
                    {{"pid", 503}, {"name", "Safari"}, {"bundleId", "com.apple.Safari"}}}},
                  {"frontmost", 502}}},
                {"pasteboard", {{"changeCount", 3}, {"items", kUserClipboard}}},
                {"accessibility", {{"applications", Json::array({app})}}}};
  sections.update(extra);
  return world(sections);
}

Json textField(const std::string& value, Json extra = Json::object()) {
  Json f{{"role", "AXTextField"}, {"value", value}};
  f.update(extra);
  return f;
}

StatefulRun paste(const Json& scenario, const std::string& text, std::vector<std::string> more = {}) {
  std::vector<std::string> args{"--command", "paste-verified", "--text", text};
  args.insert(args.end(), more.begin(), more.end());
  return runWithState(args, scenario);
}

// A timing that must lie within [low, high] milliseconds.
struct Around {
  const char* key;
  std::int64_t low;
  std::int64_t high;
};

struct BehaviourCase {
  const char* name;
  Json field;
  Json paste;
  std::string text;
  std::string outcome;
  std::string reason;
  Json value;  // what the field holds afterwards; null: as the log does not show a change
  bool requested;
  std::vector<Around> timings;
};

class PasteBehaviour : public ::testing::TestWithParam<BehaviourCase> {};

TEST_P(PasteBehaviour, IsJudgedByWhatTheFieldShowsAndTheClipboardComesBack) {
  const BehaviourCase& c = GetParam();
  const StatefulRun r = paste(pasteWorld(c.field, c.paste), c.text);
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  ASSERT_TRUE(r.result) << r.output;
  const Json& result = *r.result;
  EXPECT_EQ(result.size(), 24u);
  EXPECT_EQ(result["outcome"], c.outcome);
  EXPECT_EQ(result["reason"], c.reason);
  EXPECT_EQ(result["ok"], c.outcome == "verified_success");
  EXPECT_EQ(result["error"], c.outcome == "verified_success" ? Json(nullptr) : Json(c.reason));
  EXPECT_EQ(result["commandIssued"], true);
  EXPECT_EQ(result["commandTargetApp"], "Notes");
  EXPECT_EQ(result["targetPid"], 502);
  EXPECT_EQ(result["providerRequested"], c.requested);
  EXPECT_EQ(result["requestedTypes"], c.requested ? Json{"public.utf8-plain-text"} : Json::array());
  EXPECT_EQ(result["restoredClipboard"], true);
  EXPECT_EQ(result["timings"].size(), 14u) << result["timings"];
  for (const Around& t : c.timings) {
    const auto ms = result["timings"].value(t.key, std::int64_t{-1});
    EXPECT_GE(ms, t.low) << t.key;
    EXPECT_LE(ms, t.high) << t.key;
  }
  // The user's contents are back, and were back before the after snapshots were taken.
  EXPECT_EQ(r.state["pasteboard"]["items"], kUserClipboard);
  EXPECT_LE(result["timings"]["timeToRestoreClipboardMs"], result["timings"]["totalMs"]);
  const auto changes = r.logOf("value-changed");
  if (c.value.is_null()) {
    EXPECT_TRUE(changes.empty()) << changes.size();
  } else {
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back()["via"], "paste");
    EXPECT_EQ(c.value.is_number() ? changes.back()["length"] : changes.back()["value"], c.value);
  }
}

const Json kAtOnce = Json::object();
// Read at once: the paste item goes half a second after the read.
const std::vector<Around> kReadAtOnce{{"waitPasteboardMs", 0, 40}, {"postRequestedGraceTargetMs", 500, 500},
                                      {"postRequestedGraceMs", 460, 540}};

INSTANTIATE_TEST_SUITE_P(
    Behaviours, PasteBehaviour,
    ::testing::Values(
        BehaviourCase{"ReadsAndInsertsAtOnce", textField("Dear team,"), kAtOnce, " thanks", "verified_success",
                      "strict AX value length matched expectation 10->17", "Dear team, thanks", true,
                      {{"waitPasteboardMs", 0, 40}, {"postRequestedGraceTargetMs", 500, 500},
                       {"postRequestedGraceMs", 460, 540}, {"postPasteDelayMs", 0, 10}, {"commandVMs", 20, 20}}},
        BehaviourCase{"InsertsAtTheSelection",
                      textField("Hello world", {{"AXSelectedTextRange", {{"range", {6, 5}}}}, {"AXSelectedText", "world"}}),
                      kAtOnce, "there", "verified_success", "strict AX value length matched expectation 11->11",
                      "Hello there", true, kReadAtOnce},
        BehaviourCase{"ReadsAfterADelay", textField("Dear team,"), {{"read", 0.1}}, " thanks", "verified_success",
                      "strict AX value length matched expectation 10->17", "Dear team, thanks", true,
                      {{"waitPasteboardMs", 60, 120}, {"postRequestedGraceTargetMs", 500, 500},
                       {"postRequestedGraceMs", 460, 540}}},
        // Inserted 0.7 s after the read, after the first look: the re-check finds it.
        BehaviourCase{"InsertsLate", textField("Dear team,"), {{"insertDelay", 0.7}}, " thanks", "verified_success",
                      "strict AX value length matched expectation 10->17", "Dear team, thanks", true,
                      {{"postPasteDelayMs", 170, 260}}},
        BehaviourCase{"NeverReads", textField("Dear team,"), {{"read", "never"}}, " thanks", "verified_failure",
                      "strict AX value did not change at 10", nullptr, false,
                      {{"waitPasteboardMs", 1190, 1230}, {"postRequestedGraceTargetMs", 150, 150},
                       {"postRequestedGraceMs", 140, 180}, {"postPasteDelayMs", 490, 540}}},
        // A five-character field that kept its text is no paste of five characters.
        BehaviourCase{"ReadsButInsertsNothing", textField("Hello"), {{"insert", "nothing"}}, "world", "verified_failure",
                      "strict AX value did not change at 5", nullptr, true, {{"postPasteDelayMs", 840, 900}}},
        BehaviourCase{"InsertsOnlyPart", textField("Hello"), {{"insert", {{"first", 3}}}}, ", world!!!", "unconfirmed",
                      "AX value grew 5->8 but delta 3 below half of inserted 10", "Hello, w", true,
                      {{"postPasteDelayMs", 840, 900}}},
        BehaviourCase{"ReplacesTheWholeField", textField("Hello world"), {{"insert", "replaceAll"}}, "Hi",
                      "verified_success", "AX value replaced-with-paste 11->2", "Hi", true, kReadAtOnce},
        BehaviourCase{"RewritesWhatItPastes", textField("Hello"), {{"insert", {{"text", "okay"}}}}, "ok",
                      "verified_success", "AX value grew 5->9, expected 7", "Hellookay", true, kReadAtOnce},
        BehaviourCase{"SecureFieldByItsFingerprint",
                      Json{{"role", "AXSecureTextField"}, {"value", "pass1"}, {"AXSelectedTextRange", {{"range", {5, 0}}}}},
                      kAtOnce, "234", "verified_success", "weak AX fingerprint changed and pasteboard consumed", 8, true,
                      kReadAtOnce}),
    testkit::CaseName());

// The field's selection is in UTF-16 units and may end between the halves of a character
// outside the basic plane; the application keeps the character whole: a selection takes all of
// it, a caret goes before it. The caret then follows what was pasted.
TEST(PasteVerified, ASelectionThroughHalfACharacterTakesTheWholeCharacter) {
  const std::string thumbs = "\xf0\x9f\x91\x8d";  // units 1 and 2 of "a👍b"
  struct Case {
    std::int64_t location;
    std::int64_t length;
    std::string value;
    const char* after;
  };
  for (const Case& c : {Case{2, 0, "aX" + thumbs + "b", "2:0"}, Case{2, 1, "aXb", "2:0"}, Case{1, 1, "aXb", "2:0"},
                        Case{0, 2, "Xb", "1:0"}}) {
    SCOPED_TRACE(std::to_string(c.location) + ":" + std::to_string(c.length));
    const StatefulRun r =
        paste(pasteWorld(textField("a" + thumbs + "b", {{"AXSelectedTextRange", {{"range", {c.location, c.length}}}}})), "X");
    ASSERT_TRUE(r.result) << r.output;
    const auto changes = r.logOf("value-changed");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back()["value"], c.value);
    EXPECT_EQ((*r.result)["afterSelectedRange"], c.after);
  }
}

TEST(PasteVerified, ReportsTheFieldBeforeAndAfter) {
  const StatefulRun r = paste(pasteWorld(textField("Hello world", {{"AXSelectedTextRange", {{"range", {6, 5}}}},
                                                                   {"AXSelectedText", "world"}})),
                              "there");
  ASSERT_TRUE(r.result) << r.output;
  const Json& result = *r.result;
  EXPECT_EQ(result["focusedRole"], "AXTextField");
  EXPECT_EQ(result["beforeChars"], 11);
  EXPECT_EQ(result["afterChars"], 11);
  EXPECT_EQ(result["beforeSelectedRange"], "6:5");
  EXPECT_EQ(result["afterSelectedRange"], "11:0");
  EXPECT_EQ(result["beforeNumberOfCharacters"], 11);
  EXPECT_EQ(result["afterNumberOfCharacters"], 11);
  EXPECT_EQ(result["targetApp"], "Notes");
  EXPECT_EQ(result["targetBundleId"], "com.apple.Notes");
  EXPECT_EQ(result["commandTargetBundleId"], "com.apple.Notes");
  EXPECT_EQ(result["enhancedAxAttempted"], false);
  EXPECT_EQ(result["timings"]["focusRestored"], 0);
  // One Command-V: key down and up with exactly the Command flag.
  std::vector<Json> keys;
  for (const auto& event : r.logOf("event-posted")) {
    if (event["type"] == "keyDown" || event["type"] == "keyUp") keys.push_back(event);
  }
  ASSERT_EQ(keys.size(), 2u);
  for (const auto& key : keys) {
    EXPECT_EQ(key["fields"]["9"], 9);
    EXPECT_EQ(key["flags"], 0x100000);
    EXPECT_EQ(key["tap"], "hid");
  }
}

TEST(PasteVerified, BringsABackgroundTargetForwardFirst) {
  Json scenario = pasteWorld(textField("Dear team,"));
  scenario["applications"]["frontmost"] = 503;
  const StatefulRun r = paste(scenario, " thanks", {"--target-pid", "502"});
  ASSERT_TRUE(r.result) << r.output;
  EXPECT_EQ((*r.result)["outcome"], "verified_success");
  EXPECT_EQ((*r.result)["timings"]["focusRestored"], 1);
}

// ---- enhanced accessibility ------------------------------------------------------------------

std::vector<Json> enhancedSets(const StatefulRun& r) {
  std::vector<Json> out;
  for (const auto& entry : r.log) {
    if (entry.value("log", "") == "ax-set" && entry["attribute"] == "AXEnhancedUserInterface") out.push_back(entry);
    if (entry.value("log", "") == "pasteboard-changed") out.push_back(entry);
  }
  return out;
}

TEST(PasteVerified, EnhancedAccessibilityRevealsTheFieldAndGoesOffAfterTheRechecks) {
  const StatefulRun r = paste(pasteWorld(Json{{"role", "AXTextArea"}, {"value", "Body"}, {"needsEnhancedAccessibility", true}}),
                              " text");
  ASSERT_TRUE(r.result) << r.output;
  const Json& result = *r.result;
  EXPECT_EQ(result["enhancedAxAttempted"], true);
  EXPECT_EQ(result["enhancedAxHelped"], true);
  EXPECT_EQ(result["outcome"], "verified_success");
  EXPECT_EQ(result["reason"], "strict AX value length matched expectation 4->9");
  // On before the paste item goes out, off only after the user's contents are back.
  const auto order = enhancedSets(r);
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order.front()["log"], "ax-set");
  EXPECT_EQ(order.back()["log"], "ax-set");
  EXPECT_EQ(r.state.value(Json::json_pointer("/accessibility/applications/502/enhancedWindows"), Json()), Json::array());
}

TEST(PasteVerified, APasswordFieldThatEnhancedAccessibilityRevealsIsSwitchedBackBeforeThePaste) {
  const StatefulRun r =
      paste(pasteWorld(Json{{"role", "AXSecureTextField"}, {"value", "pw"}, {"needsEnhancedAccessibility", true}}), "x");
  ASSERT_TRUE(r.result) << r.output;
  const Json& result = *r.result;
  EXPECT_EQ(result["enhancedAxAttempted"], true);
  EXPECT_EQ(result["enhancedAxHelped"], false);
  EXPECT_TRUE(result["focusedRole"].is_null());
  // Hidden again, the field takes nothing and shows nothing.
  EXPECT_EQ(result["outcome"], "unconfirmed");
  EXPECT_EQ(result["reason"], "pasteboard was consumed but target exposed no verifiable AX state");
  const auto order = enhancedSets(r);
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order[0]["log"], "ax-set");
  EXPECT_EQ(order[1]["log"], "ax-set");
  EXPECT_TRUE(r.logOf("value-changed").empty());
}

// ---- ways out before the paste ------------------------------------------------------------

struct EarlyCase {
  const char* name;
  Json extra;                      // scenario sections replaced
  std::vector<std::string> args;   // after the text
  std::string reason;
  std::string error;
  Json targetPid;
};

class EarlyWayOut : public ::testing::TestWithParam<EarlyCase> {};

TEST_P(EarlyWayOut, LeavesThePasteboardAlone) {
  const EarlyCase& c = GetParam();
  const StatefulRun r = paste(pasteWorld(textField("x"), kAtOnce, c.extra), "hi", c.args);
  ASSERT_TRUE(r.result) << r.output;
  const Json& result = *r.result;
  EXPECT_EQ(result["outcome"], "verified_failure");
  EXPECT_EQ(result["reason"], c.reason);
  EXPECT_EQ(result["error"], c.error);
  EXPECT_EQ(result["commandIssued"], false);
  EXPECT_EQ(result["restoredClipboard"], false);
  EXPECT_EQ(result["targetPid"], c.targetPid);
  EXPECT_EQ(result["timings"].size(), 1u);
  EXPECT_TRUE(result["timings"].contains("totalMs"));
  EXPECT_TRUE(r.logOf("pasteboard-changed").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, EarlyWayOut,
    ::testing::Values(
        EarlyCase{"NotTrusted", {{"permissions", {{"grants", {{"accessibility", false}}}}}}, {},
                  "Accessibility permission is not granted", "Accessibility permission is not granted", 0},
        EarlyCase{"NoTarget", Json::object(), {"--target-name", "Nobody"},
                  "Could not identify the target app for voice input.",
                  "Could not identify the target app for voice input.", 0},
        EarlyCase{"FocusFailed",
                  {{"applications",
                    {{"running", {{{"pid", 502}, {"name", "Notes"}, {"activation", "refused"}},
                                  {{"pid", 503}, {"name", "Safari"}}}},
                     {"frontmost", 503}}}},
                  {"--target-pid", "502"}, "paste target focus failed",
                  "execution error: Could not restore focus to Notes. Current front app is Safari (-2700)\n", 502}),
    testkit::CaseName());

TEST(PasteVerified, ACommandVThatCannotBeMadeStillPutsTheClipboardBack) {
  const StatefulRun r = paste(pasteWorld(textField("x"), kAtOnce, {{"events", {{"refuseEvents", true}}}}), "hi");
  ASSERT_TRUE(r.result) << r.output;
  const Json& result = *r.result;
  EXPECT_EQ(result["reason"], "paste command failed");
  EXPECT_EQ(result["error"], "Could not create Cmd+V keyboard event");
  EXPECT_EQ(result["commandIssued"], false);
  EXPECT_EQ(result["restoredClipboard"], true);
  EXPECT_TRUE(result["afterChars"].is_null());
  EXPECT_TRUE(result["afterSelectedRange"].is_null());
  std::vector<std::string> keys;
  for (const auto& [key, _] : result["timings"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"beforeSnapshotMs", "clipboardPrepareMs", "focusMs", "focusRestored",
                                            "timeToCommandVMs", "totalMs"}));
  EXPECT_EQ(r.state["pasteboard"]["items"], kUserClipboard);
}

TEST(PasteVerified, ATextOverTheBoundIsRefusedBeforeThePasteboardIsTouched) {
  const std::string tooLong(typewright::kMaxPasteTextBytes + 1, 'a');
  const StatefulRun r = runWithState({"--command", "paste-verified"}, pasteWorld(textField("x")), tooLong);
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  ASSERT_TRUE(r.result) << r.output.substr(0, 200);
  const Json& result = *r.result;
  const std::string reason = "text to paste is longer than 16777216 bytes";
  EXPECT_EQ(result.size(), 24u);
  EXPECT_EQ(result["outcome"], "verified_failure");
  EXPECT_EQ(result["reason"], reason);
  EXPECT_EQ(result["error"], reason);
  EXPECT_EQ(result["commandIssued"], false);
  EXPECT_EQ(result["restoredClipboard"], false);
  EXPECT_EQ(result["timings"].size(), 1u);
  EXPECT_TRUE(r.logOf("pasteboard-changed").empty());
  EXPECT_TRUE(r.logOf("value-changed").empty());
}

// ---- the user's pasteboard against other writers ----------------------------------------------

const Json kUsersNewCopy =
    Json::array({Json::array({clip("public.utf8-plain-text", "copied during the paste")})});

TEST(PasteVerified, ACopyMadeWhileThePasteWaitsStaysAndTheResultSaysTheClipboardWasNotRestored) {
  // Notes never reads the paste, so the paste waits on a clock that moves only when told.
  Json scenario = pasteWorld(textField("x"), {{"read", "never"}});
  scenario["clock"] = {{"virtual", true}};
  const testkit::TempDir dir("typewright");
  testkit::LaunchOptions options = launch({"--command", "paste-verified", "--text", "hi"}, scenario);
  options.stateFile = dir.file("state.json");
  testkit::Program program = testkit::Program::start(options);
  auto& control = program.control();
  ASSERT_TRUE(control.waitForLog("pasteboard-changed"));  // cleared
  ASSERT_TRUE(control.waitForLog("pasteboard-changed"));  // the paste item written
  control.requestOk({{"cmd", "set"}, {"facet", "pasteboard"}, {"items", kUsersNewCopy}});

  try {
    // Only once the paste waits on the clock: moved any earlier, on a busy machine, the clock
    // passes before the paste starts waiting and the paste never ends.
    control.requestOk({{"cmd", "advance"}, {"seconds", 5}, {"whenWaiting", true}});
  } catch (const std::exception&) {
    // The paste may end within the move, before the reply.
  }
  const auto line = program.readJsonLine();
  ASSERT_TRUE(line);
  EXPECT_EQ((*line)["restoredClipboard"], false);
  EXPECT_EQ((*line)["commandIssued"], true);
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  const Json state = Json::parse(base::readFile(*options.stateFile).value_or("{}"));
  EXPECT_EQ(state["pasteboard"]["items"], kUsersNewCopy);
}

// `count` pastes started together into Notes on the real clock, sharing one desktop.
struct Together {
  std::vector<Json> results;
  Json pasteboard;
};

Together pastesAtOnce(int count) {
  Json scenario = pasteWorld(textField("Dear team,"));
  scenario["clock"] = {{"virtual", false}};
  const testkit::TempDir dir("typewright");
  std::vector<testkit::Program> programs;
  for (int i = 0; i < count; ++i) {
    testkit::LaunchOptions options = launch({"--command", "paste-verified", "--text", " paste " + std::to_string(i)}, scenario);
    options.stateFile = dir.file("state.json");
    programs.push_back(testkit::Program::start(options));
  }
  Together seen;
  for (auto& program : programs) {
    const auto line = program.readJsonLine(testkit::Timeout(30000));
    seen.results.push_back(line.value_or(Json()));
    EXPECT_EQ(program.wait(testkit::Timeout(30000)), ExitStatus::exited(0));
  }
  seen.pasteboard = Json::parse(base::readFile(dir.file("state.json")).value_or("{}"))["pasteboard"]["items"];
  return seen;
}

TEST(PasteVerified, TwoPastesAtOnceRunInTurnAndTheUsersClipboardComesBack) {
  const Together seen = pastesAtOnce(2);
  EXPECT_EQ(seen.pasteboard, kUserClipboard);
  // The second waits for the first, well within its bound: both paste and both put it back.
  for (const Json& result : seen.results) {
    EXPECT_EQ(result["commandIssued"], true) << result;
    EXPECT_EQ(result["restoredClipboard"], true) << result;
    EXPECT_EQ(result["providerRequested"], true) << result;
  }
}

// The paste that waited its turn finds the field as the first one left it: its "before" holds
// the other's text, so only its own counts as what it pasted.
TEST(PasteVerified, APasteThatWaitedForAnotherJudgesFromTheFieldAsTheOtherLeftIt) {
  const Together seen = pastesAtOnce(2);
  std::vector<std::int64_t> before, after;
  for (const Json& result : seen.results) {
    EXPECT_EQ(result["outcome"], "verified_success") << result;
    before.push_back(result.value("beforeChars", std::int64_t{-1}));
    after.push_back(result.value("afterChars", std::int64_t{-1}));
  }
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  // "Dear team," then " paste N" twice, eight characters each.
  EXPECT_EQ(before, (std::vector<std::int64_t>{10, 18}));
  EXPECT_EQ(after, (std::vector<std::int64_t>{18, 26}));
}

TEST(PasteVerified, FourPastesAtOnceNeverLoseTheUsersClipboard) {
  const Together seen = pastesAtOnce(4);
  EXPECT_EQ(seen.pasteboard, kUserClipboard);
  int pasted = 0;
  for (const Json& result : seen.results) {
    // A paste either ran whole and put the contents back, or gave up waiting its turn without
    // touching the pasteboard.
    if (result["commandIssued"] == true) {
      ++pasted;
      EXPECT_EQ(result["restoredClipboard"], true) << result;
    } else {
      EXPECT_EQ(result["reason"], "another paste did not finish in time") << result;
      EXPECT_EQ(result["restoredClipboard"], false) << result;
    }
  }
  EXPECT_GE(pasted, 1);
}

}  // namespace
}  // namespace typewright_test
