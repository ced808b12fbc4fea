#pragma once
// A completed session's card that the user pushes sideways, with a drag or a horizontal scroll:
// right marks it read, left archives it where that is allowed. Past the arming distance the
// action strip arms with a haptic tick; releasing an armed swipe asks the host to complete the
// session, and the host's result clears the row or puts it back.

#include <functional>
#include <memory>
#include <string>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/shared_record.h"
#include "ui/view.h"

namespace notchbar {

// What a card shows, as the one who made it compares it.
class SwipedContentKey {
 public:
  virtual ~SwipedContentKey() = default;
  virtual bool equals(const SwipedContentKey& other) const = 0;
};

struct CompletedSessionSwipeRow {
  SharedRecord<AgentIslandStrings> strings;
  bool canArchive = false;
  std::function<void()> onFocus;  // a plain click
  std::function<void(const std::string& action, const std::string& requestId)> onAction;
  ui::View content;  // the card
  // A row built again with equal strings, permission and key runs nothing: a list rebuilt for
  // other rows leaves this one as it was. Without a key the row is built each time. The
  // handlers must do the same whichever build made them (they are not compared).
  std::shared_ptr<const SwipedContentKey> contentKey;

  bool operator==(const CompletedSessionSwipeRow& other) const {
    return strings == other.strings && canArchive == other.canArchive && contentKey && other.contentKey &&
           contentKey->equals(*other.contentKey);
  }
};

ui::View completedSessionSwipeRow(CompletedSessionSwipeRow given);

}  // namespace notchbar
