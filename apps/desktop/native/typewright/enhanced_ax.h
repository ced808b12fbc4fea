#pragma once
// The enhanced-accessibility switch ("AXEnhancedUserInterface") on an application's focused
// window: some applications build their accessibility tree only once it is on. typewright
// turns it on only when it finds no text otherwise, and off again only when it turned it on.

#include <optional>

#include "apps/desktop/native/typewright/termination_cleanup.h"
#include "platform/accessibility.h"
#include "platform/applications.h"

namespace typewright {

struct EnhancedAxLifecycle {
  platform::ax::Element window;
  bool setByUs = false;  // false: it was on already
  bool operator==(const EnhancedAxLifecycle&) const = default;
};

// Turns the switch on (or finds it on); none when the focused window cannot be read or the
// switch not set. A switch this process turned on becomes `cleanup`'s pending one.
std::optional<EnhancedAxLifecycle> tryEnableEnhancedAxOnFocusedWindow(const platform::RunningApplication& app,
                                                                       TerminationCleanup& cleanup);
// Turns the switch off, when this process turned it on.
void revertEnhancedAxIfNeeded(const std::optional<EnhancedAxLifecycle>& lifecycle);

}  // namespace typewright
