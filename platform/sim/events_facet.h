#pragma once
// The events facet's side door for other facets: every event posted by the process reaches
// the listeners, in posting order, after it has entered the world's log. Listeners make the
// simulated applications react (typed characters land in the focused field, a click raises
// and focuses, the lock chord locks the session).

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "base/json.h"
#include "platform/events.h"

namespace platform::sim {

enum class PostTarget { hidTap, process };

struct PostedEvent {
  events::Event event;           // as posted, with eventSourceUnixProcessId filled in
  PostTarget target = PostTarget::hidTap;
  std::optional<pid_t> pid;      // the receiving process for PostTarget::process
  std::uint64_t sequence = 0;    // 1 for the first event the process posted
};

// Called with the world lock held (it is recursive, so a listener may take it again). A
// listener must not post events itself.
using PostedEventListener = std::function<void(const PostedEvent&)>;
std::uint64_t addPostedEventListener(PostedEventListener listener);
// The same, for a facet's load(), while the desktop is still being created.
class Desktop;
std::uint64_t addPostedEventListener(Desktop& desktop, PostedEventListener listener);
void removePostedEventListener(std::uint64_t id);

// The pointer position as posted mouse events left it.
events::EventLocation pointerLocation();

// The JSON form of a posted event, as the log and `dump` show it.
base::Json postedEventJson(const PostedEvent& posted);

}  // namespace platform::sim
