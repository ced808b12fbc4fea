// The real program, driven the way the host drives it: its lines byte for byte and its exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "testkit/program.h"

namespace statusdock {
namespace {

using testkit::ExitStatus;
using testkit::Program;

Program launch(std::vector<std::string> args = {}) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("statusdock");
  options.args = std::move(args);
  return Program::start(std::move(options));
}
const std::string kReady = R"({"type":"ready"})";
const std::string kPanelOpened = R"({"open":true,"type":"panel"})";

std::string updateLine() {
  return R"({"type":"update","view":)" + testing::validViewJson().dump() + "}\n";
}

// An "error" line used to mark a point in the output: whatever a line written before it
// produced comes out before it.
const std::string kMarkerLine = "{\"type\":\"marker\"\n";
const std::string kMarkerEvent =
    R"({"message":"Could not decode menu bar update: the line is not valid JSON","type":"error"})";

TEST(StatusdockProgram, AnnouncesReadyAndAppliesUpdateThenOpen) {
  auto program = launch();
  EXPECT_EQ(program.readLine(), kReady);
  program.write(updateLine());
  program.write(R"({"type":"open"})" "\n");
  EXPECT_EQ(program.readLine(), kPanelOpened);
  program.write("{\"type\":\"open\"}\r\n");  // already open: nothing
  program.write(kMarkerLine);
  EXPECT_EQ(program.readLine(), kMarkerEvent);
  program.closeStdin();
  EXPECT_TRUE(program.outputEnds());
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  EXPECT_EQ(program.readAllErrors(), "");
}

TEST(StatusdockProgram, AnswersUndecodableLinesWithErrorsAndGoesOn) {
  auto program = launch();
  ASSERT_EQ(program.readLine(), kReady);
  program.write("\n");
  program.write("not json\n");
  program.write(R"({"view":null})" "\n");
  program.write(R"({"type":"open","view":{"locale":"en"}})" "\n");  // the bad view: no open
  program.write(R"({"type":"update","view":{"locale":"en","moneySymbol":"$","strings":{"a":1}}})" "\n");
  program.write(R"({"type":"update"})" "\n");            // nothing
  program.write(R"({"type":"update","view":null})" "\n");  // nothing
  program.write(R"({"type":"refresh"})" "\n");           // unknown type: nothing
  program.write(R"({"type":"open"})" "\n");
  const std::vector<std::string> expected = {
      R"({"message":"Could not decode menu bar update: the line is not valid JSON","type":"error"})",
      R"({"message":"Could not decode menu bar update: the line is not valid JSON","type":"error"})",
      R"({"message":"Could not decode menu bar update: type: missing","type":"error"})",
      R"({"message":"Could not decode menu bar update: view: moneySymbol: missing","type":"error"})",
      R"({"message":"Could not decode menu bar update: view: strings: a: expected a string","type":"error"})",
      kPanelOpened,
  };
  for (const auto& line : expected) EXPECT_EQ(program.readLine(), line);
  program.closeStdin();
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(StatusdockProgram, ShutdownEndsWithStatusZeroAndNothingMore) {
  auto program = launch();
  ASSERT_EQ(program.readLine(), kReady);
  program.write(updateLine());
  program.write(R"({"type":"shutdown"})" "\n" R"({"type":"open"})" "\n");
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  EXPECT_TRUE(program.outputEnds());
}

TEST(StatusdockProgram, ShutdownWithABadViewIsAnErrorNotAShutdown) {
  auto program = launch();
  ASSERT_EQ(program.readLine(), kReady);
  program.write(R"({"type":"shutdown","view":7})" "\n");
  EXPECT_EQ(program.readLine(),
            R"({"message":"Could not decode menu bar update: view: expected an object","type":"error"})");
  program.write(R"({"type":"open"})" "\n");
  EXPECT_EQ(program.readLine(), kPanelOpened);
  program.closeStdin();
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(StatusdockProgram, EndOfInputEndsWithoutAnEventAndReadsTheLastUnterminatedLine) {
  auto program = launch();
  ASSERT_EQ(program.readLine(), kReady);
  program.write(R"({"type":"open"})");
  program.closeStdin();
  EXPECT_EQ(program.readLine(), kPanelOpened);
  EXPECT_TRUE(program.outputEnds());
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(StatusdockProgram, PreviewFlagAsLastArgumentRunsTheNormalMode) {
  auto program = launch({"--preview"});
  EXPECT_EQ(program.readLine(), kReady);
  program.closeStdin();
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(StatusdockProgram, PreviewOfAMissingOrBadFileSaysSoOnStderrAndEnds) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("statusdock-preview-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto bad = dir / "bad.json";
  std::ofstream(bad) << R"({"locale":"en"})";

  struct Case {
    std::string path;
    std::string stderrText;
  };
  for (const Case& c :
       {Case{(dir / "missing.json").string(), "menubar: preview file missing\n"},
        Case{dir.string(), "menubar: preview file missing\n"},
        Case{bad.string(), "menubar: preview decode failed: moneySymbol: missing\n"}}) {
    auto program = launch({"--preview", c.path});
    EXPECT_TRUE(program.outputEnds());  // no "ready" in the preview mode
    EXPECT_EQ(program.readAllErrors(), c.stderrText);
    EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace statusdock
