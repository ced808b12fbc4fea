// Signals and published values: who hears an announcement, when, and what they read meanwhile.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/observable.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// A model whose `count` anyone may set and whose `total` only the model itself may set.
class Counter {
 public:
  Signal<> objectChanged;
  Published<int> count{0, objectChanged};
  Published<int, Counter> total{0, objectChanged};

  void add(int n) {
    count.set(count.get() + n);
    total.set(total.get() + n);
  }
};

template <class P>
concept SettableFromOutside = requires(P& p) { p.set(1); };
static_assert(SettableFromOutside<Published<int>>);
static_assert(!SettableFromOutside<Published<int, Counter>>, "only the writer may set a written value");
template <class P>
concept ExchangeableFromOutside = requires(P& p) { p.exchange(1); };
static_assert(!ExchangeableFromOutside<Published<int, Counter>>, "nor exchange it");

TEST(Published, AnnouncesToTheOwnerThenItsSubscribersOnceTheValueHasLanded) {
  Counter counter;
  Log log;
  auto owner = counter.objectChanged.subscribe(
      [&] { log.push_back("changed count=" + std::to_string(counter.count.get())); });
  auto count = counter.count.subscribe([&](const int& next) {
    log.push_back("count " + std::to_string(counter.count.get()) + "=" + std::to_string(next));
  });
  counter.count.set(2);
  counter.count.set(2);  // an equal value is announced all the same
  EXPECT_EQ(log, (Log{"changed count=2", "count 2=2", "changed count=2", "count 2=2"}));
  EXPECT_EQ(counter.count.get(), 2);

  // An exchange is announced as a set is, and hands back the value it replaced.
  log.clear();
  EXPECT_EQ(counter.count.exchange(5), 2);
  EXPECT_EQ(log, (Log{"changed count=5", "count 5=5"}));
  EXPECT_EQ(counter.count.get(), 5);
}

TEST(Published, AnnouncesTheTransactionTheChangeWasMadeWith) {
  Counter counter;
  std::vector<std::optional<Animation>> heard;
  std::vector<std::optional<Animation>> heardByReaders;
  auto typed = counter.count.subscribe(
      [&](const int&, const Transaction& t) { heard.push_back(t.animation); });
  const Observable& anyValue = counter.count;
  auto untyped = anyValue.subscribeChanges([&](const Transaction& t) { heardByReaders.push_back(t.animation); });
  const Animation slide = Animation::easeOut(0.4);
  counter.count.set(1, Transaction{slide, false});
  counter.count.set(2);
  EXPECT_EQ(counter.count.exchange(3, Transaction{Animation::linear(1), false}), 2);
  const std::vector<std::optional<Animation>> expected{slide, std::nullopt, Animation::linear(1)};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(heardByReaders, expected);
}

// A subscriber that assigns again hears its own announcement, and those after it read the
// newer value: nobody is left holding a value that is no longer stored.
TEST(Published, ASubscriberThatAssignsAgainLeavesEveryoneWithTheLatestValue) {
  Counter counter;
  Log log;
  auto clamp = counter.count.subscribe([&](const int& v) {
    log.push_back("clamp " + std::to_string(v));
    if (v > 10) counter.count.set(10);
  });
  auto reader = counter.count.subscribe([&](const int& v) { log.push_back("read " + std::to_string(v)); });
  counter.count.set(12);
  EXPECT_EQ(log, (Log{"clamp 12", "clamp 10", "read 10", "read 10"}));
  EXPECT_EQ(counter.count.get(), 10);
}

TEST(Published, AnyValueCanBeObservedWithoutKnowingItsType) {
  Counter counter;
  Published<std::string> name{"a", counter.objectChanged};
  Log log;
  std::vector<Subscription> reads;
  const std::vector<const Observable*> read = {&counter.total, &name};
  for (const Observable* observable : read) {
    reads.push_back(observable->subscribeChanges([&] { log.push_back("changed"); }));
  }
  counter.add(1);  // count is not among them
  name.set("b");
  EXPECT_EQ(log, (Log{"changed", "changed"}));
  reads.clear();
  name.set("c");
  EXPECT_EQ(log.size(), 2u);
}

TEST(Subscription, EndsWhenDestroyedOrResetAndMovesWithoutEnding) {
  Signal<int> signal;
  Log log;
  Subscription kept = signal.subscribe([&](const int& n) { log.push_back("kept " + std::to_string(n)); });
  {
    auto dropped = signal.subscribe([&](const int&) { log.push_back("dropped"); });
  }
  Subscription moved = std::move(kept);
  signal.notify(1);
  moved = signal.subscribe([&](const int& n) { log.push_back("new " + std::to_string(n)); });
  signal.notify(2);  // assigning over a subscription ends the one it held
  moved.reset();
  signal.notify(3);
  EXPECT_EQ(log, (Log{"kept 1", "new 2"}));
}

TEST(Subscription, MayOutliveItsSignal) {
  auto counter = std::make_unique<Counter>();
  Subscription subscription = counter->count.subscribe([](const int&) {});
  counter.reset();
  subscription.reset();  // must not reach into the destroyed model
  SUCCEED();
}

TEST(Signal, CallbacksMayChangeTheSubscriptionsDuringANotification) {
  Signal<> signal;
  Log log;
  Subscription first;
  Subscription second;
  Subscription late;
  first = signal.subscribe([&] {
    log.push_back("first");
    if (log.size() > 1) return;
    second.reset();  // not heard in this notification any more
    late = signal.subscribe([&] { log.push_back("late"); });
  });
  second = signal.subscribe([&] { log.push_back("second"); });
  signal.notify();
  signal.notify();
  EXPECT_EQ(log, (Log{"first", "first", "late"}));
}

TEST(Signal, ACallbackThatEndsItsOwnSubscriptionKeepsWhatItHoldsUntilItReturns) {
  Signal<> signal;
  auto held = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = held;
  Subscription self;
  bool heldWhileRunning = false;
  self = signal.subscribe([&, held = std::move(held)] {
    self.reset();
    heldWhileRunning = !watch.expired() && *held == 7;
  });
  signal.notify();
  EXPECT_TRUE(heldWhileRunning);
  EXPECT_TRUE(watch.expired());  // and lets it go after
}

TEST(Signal, ACallbackMayDestroyTheSignal) {
  auto signal = std::make_unique<Signal<>>();
  int calls = 0;
  auto destroy = signal->subscribe([&] {
    ++calls;
    signal.reset();
  });
  auto after = signal->subscribe([&] { ++calls; });
  Signal<>& notifying = *signal;
  notifying.notify();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(signal, nullptr);
}

}  // namespace
}  // namespace ui
