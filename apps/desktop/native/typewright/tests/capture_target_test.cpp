// "capture-target" end to end: the front application, its focused window's frame as event
// lines, the text context found by value, text markers or a bounded window walk, and the
// enhanced-accessibility switch turned on only when needed and off again.

#include <string>
#include <vector>

#include "apps/desktop/native/typewright/tests/typewright_fixture.h"
#include "testkit/case_name.h"

namespace typewright_test {
namespace {

using testkit::ExitStatus;
using testkit::PrintTo;
using base::Json;

// Notes (502) in front; its accessibility window holds `children` and focuses `focused`.
Json notes(Json children, Json focused = nullptr, Json windowExtra = Json::object(), Json appExtra = Json::object()) {
  Json window{{"title", "Notes"}, {"frame", {10, 20, 300, 400}}, {"children", std::move(children)}};
  window.update(windowExtra);
  Json app{{"pid", 502}, {"windows", Json::array({window})}};
  if (!focused.is_null()) app["focused"] = focused;
  app.update(appExtra);
  return world({{"applications",
                 {{"running", {{{"pid", 502}, {"name", "Notes"}, {"bundleId", "com.apple.Notes"}}}},
                  {"frontmost", 502}}},
                {"windows",
                 {{"windows",
                   {{{"number", 1201}, {"ownerPid", 502}, {"bounds", {{"x", 220}, {"y", 140}, {"width", 900}, {"height", 620}}}}}}}},
                {"accessibility", {{"applications", Json::array({app})}}}});
}

Json textField(const std::string& id, const std::string& value, Json extra = Json::object()) {
  Json f{{"id", id}, {"role", "AXTextField"}, {"value", value}};
  f.update(extra);
  return f;
}

Json button(const std::string& id) { return Json{{"id", id}, {"role", "AXButton"}, {"title", "OK"}}; }

ProgramRun capture(const Json& scenario, bool withFrame = false) {
  std::vector<std::string> args{"--command", "capture-target"};
  if (withFrame) args.push_back("--with-focused-frame");
  return runTypewright(args, scenario);
}

std::vector<Json> lines(const std::string& output) {
  std::vector<Json> out;
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t end = output.find('\n', start);
    out.push_back(Json::parse(output.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

std::vector<Json> enhancedSets(const ProgramRun& r) {
  std::vector<Json> out;
  for (const auto& set : r.logOf("ax-set")) {
    if (set["attribute"] == "AXEnhancedUserInterface") out.push_back(set);
  }
  return out;
}

TEST(CaptureTarget, NamesTheFrontApplicationWithoutFrameLinesUnlessAsked) {
  const ProgramRun r = capture(notes(Json::array({textField("f", "Hi")}), "f"));
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  ASSERT_TRUE(r.result) << r.output;
  EXPECT_EQ((*r.result)["ok"], true);
  EXPECT_EQ((*r.result)["target"], (Json{{"processName", "Notes"}, {"bundleId", "com.apple.Notes"}, {"pid", 502}}));
  EXPECT_FALSE(r.result->contains("frame"));
  EXPECT_FALSE(r.result->contains("frameSource"));
}

TEST(CaptureTarget, WritesTheWindowListFrameThenTheAccessibilityFrameWhichTheReplyKeeps) {
  const ProgramRun r = capture(notes(Json::array({textField("f", "Hi")}), "f"), true);
  const auto out = lines(r.output);
  ASSERT_EQ(out.size(), 3u) << r.output;
  const Json listed{{"x", 220}, {"y", 140}, {"width", 900}, {"height", 620}};
  const Json ax{{"x", 10}, {"y", 20}, {"width", 300}, {"height", 400}};
  EXPECT_EQ(out[0], (Json{{"event", "focused-window-frame"}, {"frame", listed}, {"frameSource", "window-list"}}));
  EXPECT_EQ(out[1], (Json{{"event", "focused-window-frame"}, {"frame", ax}, {"frameSource", "ax"}}));
  EXPECT_EQ(out[2]["frame"], ax);
  EXPECT_EQ(out[2]["frameSource"], "ax");
}

struct WindowListCase {
  const char* name;
  Json windows;
  Json frame;  // null: none
};

class WindowListFrame : public ::testing::TestWithParam<WindowListCase> {};

TEST_P(WindowListFrame, PrefersTheFrontmostVisibleNormalWindow) {
  Json scenario = notes(Json::array({textField("f", "Hi")}), "f");
  scenario["windows"]["windows"] = GetParam().windows;
  // Without trust only the window list answers.
  scenario["permissions"] = {{"grants", {{"accessibility", false}}}};
  const ProgramRun r = capture(scenario, true);
  ASSERT_TRUE(r.status == ExitStatus::exited(0));
  const auto out = lines(r.output);
  if (GetParam().frame.is_null()) {
    ASSERT_EQ(out.size(), 1u) << r.output;
    EXPECT_FALSE(out[0].contains("frame"));
    return;
  }
  ASSERT_EQ(out.size(), 2u) << r.output;
  EXPECT_EQ(out[0]["frameSource"], "window-list");
  EXPECT_EQ(out[1]["frame"], GetParam().frame);
  EXPECT_EQ(out[1]["frameSource"], "window-list");
}

Json win(int number, int pid, double x, double width, Json extra = Json::object()) {
  Json w{{"number", number}, {"ownerPid", pid}, {"bounds", {{"x", x}, {"y", 0}, {"width", width}, {"height", 50}}}};
  w.update(extra);
  return w;
}

Json at(double x, double width) { return Json{{"x", x}, {"y", 0}, {"width", width}, {"height", 50}}; }

INSTANTIATE_TEST_SUITE_P(
    Table, WindowListFrame,
    ::testing::Values(
        WindowListCase{"LayerZeroWinsOverAPanelInFront",
                       Json{win(1, 502, 1, 10, {{"layer", 3}}), win(2, 503, 2, 10), win(3, 502, 3, 10)}, at(3, 10)},
        WindowListCase{"TransparentAndHairlineWindowsAreSkipped",
                       Json{win(1, 502, 1, 10, {{"alpha", 0}}), win(2, 502, 2, 1), win(3, 502, 3, 10)}, at(3, 10)},
        WindowListCase{"OnlyPanelsGiveTheFrontmostPanel",
                       Json{win(1, 502, 1, 10, {{"layer", 8}}), win(2, 502, 2, 10, {{"layer", 3}})}, at(1, 10)},
        WindowListCase{"OffScreenWindowsAreNotListed", Json{win(1, 502, 1, 10, {{"onScreen", false}})}, nullptr}),
    testkit::CaseName());

// ---- the text context --------------------------------------------------------------------

struct ContextCase {
  const char* name;
  Json children;
  Json focused;
  Json context;  // the keys that must be as given; null: no context
  Json appExtra = Json::object();
};

class TextContext : public ::testing::TestWithParam<ContextCase> {};

TEST_P(TextContext, IsFoundByTheCheapestWayThatHasText) {
  const ProgramRun r = capture(notes(GetParam().children, GetParam().focused, Json::object(), GetParam().appExtra));
  ASSERT_TRUE(r.result) << r.output;
  if (GetParam().context.is_null()) {
    EXPECT_FALSE(r.result->contains("context")) << *r.result;
    return;
  }
  ASSERT_TRUE(r.result->contains("context")) << *r.result;
  const Json& context = (*r.result)["context"];
  for (const auto& [key, value] : GetParam().context.items()) EXPECT_EQ(context[key], value) << key << " in " << context;
  EXPECT_EQ((*r.result)["enhancedAxAttempted"], false);
}

Json group(Json children) { return Json{{"role", "AXGroup"}, {"children", std::move(children)}}; }

// `count` empty groups, then a text field.
Json manyGroupsThenAField(int count) {
  Json children = Json::array();
  for (int i = 0; i < count; ++i) children.push_back(Json{{"role", "AXGroup"}});
  children.push_back(textField("deep", "found"));
  return children;
}

// The text field inside `depth` - 1 nested groups: at that depth below the window.
Json nestedField(int depth) {
  Json inner = textField("deep", "found");
  for (int i = 1; i < depth; ++i) inner = group(Json::array({inner}));
  return Json::array({inner});
}

const Json kFound{{"fullFieldContent", "found"}, {"contextSource", "window_ax_value"}};
const std::string kThumbs = "\xf0\x9f\x91\x8d";  // two UTF-16 units

Json markerGroup(Json markers, Json extra = Json::object()) {
  Json g{{"id", "doc"}, {"role", "AXGroup"}, {"textMarkers", std::move(markers)}};
  g.update(extra);
  return g;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextContext,
    ::testing::Values(
        ContextCase{"FocusedValueInUtf16Offsets",
                    Json::array({textField("f", kThumbs + " ok go", {{"AXSelectedTextRange", {{"range", {3, 2}}}}})}),
                    "f",
                    Json{{"selectionBefore", kThumbs + " "}, {"selectedText", "ok"}, {"selectionAfter", " go"},
                         {"selectionLocation", 3}, {"selectionLength", 2}, {"totalChars", 8},
                         {"focusedRole", "AXTextField"}, {"contextSource", "ax_value"}}},
        // An accent as a combining mark (2 units), a flag (4) and two CJK characters (1 each):
        // the range the field reports counts units, and so does the context.
        ContextCase{"FocusedValueWithCombiningMarkFlagAndCjk",
                    Json::array({textField("f", "e\u0301\U0001F1EB\U0001F1F7 \u725b\u5976 x",
                                           {{"AXSelectedTextRange", {{"range", {7, 2}}}}})}),
                    "f",
                    Json{{"selectionBefore", "e\u0301\U0001F1EB\U0001F1F7 "}, {"selectedText", "\u725b\u5976"},
                         {"selectionAfter", " x"}, {"selectionLocation", 7}, {"selectionLength", 2},
                         {"totalChars", 11}}},
        ContextCase{"TextMarkersOfAFieldWithoutAValue",
                    Json::array({markerGroup(Json{{"text", "Draft reply here"}, {"selected", {6, 5}}},
                                             Json{{"AXSelectedTextRange", {{"range", {6, 5}}}}})}),
                    "doc",
                    Json{{"selectionBefore", "Draft "}, {"selectedText", "reply"}, {"selectionAfter", " here"},
                         {"selectionLocation", 6}, {"focusedRole", "AXGroup"}, {"contextSource", "text_marker"}}},
        ContextCase{"TextMarkersWithoutARangeTakeTheSelectedMarkers",
                    Json::array({markerGroup(Json{{"text", "Draft reply"}, {"selected", {0, 5}}})}), "doc",
                    Json{{"selectionBefore", ""}, {"selectedText", "Draft"}, {"selectionAfter", ""},
                         {"selectionLocation", nullptr}, {"selectionLength", nullptr}, {"totalChars", 11}}},
        ContextCase{"EmptyMarkerTextGivesNothingAndTheWalkGoesOn",
                    Json::array({markerGroup(Json{{"text", ""}}), group(Json::array({textField("later", "walked to")}))}),
                    "doc", Json{{"fullFieldContent", "walked to"}, {"contextSource", "window_ax_value"}}},
        ContextCase{"WindowWalkFindsTheFirstTextElement",
                    Json::array({button("b"),
                                 group(Json::array({Json{{"role", "AXStaticText"}, {"value", "label"}},
                                                    textField("t", "Body text")})),
                                 textField("second", "not this")}),
                    "b",
                    Json{{"fullFieldContent", "Body text"}, {"focusedRole", "AXTextField"},
                         {"contextSource", "window_ax_value"}}},
        ContextCase{"SecureFieldIsNeverReadButItsWindowIs",
                    Json::array({Json{{"id", "pw"}, {"role", "AXSecureTextField"}, {"value", "hunter2"}},
                                 textField("user", "ada")}),
                    "pw", Json{{"fullFieldContent", "ada"}, {"contextSource", "window_ax_value"}}},
        ContextCase{"VisibleChildrenComeFirst",
                    Json::array({Json{{"role", "AXGroup"},
                                      {"AXVisibleChildren", Json::array({Json{{"element", "shown"}}})},
                                      {"children", Json::array({textField("hidden", "scrolled away"),
                                                                textField("shown", "on screen")})}}}),
                    "w0", Json{{"fullFieldContent", "on screen"}}},
        ContextCase{"NoFocusedElementNoWalk", Json::array({textField("t", "there")}), nullptr, nullptr},
        ContextCase{"SevenHundredElementsAreWalked", manyGroupsThenAField(698), "w0", kFound},
        ContextCase{"TheSevenHundredAndFirstIsNot", manyGroupsThenAField(699), "w0", nullptr},
        ContextCase{"DepthFourteenIsWalked", nestedField(14), "w0", kFound},
        ContextCase{"DepthFifteenIsNot", nestedField(15), "w0", nullptr},
        // Each element costs four messages of 0.01 s: about eleven fit in the 0.45 s budget.
        ContextCase{"SlowApplicationWithinTheTimeBudget", manyGroupsThenAField(5), "w0", kFound,
                    Json{{"latency", 0.01}}},
        ContextCase{"SlowApplicationPastTheTimeBudget", manyGroupsThenAField(30), "w0", nullptr,
                    Json{{"latency", 0.01}}}),
    testkit::CaseName());

// ---- enhanced accessibility -----------------------------------------------------------------

// A focused text area that shows itself only to enhanced accessibility.
Json hiddenBody(Json windowExtra = Json::object()) {
  return notes(Json::array({Json{{"id", "body"}, {"role", "AXTextArea"}, {"value", "Hidden body"},
                                 {"needsEnhancedAccessibility", true}}}),
               "body", std::move(windowExtra));
}

TEST(EnhancedAccessibility, IsLeftAloneWhenTheContextIsFoundAtOnce) {
  const ProgramRun r = capture(notes(Json::array({textField("f", "Hi")}), "f"));
  ASSERT_TRUE(r.result) << r.output;
  EXPECT_EQ((*r.result)["enhancedAxAttempted"], false);
  EXPECT_EQ((*r.result)["enhancedAxHelped"], false);
  EXPECT_TRUE(enhancedSets(r).empty());
}

TEST(EnhancedAccessibility, IsTurnedOnWhenNeededAndOffBeforeTheReply) {
  const StatefulRun r = runWithState({"--command", "capture-target"}, hiddenBody());
  ASSERT_TRUE(r.result) << r.output;
  EXPECT_EQ((*r.result)["enhancedAxAttempted"], true);
  EXPECT_EQ((*r.result)["enhancedAxHelped"], true);
  EXPECT_EQ((*r.result)["context"]["fullFieldContent"], "Hidden body");
  EXPECT_EQ((*r.result)["context"]["contextSource"], "ax_value");
  const auto sets = enhancedSets(r);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0]["element"], "w0");
  EXPECT_EQ(sets[0]["result"], "success");
  EXPECT_EQ(sets[1]["element"], "w0");
  EXPECT_EQ(sets[1]["result"], "success");
  // The second write turned it off: nothing is left on.
  EXPECT_EQ(r.state["accessibility"]["applications"]["502"]["enhancedWindows"], Json::array()) << r.state;
}

TEST(EnhancedAccessibility, FoundOnIsNeverTurnedOff) {
  const ProgramRun r = capture(notes(Json::array({Json{{"id", "blank"}, {"description", "no role"}}}), "blank",
                                     {{"AXEnhancedUserInterface", true}}));
  ASSERT_TRUE(r.result) << r.output;
  EXPECT_EQ((*r.result)["enhancedAxAttempted"], true);
  EXPECT_EQ((*r.result)["enhancedAxHelped"], false);
  EXPECT_FALSE(r.result->contains("context"));
  EXPECT_TRUE(enhancedSets(r).empty());
}

TEST(EnhancedAccessibility, AWindowThatRefusesTheSwitchLeavesNothingToUndo) {
  const ProgramRun r = capture(hiddenBody({{"settable", {"AXMain"}}}));
  ASSERT_TRUE(r.result) << r.output;
  EXPECT_EQ((*r.result)["enhancedAxAttempted"], true);
  EXPECT_EQ((*r.result)["enhancedAxHelped"], false);
  const auto sets = enhancedSets(r);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NE(sets[0]["result"], "success");
}

TEST(CaptureTarget, WithoutAFrontmostApplicationAnswersTwoKeys) {
  Json scenario = notes(Json::array({textField("f", "Hi")}), "f");
  scenario["applications"]["frontmost"] = nullptr;
  const ProgramRun r = capture(scenario, true);
  EXPECT_EQ(r.status, ExitStatus::exited(0));
  EXPECT_EQ(r.output, "{\"error\":\"No frontmost application\",\"ok\":false}\n");
}

}  // namespace
}  // namespace typewright_test
