#include "apps/desktop/native/statusdock/panel_keys.h"

#include <string>

#include "platform/key_codes.h"

namespace statusdock {
namespace {

// Only ASCII letters matter here: the commands are all plain letters or punctuation.
std::string lowercased(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

PanelKeyCommand panelKeyCommand(const platform::app::InputEvent& event, const Page& page) {
  if (event.keyCode == platform::keys::kEscape) {
    return page == Page::main() ? PanelKeyCommand::close : PanelKeyCommand::backToMain;
  }
  if ((event.modifierFlags & platform::events::kFlagCommand) == 0) return PanelKeyCommand::passOn;
  const std::string key = lowercased(event.charactersIgnoringModifiers);
  if (key == "r") return PanelKeyCommand::refresh;
  if (key == "o") return PanelKeyCommand::openApp;
  if (key == ",") return PanelKeyCommand::manage;
  if (key == "w") return PanelKeyCommand::close;
  return PanelKeyCommand::passOn;
}

}  // namespace statusdock
