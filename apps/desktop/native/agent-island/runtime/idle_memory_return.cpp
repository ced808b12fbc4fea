#include "apps/desktop/native/agent-island/runtime/idle_memory_return.h"

#include <algorithm>
#include <utility>

#include "platform/memory.h"

namespace notchbar {

namespace {

const platform::Duration kQuiet = platform::seconds(IdleMemoryReturn::kQuietSeconds);

}  // namespace

IdleMemoryReturn::GiveBack IdleMemoryReturn::lettingGoThenReturning(std::function<void()> letGo) {
  return lettingGoThenReturning(std::move(letGo), {platform::freedMemoryHeld, platform::returnFreedMemory});
}

IdleMemoryReturn::GiveBack IdleMemoryReturn::lettingGoThenReturning(std::function<void()> letGo, FreedMemory freed) {
  // What the allocator held freed once it had given memory back (or before any): freed memory
  // sharing its pages with memory in use stays held, and is no reason to give back again.
  return [letGo = std::move(letGo), freed = std::move(freed), heldAfterReturn = std::size_t{0}](Occasion why) mutable {
    letGo();
    const std::size_t held = freed.held();
    if (why == Occasion::quiet && held < heldAfterReturn + kWorthReturning) {
      heldAfterReturn = std::min(heldAfterReturn, held);
      return;
    }
    freed.giveBack();
    heldAfterReturn = freed.held();
  };
}

void IdleMemoryReturn::workDone() {
  lastWork_ = platform::monotonicNow();
  givenBackWhileMoving_ = false;
  // A timer already waiting looks again when it falls due: work in a burst starts none.
  if (!timer_) lookAgainIn(kQuiet);
}

void IdleMemoryReturn::lookAgainIn(platform::Duration delay) {
  timer_ = platform::scheduleTimer(platform::mainQueue(), delay, false, [this] { due(); });
}

void IdleMemoryReturn::due() {
  if (givenBackWhileMoving_) {
    if (moving_()) {
      lookAgainIn(kQuiet);
      return;
    }
    timer_.reset();
    givenBackWhileMoving_ = false;
    giveBack_(Occasion::stopped);
    return;
  }
  const platform::Duration quietFor = platform::monotonicNow() - lastWork_;
  if (quietFor < kQuiet) {
    lookAgainIn(kQuiet - quietFor);
    return;
  }
  timer_.reset();
  giveBack_(Occasion::quiet);
  if (moving_()) {
    givenBackWhileMoving_ = true;
    lookAgainIn(kQuiet);
  }
}

}  // namespace notchbar
