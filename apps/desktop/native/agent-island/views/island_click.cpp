#include "apps/desktop/native/agent-island/views/island_click.h"

#include "platform/runloop.h"

namespace notchbar {

IslandClickDecision::IslandClickDecision(EventSink eventSink) : eventSink_(std::move(eventSink)) {}

void IslandClickDecision::click(const AgentIslandLayout& layoutAtPress) {
  if (*decidedThisDispatch_) return;
  *decidedThisDispatch_ = true;
  // The next event is dispatched in a later turn of the main queue; it is another click.
  platform::mainQueue().async([decided = std::weak_ptr<bool>(decidedThisDispatch_)] {
    if (auto flag = decided.lock()) *flag = false;
  });
  if (!layoutAtPress.expanded) eventSink_(base::Json{{"type", "expand"}});
}

}  // namespace notchbar
