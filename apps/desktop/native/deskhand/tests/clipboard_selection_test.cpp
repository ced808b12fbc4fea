// `--clipboard-selection` and `--clipboard-content-selection`: the selected text of the focused
// element in the front application, and every refusal.

#include <string>

#include "apps/desktop/native/deskhand/tests/gate_fixture.h"

namespace deskhand_test {
namespace {

using testkit::ExitStatus;

constexpr int kEditorPid = 720;

// "Editor" (pid 720) in front; `focused` names its focused element (null: none).
base::Json selectionWorld(base::Json focused, base::Json extra = base::Json::object()) {
  base::Json sections = base::Json::parse(R"({
    "applications": {"running": [{"pid": 720, "name": "Editor"}, {"pid": 721, "name": "Other"}], "frontmost": 720},
    "windows": {"windows": [{"number": 5001, "ownerPid": 720, "bounds": {"x": 0, "y": 0, "width": 800, "height": 600}}]},
    "accessibility": {"applications": [{"pid": 720, "windows": [{"window": 5001, "title": "Doc", "children": [
      {"id": "field", "role": "AXTextField", "AXSelectedText": "hello", "frame": [0, 0, 10, 10]},
      {"id": "other", "role": "AXTextField", "AXSelectedText": "other", "frame": [0, 20, 10, 10]},
      {"id": "empty", "role": "AXTextArea", "noValue": ["AXSelectedText"], "frame": [0, 40, 10, 10]},
      {"id": "pin", "role": "AXTextField", "subrole": "AXSecureTextField", "AXSelectedText": "secret", "frame": [0, 60, 10, 10]},
      {"id": "image", "role": "AXImage", "frame": [0, 80, 10, 10]},
      {"id": "table", "role": "AXTable", "frame": [0, 100, 10, 10]},
      {"id": "label", "role": "AXStaticText", "frame": [0, 120, 10, 10]},
      {"id": "number", "role": "AXTextField", "AXSelectedText": 5, "frame": [0, 140, 10, 10]},
      {"id": "slash", "role": "AXTextField", "AXSelectedText": "a/b \"c\"", "frame": [0, 160, 10, 10]},
      {"id": "full", "role": "AXTextArea", "frame": [0, 180, 10, 10]},
      {"id": "over", "role": "AXTextArea", "frame": [0, 200, 10, 10]}
    ]}]}]}
  })");
  auto& children = sections["accessibility"]["applications"][0]["windows"][0]["children"];
  // 16,384 UTF-16 units: a character outside the basic plane counts two.
  children[9]["AXSelectedText"] = std::string(16382, 'x') + "👍";
  children[10]["AXSelectedText"] = std::string(16383, 'x') + "👍";
  if (!focused.is_null()) sections["accessibility"]["applications"][0]["focused"] = std::move(focused);
  for (auto& [key, value] : extra.items()) sections[key] = value;
  return sections;
}

class ClipboardSelection : public GateTest {
 protected:
  testkit::RunResult runSelection(bool content, base::Json scenario) {
    return testkit::runToEnd(
        bundle_->launch({content ? "--clipboard-content-selection" : "--clipboard-selection"}, {}, std::move(scenario)));
  }
};

TEST_F(ClipboardSelection, AnswersTheSelectedTextOfTheFocusedElement) {
  struct Case {
    const char* focused;
    const char* plain;    // the reply of the plain variant; empty: refused
    const char* content;  // the reply of the content variant
  };
  const std::string full = R"({"text":")" + std::string(16382, 'x') + "👍\"}";
  const Case cases[] = {
      {"field", R"({"text":"hello"})", R"({"text":"hello"})"},
      {"empty", R"({"text":""})", R"({"text":""})"},
      {"pin", "", ""},
      {"image", "", R"({"text":""})"},
      {"table", "", R"({"text":""})"},
      {"label", "", ""},
      {"number", "", ""},
      {"slash", R"({"text":"a\/b \"c\""})", R"({"text":"a\/b \"c\""})"},
      {"full", full.c_str(), full.c_str()},
      {"over", "", ""},
  };
  for (const Case& c : cases) {
    for (const bool content : {false, true}) {
      const char* expected = content ? c.content : c.plain;
      const testkit::RunResult r = runSelection(content, selectionWorld(c.focused));
      EXPECT_EQ(r.output, *expected ? std::string(expected) + "\n" : "") << c.focused << " content " << content;
      EXPECT_EQ(r.status, ExitStatus::exited(*expected ? 0 : 2)) << c.focused << " content " << content;
    }
  }
}

TEST_F(ClipboardSelection, RefusesWithoutAnUnlockedSessionTrustFrontApplicationOrFocus) {
  struct Case {
    const char* what;
    base::Json focused;
    base::Json extra;
  };
  const Case cases[] = {
      {"locked", "field", {{"session", {{"locked", true}}}}},
      {"no session", "field", {{"session", {{"exists", false}}}}},
      {"not trusted", "field", {{"permissions", {{"grants", {{"accessibility", false}}}}}}},
      {"no front application", "field",
       {{"applications", {{"running", {{{"pid", 720}, {"name", "Editor"}}}}, {"frontmost", nullptr}}}}},
      {"nothing focused", nullptr, base::Json::object()},
  };
  for (const Case& c : cases) {
    for (const bool content : {false, true}) {
      const testkit::RunResult r = runSelection(content, selectionWorld(c.focused, c.extra));
      EXPECT_EQ(r.output, "") << c.what;
      EXPECT_EQ(r.status, ExitStatus::exited(2)) << c.what;
    }
  }
}

// Editor answers each message after a second of the virtual clock; the world changes after the
// first read of the focus and before the second.
TEST_F(ClipboardSelection, AChangeBetweenTheTwoReadsRefuses) {
  base::Json scenario = selectionWorld("field", {{"clock", {{"virtual", true}, {"autoAdvance", false}}}});
  scenario["accessibility"]["applications"][0]["latency"] = 1;
  base::Json otherFocus = scenario["accessibility"];
  otherFocus["applications"][0]["focused"] = "other";
  struct Case {
    const char* what;
    const char* facet;
    base::Json fields;
    const char* output;
  };
  const Case cases[] = {
      {"nothing changes", nullptr, nullptr, "{\"text\":\"hello\"}\n"},
      {"another application comes forward", "applications", {{"frontmost", 721}}, ""},
      {"the screen locks", "session", {{"locked", true}}, ""},
      {"the focus moves", "accessibility", otherFocus, ""},
  };
  for (const Case& c : cases) {
    testkit::Program p = testkit::Program::start(bundle_->launch({"--clipboard-selection"}, {}, scenario));
    p.control().requestOk({{"cmd", "advance"}, {"seconds", 1}, {"whenWaiting", true}});
    if (c.facet) p.control().set(c.facet, c.fields);
    for (int i = 0; i < 10 && !p.wait(testkit::Timeout(0)); ++i) {
      requestThroughTheEnd(p, {{"cmd", "advance"}, {"seconds", 1}, {"whenWaiting", true}});
    }
    EXPECT_EQ(p.readAllOutput(), c.output) << c.what;
    EXPECT_EQ(p.wait(), ExitStatus::exited(*c.output ? 0 : 2)) << c.what;
  }
}

}  // namespace
}  // namespace deskhand_test
