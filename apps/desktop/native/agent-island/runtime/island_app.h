#pragma once
// The application: picks the run mode at launch, announces the screens and readiness, reads
// the host stream on a background queue and applies each line's effect on the main queue (an
// update that finds the one before it still waiting there takes its place).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/command_hand_off.h"
#include "apps/desktop/native/agent-island/runtime/display_controller_manager.h"
#include "apps/desktop/native/agent-island/runtime/event_writer.h"
#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "apps/desktop/native/agent-island/runtime/idle_memory_return.h"
#include "apps/desktop/native/agent-island/runtime/sound_player.h"
#include "platform/host_stream.h"
#include "platform/runloop.h"

namespace notchbar {

// Longest host line accepted; a display state with dozens of sessions and avatar pictures
// stays far below it.
inline constexpr std::size_t kMaxHostLineBytes = 32 * 1024 * 1024;

class IslandApp {
 public:
  struct Options {
    bool debugLoggingEnabled = false;  // "debug" events are written
    int inputFd = 0;
    std::string programPath{};  // the first command-line argument: the sounds lie beside it
  };

  IslandApp(EventWriter& writer, Options options);
  IslandApp(const IslandApp&) = delete;
  IslandApp& operator=(const IslandApp&) = delete;
  ~IslandApp();

  // Runs the program; returns the exit status. `arguments` excludes the program name.
  int run(const std::vector<std::string>& arguments);

 private:
  void launchNormalMode();
  platform::Block handleLine(const platform::Line& line);
  void perform(HostCommand& command);

  EventWriter& writer_;
  Options options_;
  AgentIslandDisplayControllerManager controllerManager_;
  AgentIslandSoundPlayer soundPlayer_;
  IdleMemoryReturn memoryReturn_{
      IdleMemoryReturn::lettingGoThenReturning([this] { controllerManager_.giveBackMemory(); }),
      [this] { return controllerManager_.viewsMoving(); }};
  // Decoded commands travel to the main thread through it; outlives the reader, which hands them
  // over.
  CommandHandOff handOff_{[this](HostCommand& command) { perform(command); }};
  std::unique_ptr<platform::LineReader> reader_;
};

}  // namespace notchbar
