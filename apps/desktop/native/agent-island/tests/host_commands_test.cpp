// From one host line to what it asks for; the line splitter and the run-mode choice.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "apps/desktop/native/agent-island/runtime/run_mode.h"
#include "apps/desktop/native/agent-island/tests/record_fixtures.h"

namespace notchbar {
namespace {

using base::Json;
using namespace notchbar::testing;

HostCommand interpret(const Json& message) { return interpretHostLine(message.dump()); }

TEST(HostCommands, UpdateNeedsAStateAndAtLeastOneFrame) {
  const auto full = interpret(validUpdate());
  ASSERT_TRUE(std::holds_alternative<ApplyUpdate>(full));
  EXPECT_EQ(std::get<ApplyUpdate>(full).frames.size(), 1u);
  EXPECT_FALSE(std::get<ApplyUpdate>(full).statesByDisplayId);

  Json single{{"type", "update"}, {"state", validState()}, {"frame", validCarrierFrame(4)}};
  const auto viaFrame = interpret(single);
  ASSERT_TRUE(std::holds_alternative<ApplyUpdate>(viaFrame));
  EXPECT_EQ(std::get<ApplyUpdate>(viaFrame).frames[0].displayId, 4);

  Json emptyFramesHideFrame = single;
  emptyFramesHideFrame["frames"] = Json::array();
  EXPECT_TRUE(std::holds_alternative<IgnoredLine>(interpret(emptyFramesHideFrame)));

  Json noState{{"type", "update"}, {"frame", validCarrierFrame()}};
  EXPECT_TRUE(std::holds_alternative<IgnoredLine>(interpret(noState)));

  Json perDisplay = validUpdate();
  perDisplay["statesByDisplayId"] = Json{{"2", validState()}};
  const auto withStates = interpret(perDisplay);
  ASSERT_TRUE(std::holds_alternative<ApplyUpdate>(withStates));
  EXPECT_TRUE(std::get<ApplyUpdate>(withStates).statesByDisplayId->contains("2"));
}

TEST(HostCommands, SoundPathWinsOverSoundId) {
  const auto both = interpret(Json{{"type", "play-sound"}, {"soundPath", "/missing.mp3"}, {"soundId", "gem-collect"}});
  ASSERT_TRUE(std::holds_alternative<PlaySoundFile>(both));
  EXPECT_EQ(std::get<PlaySoundFile>(both).path, "/missing.mp3");

  const auto id = interpret(Json{{"type", "play-sound"}, {"soundId", "gem-collect"}});
  ASSERT_TRUE(std::holds_alternative<PlayBuiltinSound>(id));
  EXPECT_EQ(std::get<PlayBuiltinSound>(id).soundId, "gem-collect");

  EXPECT_TRUE(std::holds_alternative<IgnoredLine>(interpret(Json{{"type", "play-sound"}})));
}

TEST(HostCommands, CompletionResultSuccessOnlyWhenTrue) {
  struct Case {
    Json success;
    bool expected;
  };
  for (const auto& c : {Case{nullptr, false}, Case{true, true}, Case{false, false}}) {
    Json message{{"type", "completion-action-result"}, {"requestId", "r1"}};
    if (!c.success.is_null()) message["success"] = c.success;
    const auto command = interpret(message);
    ASSERT_TRUE(std::holds_alternative<CompletionActionResult>(command));
    EXPECT_EQ(std::get<CompletionActionResult>(command).requestId, "r1");
    EXPECT_EQ(std::get<CompletionActionResult>(command).success, c.expected);
  }
  EXPECT_TRUE(std::holds_alternative<IgnoredLine>(interpret(Json{{"type", "completion-action-result"}})));
  // "success" must still be a boolean even though it is optional.
  EXPECT_TRUE(std::holds_alternative<UndecodableLine>(
      interpret(Json{{"type", "completion-action-result"}, {"requestId", "r"}, {"success", 1}})));
}

TEST(HostCommands, ShutdownUnknownAndUndecodable) {
  EXPECT_TRUE(std::holds_alternative<ShutdownRequest>(interpret(Json{{"type", "shutdown"}})));
  EXPECT_TRUE(std::holds_alternative<UndecodableLine>(interpret(Json{{"type", "dance"}, {"state", 5}})));
  EXPECT_TRUE(std::holds_alternative<IgnoredLine>(interpret(Json{{"type", "dance"}})));

  const auto bad = interpretHostLine("");
  ASSERT_TRUE(std::holds_alternative<UndecodableLine>(bad));
  const auto& event = std::get<UndecodableLine>(bad).event;
  EXPECT_EQ(event["type"], "error");
  EXPECT_EQ(event["message"].get<std::string>().rfind("Could not decode agent island update: ", 0), 0u);
}

TEST(RunMode, ExportNeedsADirectoryAndWinsOverPreview) {
  using Args = std::vector<std::string>;
  EXPECT_TRUE(std::holds_alternative<NormalRun>(chooseRunMode(Args{})));
  EXPECT_TRUE(std::holds_alternative<NormalRun>(chooseRunMode(Args{"--verbose"})));
  EXPECT_TRUE(std::holds_alternative<NormalRun>(chooseRunMode(Args{"--export-mascots"})));
  EXPECT_TRUE(std::holds_alternative<MascotPreviewRun>(chooseRunMode(Args{"x", "--mascot-preview"})));
  EXPECT_TRUE(std::holds_alternative<MascotPreviewRun>(chooseRunMode(Args{"--mascot-preview", "--export-mascots"})));

  const auto both = chooseRunMode(Args{"--mascot-preview", "--export-mascots", "/tmp/out"});
  ASSERT_TRUE(std::holds_alternative<MascotExportRun>(both));
  EXPECT_EQ(std::get<MascotExportRun>(both).directory, "/tmp/out");
  // The first export flag takes the argument after it, whatever it looks like.
  const auto flagged = chooseRunMode(Args{"--export-mascots", "--mascot-preview"});
  ASSERT_TRUE(std::holds_alternative<MascotExportRun>(flagged));
  EXPECT_EQ(std::get<MascotExportRun>(flagged).directory, "--mascot-preview");
}

}  // namespace
}  // namespace notchbar
