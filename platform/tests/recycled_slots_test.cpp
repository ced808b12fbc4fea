// Slots for values on their way from a reader to the main thread: a slot given back carries a
// later value whole, the slots handed out at once are distinct, and what the main thread left
// in a slot goes when the reader takes the slot again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/recycled_slots.h"

namespace platform {
namespace {

TEST(RecycledSlots, ASlotGivenBackCarriesTheNextValueWholeAndSlotsInFlightAreDistinct) {
  RecycledSlots<std::string> slots;
  auto first = slots.take("a first value longer than any short-string buffer");
  auto second = slots.take("second");
  ASSERT_NE(first, second);

  const std::string* firstSlot = first;
  slots.giveBack(first);
  auto third = slots.take("a third value, as long as the first one was and more");
  EXPECT_EQ(third, firstSlot) << "the slot given back serves again";
  EXPECT_EQ(*third, "a third value, as long as the first one was and more");
  EXPECT_EQ(*second, "second") << "a slot in flight is left alone";

  auto fourth = slots.take("fourth");
  EXPECT_NE(fourth, third);
  EXPECT_NE(fourth, second);
}

TEST(RecycledSlots, WhatTheMainThreadLeavesInASlotIsFreedWhenTheReaderTakesItAgain) {
  RecycledSlots<std::shared_ptr<int>> slots;
  auto slot = slots.take(std::make_shared<int>(1));
  auto replaced = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = replaced;
  *slot = std::move(replaced);  // as the main thread leaves what a value replaced
  slots.giveBack(slot);
  EXPECT_FALSE(watch.expired()) << "kept until the slot serves again";
  auto next = slots.take(std::make_shared<int>(2));
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(**next, 2);
}

TEST(RecycledSlots, SlotsNeverGivenBackAreFreedWithTheirOwner) {
  auto held = std::make_shared<int>(1);
  const std::weak_ptr<int> watch = held;
  {
    RecycledSlots<std::shared_ptr<int>> slots;
    slots.take(std::move(held));  // as a block dropped unrun never gives its slot back
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace platform
