#pragma once
// Decoded host commands on their way from the reader thread to the main thread. An update
// carries the island's whole display state, so an update decoded while the update before it
// still waits for the main thread takes that one's place: however fast the host writes, the main
// thread builds and draws only the latest state of each of its turns. Every other command keeps
// its place, its effect and its order, and the update before it is no longer replaced: what a
// sound, an answer or a shutdown follows is shown before it runs, as the host wrote them.

#include <functional>
#include <mutex>

#include "apps/desktop/native/agent-island/runtime/host_commands.h"
#include "platform/recycled_slots.h"
#include "platform/runloop.h"

namespace notchbar {

class CommandHandOff {
 public:
  // Carries out one command on the main thread. The command's values may be handed on rather
  // than copied; what they replace may be left in it, to be freed on the reader.
  using Perform = std::function<void(HostCommand&)>;

  explicit CommandHandOff(Perform perform) : perform_(std::move(perform)) {}
  CommandHandOff(const CommandHandOff&) = delete;
  CommandHandOff& operator=(const CommandHandOff&) = delete;

  // Reader thread: the block that carries out `command` on the main thread, to be run there in
  // the order of the lines. An update that took the waiting update's place has nothing left to
  // do there; its block still travels with the lines around it (a line without a block would
  // send the lines before it ahead on their own).
  platform::Block handOver(HostCommand command);

 private:
  void run(HostCommand* slot);

  Perform perform_;
  // Outlives every block it handed out that still runs: the blocks refer to this object.
  platform::RecycledSlots<HostCommand> slots_;
  std::mutex mutex_;
  // The latest update handed over that the main thread has not taken yet, with no other command
  // handed over after it: the one a newer update replaces.
  HostCommand* waitingUpdate_ = nullptr;
};

}  // namespace notchbar
