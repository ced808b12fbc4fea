#pragma once
// Memory that host updates freed goes back to the system once they stop: the allocator keeps
// what a burst of states and their views freed for allocations that, at rest, never come. The
// one timer is started by work, never by time alone: some while after the last update the
// island gives the freed memory back once, and an island at rest wakes for nothing.
// Main thread only.

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/runloop.h"

namespace notchbar {

class IdleMemoryReturn {
 public:
  // How long the island stays without updates before it gives memory back.
  static constexpr double kQuietSeconds = 0.5;
  // Less than this freed since memory was last given back is not worth the walk and the faults
  // that follow it.
  static constexpr std::size_t kWorthReturning = 8 * 1024 * 1024;

  using GiveBack = std::function<void()>;
  // What the island does once quiet: `letGo` lets go of what its views' hosts keep for views that
  // are gone (which frees most of what a burst left), then the allocator's freed memory goes back.
  static GiveBack lettingGoThenReturning(std::function<void()> letGo);
  explicit IdleMemoryReturn(GiveBack giveBack) : giveBack_(std::move(giveBack)) {}
  IdleMemoryReturn(const IdleMemoryReturn&) = delete;
  IdleMemoryReturn& operator=(const IdleMemoryReturn&) = delete;

  // Work that may have freed memory was done just now.
  void workDone();

 private:
  void due();

  GiveBack giveBack_;
  platform::MonoTime lastWork_{};
  std::unique_ptr<platform::Timer> timer_;
};

}  // namespace notchbar
