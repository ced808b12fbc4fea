// A termination signal in the middle of a paste: the enhanced-accessibility switch this
// process turned on goes off again, the user's pasteboard comes back, and the process then
// ends by that signal.

#include <csignal>

#include "apps/desktop/native/typewright/tests/typewright_fixture.h"
#include "base/base64.h"
#include "testkit/case_name.h"

namespace typewright_test::termination_test {
namespace {

using base::Json;
using testkit::ExitStatus;
using testkit::PrintTo;

const Json kUserClipboard =
    Json::array({Json::array({Json{{"type", "public.utf8-plain-text"}, {"base64", base::base64Encode("user clip")}}})});

// Notes in front on a clock that moves only when the test says; it never reads a paste, so
// the paste waits for it.
Json stalledPaste(bool alreadyOn) {
  const Json field = alreadyOn ? Json{{"id", "field"}, {"description", "no role"}}
                               : Json{{"id", "field"}, {"role", "AXTextArea"}, {"value", "Body"},
                                      {"needsEnhancedAccessibility", true}};
  Json window{{"title", "Notes"}, {"children", Json::array({field})}};
  if (alreadyOn) window["AXEnhancedUserInterface"] = true;
  return Json{{"clock", {{"virtual", true}}},
              {"applications", {{"running", {{{"pid", 502}, {"name", "Notes"}}}}, {"frontmost", 502}}},
              {"pasteboard", {{"items", kUserClipboard}}},
              {"accessibility",
               {{"applications",
                 Json::array({Json{{"pid", 502}, {"focused", "field"}, {"paste", {{"read", "never"}}},
                                   {"windows", Json::array({window})}}})}}}};
}

struct SignalCase {
  const char* name;
  int signo;
  bool alreadyOn;
};

class SignalDuringPaste : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringPaste, UndoesWhatThisProcessChangedThenEndsByTheSignal) {
  const testkit::TempDir dir("typewright");
  testkit::LaunchOptions options = launch({"--command", "paste-verified", "--text", "hi"}, stalledPaste(GetParam().alreadyOn));
  options.stateFile = dir.file("state.json");
  testkit::Program program = testkit::Program::start(options);
  auto& control = program.control();
  // Past the 0.03 s that the switch is given to take effect, up to the paste item.
  control.requestOk({{"cmd", "advance"}, {"seconds", 0.03}, {"whenWaiting", true}});
  ASSERT_TRUE(control.waitForLog("pasteboard-changed"));  // cleared
  ASSERT_TRUE(control.waitForLog("pasteboard-changed"));  // the paste item written

  program.kill(GetParam().signo);
  EXPECT_EQ(program.wait(), ExitStatus::killedBy(GetParam().signo));
  const Json state = Json::parse(base::readFile(*options.stateFile).value_or("{}"));
  EXPECT_EQ(state["pasteboard"]["items"], kUserClipboard);
  if (GetParam().alreadyOn) {
    for (const auto& set : control.logOf("ax-set")) EXPECT_NE(set["attribute"], "AXEnhancedUserInterface");
  } else {
    EXPECT_EQ(state.value(Json::json_pointer("/accessibility/applications/502/enhancedWindows"), Json()), Json::array())
        << state;
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringPaste,
                         ::testing::Values(SignalCase{"Term", SIGTERM, false}, SignalCase{"Int", SIGINT, false},
                                           SignalCase{"Hup", SIGHUP, false},
                                           SignalCase{"SwitchFoundOnStaysOn", SIGTERM, true}),
                         testkit::CaseName());

}  // namespace
}  // namespace typewright_test::termination_test
