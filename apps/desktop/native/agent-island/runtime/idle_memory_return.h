#pragma once
// Memory that host updates freed goes back to the system once they stop: the allocator keeps
// what a burst of states and their views freed for allocations that, at rest, never come. The
// one timer is started by work, never by time alone: some while after the last update the
// island gives the freed memory back once, and an island at rest wakes for nothing. Views still
// on their way then (rows of the burst fading out) hold what they took until they arrive, and
// lose it only after that give-back: memory is given back once more when they have stopped,
// looked at each quiet while they move (while views move the island is not at rest anyway).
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
  // Less than this freed since memory was last given back after a quiet is not worth the walk and
  // the faults that follow it. What views that left free lies scattered among what stays: a few
  // megabytes of it free tens of megabytes of pages.
  static constexpr std::size_t kWorthReturning = 1024 * 1024;

  // When memory is given back: once the island has been quiet, or once views that were still
  // moving then have stopped. The last rows of a burst to stop free little, but it lies on pages
  // that what the island keeps left alone: those pages go back only with it.
  enum class Occasion { quiet, stopped };
  using GiveBack = std::function<void(Occasion)>;
  // Whether views are still on their way somewhere.
  using Moving = std::function<bool()>;
  // The allocator's freed memory: how much it holds, and giving it back (the platform's).
  struct FreedMemory {
    std::function<std::size_t()> held;
    std::function<void()> giveBack;
  };
  // What the island does: `letGo` lets go of what its views' hosts keep for views that are gone
  // (which frees most of what a burst left), then the allocator's freed memory goes back, after a
  // quiet only where enough was freed since it last went back.
  static GiveBack lettingGoThenReturning(std::function<void()> letGo);
  static GiveBack lettingGoThenReturning(std::function<void()> letGo, FreedMemory freed);
  explicit IdleMemoryReturn(GiveBack giveBack, Moving moving = [] { return false; })
      : giveBack_(std::move(giveBack)), moving_(std::move(moving)) {}
  IdleMemoryReturn(const IdleMemoryReturn&) = delete;
  IdleMemoryReturn& operator=(const IdleMemoryReturn&) = delete;

  // Work that may have freed memory was done just now.
  void workDone();

 private:
  void due();
  void lookAgainIn(platform::Duration delay);

  GiveBack giveBack_;
  Moving moving_;
  // Memory was given back while views still moved: once more when they have stopped.
  bool givenBackWhileMoving_ = false;
  platform::MonoTime lastWork_{};
  std::unique_ptr<platform::Timer> timer_;
};

}  // namespace notchbar
