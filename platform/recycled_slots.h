#pragma once
// Heap slots for values a reader thread decodes and the main thread carries out. Slots the main
// thread gives back serve the values after, so a busy stream allocates none; what a slot still
// holds when it serves again (the main thread may leave there what the value replaced) is freed
// on the reader, where it was allocated. Memory freed on the thread that allocated it goes back
// to that thread's own free lists instead of crossing to the other thread's.
//
// Slots are plain pointers owned here, so that a block carrying one fits in a function
// object's own storage and a line costs no allocation that the main thread would free. A slot
// whose block is dropped unrun is freed with this object. There are as many slots as values were
// ever in flight at once, which the reader's pacing bounds.

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class RecycledSlots {
 public:
  RecycledSlots() = default;
  RecycledSlots(const RecycledSlots&) = delete;
  RecycledSlots& operator=(const RecycledSlots&) = delete;

  // Reader: a slot that holds `value`, until it is given back.
  T* take(T value) {
    T* slot = nullptr;
    {
      std::lock_guard lock(mutex_);
      if (spare_.empty()) {
        owned_.push_back(std::make_unique<T>(std::move(value)));
        return owned_.back().get();
      }
      slot = spare_.back();
      spare_.pop_back();
    }
    *slot = std::move(value);
    return slot;
  }

  // Main thread: the slot's value has been carried out and the slot may serve again.
  void giveBack(T* slot) {
    std::lock_guard lock(mutex_);
    spare_.push_back(slot);
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<T>> owned_;
  std::vector<T*> spare_;
};

}  // namespace platform
