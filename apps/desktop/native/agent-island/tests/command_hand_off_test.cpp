// Host commands handed from the reader to the main thread: updates that pile up while the main
// thread is busy collapse into the latest; every other command keeps its place and its order.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/command_hand_off.h"

namespace notchbar {
namespace {

// A command written as a word: "u<n>" an update stamped n, "sound", "answer", "shutdown".
HostCommand commandFor(const std::string& word) {
  if (word[0] == 'u') {
    ApplyUpdate update;
    update.state.updatedAt = std::stod(word.substr(1));
    update.frames.emplace_back();
    return update;
  }
  if (word == "sound") return PlayBuiltinSound{"gem-collect"};
  if (word == "answer") return CompletionActionResult{"r1", true};
  return ShutdownRequest{};
}

std::string wordFor(const HostCommand& command) {
  if (const auto* update = std::get_if<ApplyUpdate>(&command)) return "u" + std::to_string(static_cast<int>(update->state.updatedAt));
  if (std::holds_alternative<PlayBuiltinSound>(command)) return "sound";
  if (std::holds_alternative<CompletionActionResult>(command)) return "answer";
  return "shutdown";
}

// Plays `script` through a hand-off: each word is a line the reader decodes, and "|" is the main
// thread catching up with every block handed to it so far. Gives what the main thread carried
// out, in order.
std::string carriedOut(const std::string& script) {
  std::vector<std::string> performed;
  CommandHandOff handOff([&](HostCommand& command) { performed.push_back(wordFor(command)); });
  std::vector<platform::Block> queued;
  const auto catchUp = [&] {
    for (auto& block : queued) block();
    queued.clear();
  };
  std::istringstream words(script);
  for (std::string word; words >> word;) {
    if (word == "|") {
      catchUp();
    } else {
      queued.push_back(handOff.handOver(commandFor(word)));
    }
  }
  catchUp();
  std::string out;
  for (const auto& w : performed) out += (out.empty() ? "" : " ") + w;
  return out;
}

TEST(CommandHandOff, UpdatesWaitingTogetherCollapseIntoTheLatestAndOtherCommandsKeepTheirPlace) {
  struct Case {
    const char* script;
    const char* carriedOut;
  };
  const Case cases[] = {
      {"u1", "u1"},
      {"u1 u2 u3", "u3"},
      // The state a command follows is shown before it runs, and the updates after it collapse
      // among themselves.
      {"u1 u2 sound u3 u4", "u2 sound u4"},
      {"u1 answer u2", "u1 answer u2"},
      {"sound u1 u2 answer answer u3", "sound u2 answer answer u3"},
      {"u1 u2 shutdown u3", "u2 shutdown u3"},
      // Once the main thread has taken an update, the next one waits on its own.
      {"u1 | u2 u3", "u1 u3"},
      {"u1 u2 | u3 | u4 u5 sound", "u2 u3 u5 sound"},
      {"u1 sound | u2", "u1 sound u2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(carriedOut(c.script), c.carriedOut) << c.script;
  }
}

TEST(CommandHandOff, AReplacedUpdateGivesItsPlaceToTheLatestValues) {
  std::vector<ApplyUpdate> applied;
  CommandHandOff handOff([&](HostCommand& command) { applied.push_back(std::move(std::get<ApplyUpdate>(command))); });
  ApplyUpdate first;
  first.state.updatedAt = 1;
  first.frames.emplace_back().displayId = 1;
  ApplyUpdate second;
  second.state.updatedAt = 2;
  second.frames.emplace_back().displayId = 2;
  second.statesByDisplayId.emplace()["2"].updatedAt = 3;
  auto a = handOff.handOver(first);
  auto b = handOff.handOver(second);
  a();
  b();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].state.updatedAt, 2);
  ASSERT_EQ(applied[0].frames.size(), 1u);
  EXPECT_EQ(applied[0].frames[0].displayId, 2);
  ASSERT_TRUE(applied[0].statesByDisplayId);
  EXPECT_EQ(applied[0].statesByDisplayId->at("2").updatedAt, 3);
}

}  // namespace
}  // namespace notchbar
