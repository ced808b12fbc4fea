// What each key does while the panel is open.
#include <gtest/gtest.h>

#include "apps/desktop/native/statusdock/panel_keys.h"
#include "apps/desktop/native/statusdock/tests/case_name.h"
#include "platform/key_codes.h"

namespace statusdock {
namespace {

namespace events = platform::events;

struct KeyCase {
  std::string name;
  std::uint16_t keyCode;
  std::string characters;  // ignoring modifiers
  events::EventFlags flags;
  Page page;
  PanelKeyCommand expected;
};

using platform::keys::kEscape;
constexpr auto kCommand = events::kFlagCommand;
constexpr auto kShift = events::kFlagShift;

TEST(PanelKeys, CommandsNeedCommandAndEscapeGoesBackBeforeItCloses) {
  const KeyCase cases[] = {
      {"EscapeOnMainCloses", kEscape, "\x1b", 0, Page::main(), PanelKeyCommand::close},
      {"EscapeWithCommandStillCloses", kEscape, "\x1b", kCommand, Page::main(), PanelKeyCommand::close},
      {"EscapeOnUsageGoesBack", kEscape, "\x1b", 0, Page::usage(), PanelKeyCommand::backToMain},
      {"EscapeOnADetailGoesBack", kEscape, "\x1b", 0, Page::detail("a"), PanelKeyCommand::backToMain},
      {"PlainLetterPassesOn", 15, "r", 0, Page::main(), PanelKeyCommand::passOn},
      {"ShiftLetterPassesOn", 15, "R", kShift, Page::main(), PanelKeyCommand::passOn},
      {"CommandRRefreshes", 15, "r", kCommand, Page::main(), PanelKeyCommand::refresh},
      {"CommandShiftRRefreshes", 15, "R", kCommand | kShift, Page::usage(), PanelKeyCommand::refresh},
      {"CommandOOpensTheApp", 31, "o", kCommand, Page::main(), PanelKeyCommand::openApp},
      {"CommandCommaManages", 43, ",", kCommand, Page::main(), PanelKeyCommand::manage},
      {"CommandWCloses", 13, "w", kCommand, Page::manage(), PanelKeyCommand::close},
      {"CommandQPassesOn", 12, "q", kCommand, Page::main(), PanelKeyCommand::passOn},
      {"CommandWithNoCharacterPassesOn", 122, "", kCommand, Page::main(), PanelKeyCommand::passOn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::app::InputEvent event;
    event.type = events::EventType::keyDown;
    event.keyCode = c.keyCode;
    event.charactersIgnoringModifiers = c.characters;
    event.characters = c.characters;
    event.modifierFlags = c.flags;
    EXPECT_EQ(panelKeyCommand(event, c.page), c.expected);
  }
}

}  // namespace
}  // namespace statusdock
