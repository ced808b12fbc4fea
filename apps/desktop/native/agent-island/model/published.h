#pragma once
// Observable values for the island model: a value that announces each change to its own
// subscribers, after first telling its owner's will-change signal. Main thread only.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace notchbar {

// A list of callbacks. A Subscription removes its callback when destroyed; it may outlive the
// signal.
template <class... Args>
class Signal {
 public:
  using Callback = std::function<void(const Args&...)>;

  class Subscription {
   public:
    Subscription() = default;
    Subscription(std::weak_ptr<std::map<std::size_t, Callback>> slots, std::size_t key)
        : slots_(std::move(slots)), key_(key) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
      reset();
      slots_ = std::move(other.slots_);
      key_ = other.key_;
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
      if (auto slots = slots_.lock()) slots->erase(key_);
      slots_.reset();
    }

   private:
    std::weak_ptr<std::map<std::size_t, Callback>> slots_;
    std::size_t key_ = 0;
  };

  [[nodiscard]] Subscription subscribe(Callback callback) {
    const std::size_t key = nextKey_++;
    slots_->emplace(key, std::move(callback));
    return Subscription(slots_, key);
  }

  void notify(const Args&... args) const {
    // A callback may unsubscribe itself or others, so work from a copy.
    const auto snapshot = *slots_;
    for (const auto& [key, callback] : snapshot) {
      if (slots_->contains(key)) callback(args...);
    }
  }

 private:
  std::shared_ptr<std::map<std::size_t, Callback>> slots_ = std::make_shared<std::map<std::size_t, Callback>>();
  std::size_t nextKey_ = 0;
};

// One published value. Setting it fires the owner's will-change signal, then the value's own
// subscribers with the new value, then stores it: observers of either signal see the old value
// still in place, as with a will-set notification.
template <class T>
class Published {
 public:
  Published(T initial, const Signal<>& ownerWillChange) : value_(std::move(initial)), ownerWillChange_(ownerWillChange) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value_; }
  void set(T value) {
    ownerWillChange_.notify();
    changes_.notify(value);
    value_ = std::move(value);
  }
  [[nodiscard]] typename Signal<T>::Subscription subscribe(typename Signal<T>::Callback callback) {
    return changes_.subscribe(std::move(callback));
  }

 private:
  T value_;
  const Signal<>& ownerWillChange_;
  Signal<T> changes_;
};

}  // namespace notchbar
