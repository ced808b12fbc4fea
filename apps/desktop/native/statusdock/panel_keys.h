#pragma once
// What a key pressed while the panel is open does. Escape is known by its key code whatever
// the modifiers; every other command needs Command held and is known by its character,
// modifiers ignored and lower-cased, so Command-Shift-R refreshes like Command-R.

#include "apps/desktop/native/statusdock/store_types.h"
#include "platform/event_monitors.h"

namespace statusdock {

enum class PanelKeyCommand {
  passOn,     // not the panel's: the event goes on to the window
  close,      // Escape on the main page, Command-W
  backToMain, // Escape on any other page
  refresh,    // Command-R
  openApp,    // Command-O
  manage,     // Command-comma
};

PanelKeyCommand panelKeyCommand(const platform::app::InputEvent& event, const Page& page);

}  // namespace statusdock
