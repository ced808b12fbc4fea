#pragma once
// A completed session's card that the user pushes sideways, with a drag or a horizontal scroll:
// right marks it read, left archives it where that is allowed. Past the arming distance the
// action strip arms with a haptic tick; releasing an armed swipe asks the host to complete the
// session, and the host's result clears the row or puts it back.

#include <functional>
#include <string>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "ui/view.h"

namespace notchbar {

struct CompletedSessionSwipeRow {
  AgentIslandStrings strings;
  bool canArchive = false;
  std::function<void()> onFocus;  // a plain click
  std::function<void(const std::string& action, const std::string& requestId)> onAction;
  ui::View content;  // the card
};

ui::View completedSessionSwipeRow(CompletedSessionSwipeRow row);

}  // namespace notchbar
