#include <gtest/gtest.h>

#include "apps/desktop/native/padbridge/commands.h"
#include "apps/desktop/native/padbridge/records.h"

namespace padbridge {
namespace {

TEST(Frames, UsbStateGivesFullTriggersFromTheirFlags) {
  Switch2UsbState state;
  state.connected = true;
  state.buttons.lt = true;
  state.buttons.dpadLeft = true;
  state.lx = -1;
  state.ry = 0.5;
  const auto record = frameRecord("nintendo", frameOf(state));
  EXPECT_EQ(record["ltAnalog"], 1.0);
  EXPECT_EQ(record["rtAnalog"], 0.0);
  EXPECT_EQ(record["axes"], (base::Json{{"lx", -1.0}, {"ly", 0.0}, {"rx", 0.0}, {"ry", 0.5}}));
  EXPECT_EQ(record["buttons"].size(), 17u);
  EXPECT_EQ(record["buttons"]["lt"], true);
  EXPECT_EQ(record["buttons"]["dpadLeft"], true);
  EXPECT_EQ(record["buttons"]["a"], false);
  EXPECT_EQ(record["family"], "nintendo");
}

TEST(Frames, FrameworkValuesAreWidenedUnchangedAndMissingButtonsAreUp) {
  platform::controllers::ExtendedGamepadInput input;
  input.leftThumbstick.x = 0.1f;
  input.rightTrigger = {true, 0.3f};
  input.buttonOptions = std::nullopt;
  input.leftThumbstickButton = platform::controllers::ButtonInput{true, 1};
  const auto record = frameRecord("xbox", frameOf(input, true));
  EXPECT_EQ(record["axes"]["lx"], static_cast<double>(0.1f));
  EXPECT_EQ(record["rtAnalog"], static_cast<double>(0.3f));
  EXPECT_EQ(record["buttons"]["rt"], true);
  EXPECT_EQ(record["buttons"]["view"], false);
  EXPECT_EQ(record["buttons"]["ls"], true);
  EXPECT_EQ(record["buttons"]["rs"], false);
  EXPECT_EQ(record["buttons"]["xbox"], true);
}

TEST(Summary, ListsEveryControllerWithAQuestionMarkForNoVendor) {
  using platform::controllers::ControllerInfo;
  EXPECT_EQ(controllerSummary({}), "");
  EXPECT_EQ(controllerSummary({ControllerInfo{"Microsoft", "Xbox Wireless Controller", std::nullopt, std::nullopt},
                               ControllerInfo{std::nullopt, "DualSense Wireless Controller", std::nullopt, std::nullopt}}),
            "Microsoft/Xbox Wireless Controller/family=xbox; ?/DualSense Wireless Controller/family=playstation");
}

TEST(Signatures, EqualRecordsGiveEqualSignaturesAndNeverTheFixedOnes) {
  const base::Json one = {{"kind", "presence"}, {"batteryPercentage", 50}};
  const base::Json other = {{"kind", "presence"}, {"batteryPercentage", 51}};
  EXPECT_EQ(presenceSignature(one), presenceSignature(base::Json(one)));
  EXPECT_NE(presenceSignature(one), presenceSignature(other));
  EXPECT_NE(presenceSignature(one), kAbsentSignature);
  EXPECT_NE(presenceSignature(switch2UsbPresenceRecord()), kSwitch2UsbSignature);
}

struct CommandCase {
  const char* line;
  std::optional<Command> command;
};

TEST(Commands, TrimmedExactWordsOnly) {
  const std::vector<CommandCase> cases = {
      {"probe", Command::probe},
      {" \t probe\t ", Command::probe},
      {"probe\r", Command::probe},
      {"\u00a0probe\u2028", Command::probe},
      {"stop", Command::stop},
      {"switch2-usb on", Command::switch2UsbOn},
      {"  switch2-usb off  ", Command::switch2UsbOff},
      {"Probe", std::nullopt},
      {"switch2-usb  on", std::nullopt},
      {"switch2-usb", std::nullopt},
      {"", std::nullopt},
      {"probe now", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parseCommand(c.line), c.command);
  }
}

}  // namespace
}  // namespace padbridge
