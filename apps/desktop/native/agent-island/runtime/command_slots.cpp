#include "apps/desktop/native/agent-island/runtime/command_slots.h"

#include <utility>

namespace notchbar {

CommandSlots::Slot CommandSlots::take(HostCommand command) {
  Slot slot;
  {
    std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      slot = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (!slot) return std::make_shared<HostCommand>(std::move(command));
  *slot = std::move(command);
  return slot;
}

void CommandSlots::giveBack(Slot slot) {
  std::lock_guard lock(mutex_);
  if (spare_.size() < kMostSpare) spare_.push_back(std::move(slot));
}

}  // namespace notchbar
