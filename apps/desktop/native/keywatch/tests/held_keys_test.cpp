// The held set as keywatch keeps it: each sequence of keyboard events, one step at a time,
// with the sorted list each step reports (or nothing when the list did not change).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/keywatch/held_keys.h"
#include "testkit/case_name.h"

namespace {

namespace ev = platform::events;
using testkit::PrintTo;
using Names = std::vector<std::string>;

struct Step {
  ev::EventType type;
  std::int64_t keyCode;
  ev::EventFlags flags = 0;
  std::u16string characters = {};
  std::optional<Names> reported = std::nullopt;
};

Step flags(std::int64_t code, ev::EventFlags flags, std::optional<Names> reported) {
  return {ev::EventType::flagsChanged, code, flags, {}, std::move(reported)};
}
Step down(std::int64_t code, std::optional<Names> reported, std::u16string characters = {}) {
  return {ev::EventType::keyDown, code, 0, std::move(characters), std::move(reported)};
}
Step up(std::int64_t code, std::optional<Names> reported, std::u16string characters = {}) {
  return {ev::EventType::keyUp, code, 0, std::move(characters), std::move(reported)};
}

struct Case {
  std::string name;
  std::vector<Step> steps;
};

constexpr ev::EventFlags kShift = ev::kFlagShift;
constexpr ev::EventFlags kFn = ev::kFlagSecondaryFn;
constexpr ev::EventFlags kCommand = ev::kFlagCommand;
constexpr ev::EventFlags kOption = ev::kFlagAlternate;
constexpr ev::EventFlags kControl = ev::kFlagControl;

const Case kCases[] = {
    {"LeftAndRightKeysOfOneGroupAreHeldSeparately",
     {flags(56, kShift, Names{"ShiftLeft"}), flags(60, kShift, Names{"ShiftLeft", "ShiftRight"}),
      flags(56, kShift, Names{"ShiftRight"}), flags(60, 0, Names{})}},
    {"EachModifierKeyOfEitherHandIsNamedAndHeldByItsGroupsFlag",
     {flags(55, kCommand, Names{"MetaLeft"}), flags(54, kCommand, Names{"MetaLeft", "MetaRight"}),
      flags(58, kCommand | kOption, Names{"AltLeft", "MetaLeft", "MetaRight"}),
      flags(61, kCommand | kOption, Names{"AltLeft", "AltRight", "MetaLeft", "MetaRight"}),
      flags(62, kCommand | kOption | kControl, Names{"AltLeft", "AltRight", "ControlRight", "MetaLeft", "MetaRight"}),
      flags(59, kCommand | kOption | kControl,
            Names{"AltLeft", "AltRight", "ControlLeft", "ControlRight", "MetaLeft", "MetaRight"}),
      flags(54, kCommand | kOption | kControl, Names{"AltLeft", "AltRight", "ControlLeft", "ControlRight", "MetaLeft"}),
      flags(58, kCommand | kControl, Names{"AltRight", "ControlLeft", "ControlRight", "MetaLeft"}),
      flags(55, kControl, Names{"AltRight", "ControlLeft", "ControlRight"})}},
    {"FnAloneThenTheF1CharacterNamesBoth",
     {flags(63, kFn, Names{"Fn"}), down(122, Names{"Fn", "Function:F1"}, u"\uF704"), up(122, Names{"Fn"}, u"\uF704"),
      flags(63, 0, Names{})}},
    {"AFunctionKeyWithoutItsCharacterIsNamedByItsCode",
     {down(96, Names{"Function:F5"}), down(90, Names{"Function:F20", "Function:F5"}), up(96, Names{"Function:F20"}),
      up(90, Names{})}},
    {"CharactersPastTheCodeTableNameF21ToF24AndNoFurther",
     {down(200, Names{"Function:F21"}, u"\uF718"), down(201, Names{"Function:F21", "Function:F24"}, u"\uF71B"),
      down(202, Names{"Function:F21", "Function:F24", "KeyCode:202"}, u"\uF71C")}},
    {"EveryOtherHeldKeyIsReportedByItsCodeAndSortsFirst",
     {flags(55, ev::kFlagCommand, Names{"MetaLeft"}), down(0, Names{"KeyCode:0", "MetaLeft"}),
      down(11, Names{"KeyCode:0", "KeyCode:11", "MetaLeft"}, u"ab"), up(0, Names{"KeyCode:11", "MetaLeft"})}},
    {"ARepeatedKeyDownReportsNothing", {down(0, Names{"KeyCode:0"}), down(0, std::nullopt), up(0, Names{})}},
    {"AKeyUpRemovesTheNameItsKeyDownGaveWhateverItTypes",
     {down(122, Names{"Function:F1"}, u"\uF704"), up(122, Names{}, u"x")}},
    {"AKeyUpWithoutItsKeyDownReportsNothing",
     {up(5, std::nullopt), up(122, std::nullopt, u"\uF704"), up(96, std::nullopt)}},
    {"CapsLockAndKeyEventsOfModifierCodesAreIgnored",
     {flags(57, ev::kFlagAlphaShift, std::nullopt), down(56, std::nullopt), up(63, std::nullopt)}},
    {"AFlagChangeOfAnUnheldKeyWithoutItsFlagReportsNothing", {flags(58, 0, std::nullopt)}},
};

class HeldKeysSequence : public testing::TestWithParam<Case> {};

TEST_P(HeldKeysSequence, ReportsEachChangeOfTheSortedList) {
  keywatch::HeldKeys held;
  int index = 0;
  for (const auto& step : GetParam().steps) {
    auto event = ev::Event::keyboard(nullptr, static_cast<std::uint16_t>(step.keyCode), true);
    ASSERT_TRUE(event);
    event->setType(step.type);
    event->setFlags(step.flags);
    event->setUnicodeString(step.characters);
    EXPECT_EQ(held.take(*event), step.reported) << "step " << index;
    ++index;
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeysSequence, testing::ValuesIn(kCases), testkit::CaseName());

TEST(HeldKeys, EventsOtherThanKeysChangeNothing) {
  keywatch::HeldKeys held;
  auto click = ev::Event::mouse(nullptr, ev::EventType::leftMouseDown, {1, 1}, ev::MouseButton::left);
  ASSERT_TRUE(click);
  EXPECT_EQ(held.take(*click), std::nullopt);
}

}  // namespace
