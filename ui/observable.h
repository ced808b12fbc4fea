#pragma once
// Observable state, what views and the models behind them are built on. A Signal is a list of
// callbacks; a Published value announces each assignment once it has landed, first to its
// owner's change signal, then to its own subscribers with the new value and the transaction it
// was made with (its animation, for the views that show it). Every subscription is a
// handle that ends when destroyed and may outlive what it subscribed to, so whoever reads an
// observable can hold its subscriptions beside its other state and drop them together.
// Main thread only.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "ui/animation.h"

namespace ui {

namespace detail {

// What a subscription reaches back into to end itself, whatever its signal's arguments.
class SlotTable {
 public:
  virtual ~SlotTable() = default;
  virtual void erase(std::size_t key) = 0;
};

}  // namespace detail

// One subscription to a signal or a published value; destroying it (or `reset`) ends it.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::SlotTable> table, std::size_t key) : table_(std::move(table)), key_(key) {}
  Subscription(Subscription&& other) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      table_ = std::move(other.table_);
      key_ = other.key_;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (auto table = table_.lock()) table->erase(key_);
    table_.reset();
  }

 private:
  std::weak_ptr<detail::SlotTable> table_;
  std::size_t key_ = 0;
};

// A list of callbacks, called in the order they subscribed. Subscribing changes no state that a
// reader of the signal sees, so it is allowed through a const reference.
template <class... Args>
class Signal {
 public:
  using Callback = std::function<void(const Args&...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Subscription subscribe(Callback callback) const {
    const std::size_t key = slots_->nextKey++;
    slots_->callbacks.emplace(key, std::make_shared<const Callback>(std::move(callback)));
    return Subscription(slots_, key);
  }

  void notify(const Args&... args) const {
    // A callback may end its own subscription or others, subscribe anew, or destroy the signal
    // itself: hold the table and the running callback, and walk the live table by key, so that
    // whoever has left meanwhile is skipped. Whoever subscribes during a notification hears the
    // next one. Nothing is copied: notifications far outnumber subscriptions.
    const auto slots = slots_;
    const std::size_t end = slots->nextKey;
    for (auto it = slots->callbacks.begin(); it != slots->callbacks.end() && it->first < end;) {
      const std::size_t key = it->first;
      const std::shared_ptr<const Callback> callback = it->second;
      (*callback)(args...);
      it = slots->callbacks.upper_bound(key);
    }
  }

 private:
  struct Slots final : detail::SlotTable {
    std::map<std::size_t, std::shared_ptr<const Callback>> callbacks;
    std::size_t nextKey = 0;
    void erase(std::size_t key) override { callbacks.erase(key); }
  };
  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

// Any observable value, whatever its type: what a reader holds that only needs to know that
// something it read has changed, and with which transaction.
class Observable {
 public:
  virtual ~Observable() = default;
  [[nodiscard]] virtual Subscription subscribeChanges(std::function<void(const Transaction&)> onChange) const = 0;
  [[nodiscard]] Subscription subscribeChanges(std::function<void()> onChange) const {
    return subscribeChanges([onChange = std::move(onChange)](const Transaction&) { onChange(); });
  }
};

// One published value. Every assignment is announced, even of an equal value, once it is
// stored (so `get` answers the new value): the owner's signal first, then this value's
// subscribers with the new value and the transaction the assignment was made with.
//
// With a `Writer`, only that class may assign (the value is read-only to everyone else), for
// state that only its owner's operations may change.
template <class T, class Writer = void>
class Published final : public Observable {
 public:
  using Callback = std::function<void(const T&)>;
  using TransactionCallback = std::function<void(const T&, const Transaction&)>;

  Published(T initial, const Signal<>& ownerChanged) : value_(std::move(initial)), ownerChanged_(ownerChanged) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value_; }
  // `transaction` goes with the announcement: views rebuilt for the change animate with it.
  void set(T value, const Transaction& transaction = {})
    requires std::is_void_v<Writer>
  {
    assign(std::move(value), transaction);
  }
  // As `set`, handing back the value it replaces, for the caller to free where it chooses.
  T exchange(T&& value, const Transaction& transaction = {})
    requires std::is_void_v<Writer>
  {
    return assignHandingBack(std::move(value), transaction);
  }

  [[nodiscard]] Subscription subscribe(Callback callback) const {
    return changes_.subscribe([callback = std::move(callback)](const T& value, const Transaction&) { callback(value); });
  }
  [[nodiscard]] Subscription subscribe(TransactionCallback callback) const {
    return changes_.subscribe(std::move(callback));
  }
  using Observable::subscribeChanges;
  [[nodiscard]] Subscription subscribeChanges(std::function<void(const Transaction&)> onChange) const override {
    return changes_.subscribe([onChange = std::move(onChange)](const T&, const Transaction& t) { onChange(t); });
  }

 private:
  friend Writer;

  void set(T value, const Transaction& transaction = {})
    requires(!std::is_void_v<Writer>)
  {
    assign(std::move(value), transaction);
  }
  T exchange(T&& value, const Transaction& transaction = {})
    requires(!std::is_void_v<Writer>)
  {
    return assignHandingBack(std::move(value), transaction);
  }
  // Subscribers read the value where it is stored, uncopied: one that assigns again makes those
  // after it read the newer value (and hear its own announcement too). The owner must outlive
  // the announcement.
  void announce(const Transaction& transaction) {
    ownerChanged_.notify();
    changes_.notify(value_, transaction);
  }
  void assign(T&& value, const Transaction& transaction) {
    value_ = std::move(value);
    announce(transaction);
  }
  T assignHandingBack(T&& value, const Transaction& transaction) {
    T replaced = std::exchange(value_, std::move(value));
    announce(transaction);
    return replaced;
  }

  T value_;
  const Signal<>& ownerChanged_;
  Signal<T, Transaction> changes_;
};

}  // namespace ui
