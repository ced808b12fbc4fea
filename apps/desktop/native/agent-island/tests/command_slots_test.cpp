// Slots for decoded host commands: a slot given back carries a later line's command whole,
// and the slots handed out at once are distinct.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "apps/desktop/native/agent-island/runtime/command_slots.h"

namespace {

using notchbar::CommandSlots;
using notchbar::HostCommand;
using notchbar::PlaySoundFile;

std::string soundPath(const HostCommand& command) { return std::get<PlaySoundFile>(command).path; }

TEST(CommandSlots, ASlotGivenBackCarriesTheNextCommandWholeAndSlotsInFlightAreDistinct) {
  CommandSlots slots;
  auto first = slots.take(PlaySoundFile{.path = "/sounds/first.aiff"});
  auto second = slots.take(notchbar::ShutdownRequest{});
  ASSERT_NE(first, second);
  EXPECT_EQ(soundPath(*first), "/sounds/first.aiff");
  EXPECT_TRUE(std::holds_alternative<notchbar::ShutdownRequest>(*second));

  const HostCommand* firstSlot = first.get();
  slots.giveBack(std::move(first));
  auto third = slots.take(PlaySoundFile{.path = "/sounds/third.aiff"});
  EXPECT_EQ(third.get(), firstSlot) << "the slot given back serves again";
  EXPECT_EQ(soundPath(*third), "/sounds/third.aiff");
  EXPECT_TRUE(std::holds_alternative<notchbar::ShutdownRequest>(*second)) << "a slot in flight is left alone";

  auto fourth = slots.take(PlaySoundFile{.path = "/sounds/fourth.aiff"});
  EXPECT_NE(fourth, third);
  EXPECT_NE(fourth, second);
}

}  // namespace
