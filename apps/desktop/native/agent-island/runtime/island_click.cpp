#include "apps/desktop/native/agent-island/runtime/island_click.h"

#include <cmath>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "platform/runloop.h"

namespace notchbar {

IslandClickRequest pressRequest(const IslandPress& press, platform::Point release, std::optional<double> lastCompactWidth) {
  const bool still = std::abs(release.x - press.start.x) <= kAgentIslandClickDragTolerance &&
                     std::abs(release.y - press.start.y) <= kAgentIslandClickDragTolerance;
  if (!still) return IslandClickRequest::none;
  const AgentIslandLayout& layout = press.startLayout;
  if (!layout.expanded) return IslandClickRequest::expand;
  double compactWidth = kCompactIslandBaseWidth;
  if (lastCompactWidth && *lastCompactWidth > 0) {
    compactWidth = *lastCompactWidth;
  } else if (layout.hasHardwareNotch) {
    compactWidth = std::max(layout.notchWidth, 1.0);
  }
  const double m = press.carrierCenterX;
  const double x = press.start.x;
  const bool overCompactSpan = x >= m - compactWidth / 2 && x <= m + compactWidth / 2;
  const bool clearOfTrailingControls = x < m + layout.width / 2 - kCompactCollapseTrailingReservedWidth;
  return overCompactSpan && clearOfTrailingControls ? IslandClickRequest::collapse : IslandClickRequest::none;
}

IslandClickDecision::IslandClickDecision(EventSink eventSink) : eventSink_(std::move(eventSink)) {}

void IslandClickDecision::decide(IslandClickRequest request) {
  if (*decidedThisDispatch_) return;
  *decidedThisDispatch_ = true;
  // The next event is dispatched in a later turn of the main queue; it is another click.
  platform::mainQueue().async([decided = std::weak_ptr<bool>(decidedThisDispatch_)] {
    if (auto flag = decided.lock()) *flag = false;
  });
  if (request == IslandClickRequest::expand) eventSink_(base::Json{{"type", "expand"}});
  if (request == IslandClickRequest::collapse) eventSink_(base::Json{{"type", "collapse"}});
}

}  // namespace notchbar
