// notchbar started as the host starts it: its launch lines, how it answers each kind of host
// line, and how it ends.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/agent-island/tests/record_fixtures.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;
using testkit::ExitStatus;
using testkit::LaunchOptions;
using testkit::Program;

LaunchOptions notchbar(std::vector<std::string> args = {}) {
  LaunchOptions options;
  options.program = testkit::binaryPath("notchbar");
  options.args = std::move(args);
  return options;
}

// Starts the program and consumes its two launch lines.
Program startReady(LaunchOptions options = notchbar()) {
  auto program = Program::start(std::move(options));
  auto metrics = program.readJsonLine();
  EXPECT_TRUE(metrics && (*metrics)["type"] == "screen-metrics");
  auto ready = program.readJsonLine();
  EXPECT_TRUE(ready && *ready == (Json{{"type", "ready"}}));
  return program;
}

TEST(NotchbarLaunch, WritesScreenMetricsThenReady) {
  auto program = Program::start(notchbar());
  EXPECT_EQ(program.readLine(),
            R"({"preferredDisplayId":1,"screens":[{"displayId":1,"frame":{"height":982,"width":1512,"x":0,"y":0},)"
            R"("hasNotch":true,"hasSystemIsland":false,"isMain":true,"menuBarHeight":38,"notchWidth":200,)"
            R"("safeAreaTop":32,"signature":"0:0:1512:982:1","topBarHeight":32}],"type":"screen-metrics"})");
  EXPECT_EQ(program.readLine(), R"({"type":"ready"})");
  program.closeStdin();
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  EXPECT_EQ(program.readAllOutput(), "");
}

// The island is an accessory application, without Dock icon or menu bar, from before it
// finishes launching, in every mode but the preview's (notchbar_mascot_preview_tests).
TEST(NotchbarLaunch, IsAnAccessoryApplicationThatHasFinishedLaunching) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> environment;
  };
  const Case running[] = {{"HostStream", {}, {}}, {"DebugHarness", {}, {{"QJT_AGENT_ISLAND_DEBUG", "idle"}}}};
  for (const auto& c : running) {
    LaunchOptions options = notchbar(c.args);
    options.environment = c.environment;
    auto program = startReady(std::move(options));
    const Json shell = program.control().dump("appShell");
    EXPECT_EQ(shell.at("activationPolicy"), "accessory") << c.name;
    EXPECT_EQ(shell.at("launched"), true) << c.name;
    const auto launched = program.control().logOf("app-launched");
    ASSERT_EQ(launched.size(), 1u) << c.name;
    EXPECT_EQ(launched[0].at("policy"), "accessory") << c.name;
  }

  // The export, too, runs in the launched application, and ends it.
  testkit::TempDir pictures("notchbar-launch");
  const auto result = testkit::runToEnd(notchbar({"--export-mascots", pictures.path()}));
  ASSERT_EQ(result.status, ExitStatus::exited(0)) << result.errors;
  const auto launched = result.logOf("app-launched");
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].at("policy"), "accessory");
  EXPECT_TRUE(result.logOf("app-activation-policy").size() == 1 &&
              result.logOf("app-activation-policy")[0].at("policy") == "accessory");
}

TEST(NotchbarLaunch, MeasuresEveryScreenAndPrefersTheFrontWindow) {
  auto options = notchbar();
  options.scenario = Json::parse(R"({
    "screens": {"main": 0, "screens": [
      {"displayNumber": 1, "builtIn": true, "frame": {"x":0,"y":0,"width":1512,"height":982},
       "visibleFrame": {"x":0,"y":0,"width":1512,"height":944}, "safeAreaTop": 32,
       "auxiliaryTopLeftArea": {"x":0,"y":950,"width":656,"height":32},
       "auxiliaryTopRightArea": {"x":856,"y":950,"width":656,"height":32}},
      {"displayNumber": 2, "frame": {"x":1512,"y":500,"width":1920,"height":1080}}]},
    "applications": {"running": [{"pid": 700, "name": "Editor"}], "frontmost": 700},
    "windows": {"windows": [{"number": 1, "ownerPid": 700, "bounds": {"x":1600,"y":-500,"width":800,"height":400}}]}
  })");
  options.environment = {{"QJT_AGENT_ISLAND_SIMULATE_SYSTEM_ISLAND", "1"}};
  auto program = Program::start(std::move(options));
  const auto event = program.readJsonLine();
  ASSERT_TRUE(event);
  ASSERT_EQ((*event)["screens"].size(), 2u);
  const auto& first = (*event)["screens"][0];
  EXPECT_EQ(first["hasSystemIsland"], true);
  EXPECT_EQ(first["hasNotch"], false);
  EXPECT_EQ(first["notchWidth"], 211.68);
  const auto& second = (*event)["screens"][1];
  EXPECT_EQ(second["hasSystemIsland"], false);
  EXPECT_EQ(second["isMain"], false);
  EXPECT_EQ(second["menuBarHeight"], 0);
  EXPECT_EQ(second["topBarHeight"], 38);  // no menu bar of its own: the main screen's
  EXPECT_EQ(second["signature"], "1512:500:1920:1080:2");
  EXPECT_EQ((*event)["preferredDisplayId"], 2);  // the window lies on the display above
}

TEST(NotchbarLaunch, SystemIslandSwitchNeedsExactlyOne) {
  auto options = notchbar();
  options.environment = {{"QJT_AGENT_ISLAND_SIMULATE_SYSTEM_ISLAND", "true"}};
  auto program = Program::start(std::move(options));
  const auto event = program.readJsonLine();
  ASSERT_TRUE(event);
  EXPECT_EQ((*event)["screens"][0]["hasSystemIsland"], false);
  EXPECT_EQ((*event)["screens"][0]["hasNotch"], true);
}

TEST(NotchbarLaunch, NoScreensStillAnnounces) {
  auto options = notchbar();
  options.scenario = Json::parse(R"({"screens": {"screens": []}})");
  auto program = Program::start(std::move(options));
  EXPECT_EQ(program.readLine(), R"({"screens":[],"type":"screen-metrics"})");
  EXPECT_EQ(program.readLine(), R"({"type":"ready"})");
}

TEST(NotchbarHostStream, AnswersOnlyUndecodableLinesWithErrors) {
  // On the virtual clock: the updates show a running session, whose animations on the real clock
  // could keep a loaded machine's process from ever being idle for `sync`.
  auto options = notchbar();
  options.scenario = Json{{"clock", Json{{"virtual", true}}}};
  auto program = startReady(std::move(options));
  Json withFrame{{"type", "update"}, {"state", validState()}, {"frame", validCarrierFrame(1)}};
  Json perDisplay = validUpdate();
  perDisplay["statesByDisplayId"] = Json{{"1", validState()}};
  Json badSession = validUpdate();
  badSession["state"]["sessions"][0].erase("compactDetail");

  program.writeLine(validUpdate().dump());
  program.writeLine(withFrame.dump());
  program.writeLine(perDisplay.dump());
  program.writeLine(R"({"type":"update","frame":{"x":0}})");  // malformed frame
  program.writeLine("");
  program.writeLine(badSession.dump());
  program.writeLine(R"({"type":"play-sound","soundId":"gem-collect"})");
  program.writeLine(R"({"type":"play-sound","soundPath":"/nowhere/ding.mp3","soundId":"gem-collect"})");
  program.writeLine(R"({"type":"completion-action-result","requestId":"r1","success":true})");
  program.writeLine(R"({"type":"completion-action-result"})");
  program.writeLine(R"({"type":"wave","at":{"any":["thing"]}})");
  program.writeLine(R"({"type":"update","frame":{"x":0,"y":0,"width":680,"height":54,"displayId":1,)"
                    R"("displayBounds":{"x":0,"y":0,"width":1512,"height":982}}})");  // no state
  program.writeLine("{not json");
  program.control().sync();

  std::vector<std::string> messages;
  program.closeStdin();
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  for (std::string line; auto next = program.readLine(testkit::Timeout(500));) {
    line = *next;
    const auto event = base::parseJsonObject(line);
    ASSERT_TRUE(event) << line;
    EXPECT_EQ((*event)["type"], "error") << line;
    messages.push_back((*event)["message"].get<std::string>());
  }
  ASSERT_EQ(messages.size(), 4u);
  for (const auto& message : messages) {
    EXPECT_EQ(message.rfind("Could not decode agent island update: ", 0), 0u) << message;
  }
  EXPECT_NE(messages[2].find("compactDetail"), std::string::npos) << messages[2];
}

TEST(NotchbarHostStream, ShutdownEndsTheProgramWithInputStillOpen) {
  auto program = startReady();
  program.writeLine(validUpdate().dump());
  program.writeLine(R"({"type":"shutdown"})");
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  EXPECT_EQ(program.readAllOutput(), "");
}

TEST(NotchbarHostStream, ShutdownWithAMalformedFieldIsDroppedNotObeyed) {
  auto program = startReady();
  program.writeLine(R"({"type":"shutdown","state":{"visible":"yes"}})");
  const auto error = program.readJsonLine();
  ASSERT_TRUE(error);
  EXPECT_EQ((*error)["type"], "error");
  program.control().sync();
  EXPECT_FALSE(program.wait(testkit::Timeout(200)));  // still running
  program.writeLine(R"({"type":"shutdown"})");
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(NotchbarHostStream, LastLineWithoutNewlineIsStillRead) {
  auto program = startReady();
  program.write("{broken");
  program.closeStdin();
  const auto error = program.readJsonLine();
  ASSERT_TRUE(error);
  EXPECT_EQ((*error)["type"], "error");
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(NotchbarHostStream, ClosedInputIsTheEndOfInput) {
  // Started with standard input closed, the program must not read from whatever file takes
  // descriptor 0 next, nor wait forever: there is no input, so it ends.
  LaunchOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", "exec \"$0\" <&-", testkit::binaryPath("notchbar")};
  auto program = Program::start(std::move(options));
  const auto metrics = program.readJsonLine();
  ASSERT_TRUE(metrics);
  EXPECT_EQ((*metrics)["type"], "screen-metrics");
  EXPECT_EQ(program.readLine(), R"({"type":"ready"})");
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(NotchbarRunModes, ExportAndPreviewAreRoutedAwayFromTheHostStream) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {"Export", {"--export-mascots", "/tmp/notchbar-mascots"}, 0},
      {"ExportWinsOverPreview", {"--mascot-preview", "--export-mascots", "/tmp/notchbar-mascots"}, 0},
      // The preview alone runs until its window closes: notchbar_mascot_preview_tests.
  };
  for (const auto& c : cases) {
    // What matters here is that neither mode announces itself on the host stream nor reads it.
    const auto result = testkit::runToEnd(notchbar(c.args), R"({"type":"shutdown"})" "\n");
    EXPECT_EQ(result.status, ExitStatus::exited(c.status)) << c.name;
    EXPECT_EQ(result.output, "") << c.name;
    if (c.status != 0) {
      EXPECT_NE(result.errors.find("mascot"), std::string::npos) << c.name << ": " << result.errors;
    }
  }
}

TEST(NotchbarRunModes, ExportFlagWithoutDirectoryStartsNormally) {
  auto program = startReady(notchbar({"--export-mascots"}));
  program.closeStdin();
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

}  // namespace
}  // namespace notchbar
