#pragma once
// Heap slots for values a reader thread decodes and the main thread carries out. Slots the main
// thread gives back serve the values after, so a busy stream allocates none; what a slot still
// holds when it serves again (the main thread may leave there what the value replaced) is freed
// on the reader, where it was allocated. Memory freed on the thread that allocated it goes back
// to that thread's own free lists instead of crossing to the other thread's.

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class RecycledSlots {
 public:
  using Slot = std::shared_ptr<T>;

  // Reader: a slot that holds `value`.
  Slot take(T value) {
    Slot slot;
    {
      std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        slot = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    if (!slot) return std::make_shared<T>(std::move(value));
    *slot = std::move(value);
    return slot;
  }

  // Main thread: the slot's value has been carried out and the slot may serve again.
  void giveBack(Slot slot) {
    std::lock_guard lock(mutex_);
    if (spare_.size() < kMostSpare) spare_.push_back(std::move(slot));
  }

 private:
  // More than a read of lines leaves in flight; slots beyond it are freed.
  static constexpr std::size_t kMostSpare = 1024;

  std::mutex mutex_;
  std::vector<Slot> spare_;
};

}  // namespace platform
