#include "apps/desktop/native/agent-island/runtime/command_hand_off.h"

#include <utility>
#include <variant>

namespace notchbar {

platform::Block CommandHandOff::handOver(HostCommand command) {
  const bool update = std::holds_alternative<ApplyUpdate>(command);
  {
    std::lock_guard lock(mutex_);
    if (update && waitingUpdate_) {
      // The replaced update comes back in `command` and is freed here, on the reader, where it
      // was allocated.
      std::swap(*waitingUpdate_, command);
      return [] {};
    }
    if (!update) waitingUpdate_ = nullptr;
  }
  HostCommand* slot = slots_.take(std::move(command));
  if (update) {
    // Its block is not handed over yet, so the main thread cannot be taking it meanwhile.
    std::lock_guard lock(mutex_);
    waitingUpdate_ = slot;
  }
  return [this, slot] { run(slot); };
}

void CommandHandOff::run(HostCommand* slot) {
  {
    std::lock_guard lock(mutex_);
    if (waitingUpdate_ == slot) waitingUpdate_ = nullptr;
  }
  perform_(*slot);
  slots_.giveBack(slot);
}

}  // namespace notchbar
