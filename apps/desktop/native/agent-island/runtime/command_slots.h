#pragma once
// Heap slots for decoded host commands on their way from the reader to the main thread. A
// command is larger than the allocator's small requests, and allocating one for every line
// made the allocator consolidate its free lists on every line (a sixth of the time decoding
// takes). Slots the main thread is done with serve the lines after, so a busy stream
// allocates none; a slot's previous command is freed on the reader, where it was decoded.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/host_commands.h"

namespace notchbar {

class CommandSlots {
 public:
  using Slot = std::shared_ptr<HostCommand>;

  // Reader: a slot that holds `command`.
  Slot take(HostCommand command);
  // Main thread: the slot's command has been carried out and the slot may serve again.
  void giveBack(Slot slot);

 private:
  // More than a read of update lines leaves in flight; slots beyond it are freed.
  static constexpr std::size_t kMostSpare = 1024;

  std::mutex mutex_;
  std::vector<Slot> spare_;
};

}  // namespace notchbar
