#pragma once
// What one still click on the island asks of the host. The controller's press handling and the
// root view's tap (reported to the controller as an event) both hear the same click (the
// controller's monitors first, then the panel's content, within one dispatch of the event), so
// both hand their reading of it here and it is decided once: one click sends one request.

#include <memory>
#include <optional>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "platform/screens.h"

namespace notchbar {

enum class IslandClickRequest { none, expand, collapse };

// A press in the island's menu-bar zone, as it went down: where (screens' space), the centre of
// the island's carrier then, and its layout then.
struct IslandPress {
  platform::Point start;
  double carrierCenterX = 0;
  AgentIslandLayout startLayout;
};

// A press released at `release`. One that travelled more than 4 points either way is no click.
// A compact island asks to expand. An expanded one asks to collapse when the press was within
// the span the compact island will have (`lastCompactWidth`, else the notch, else 210) and not
// within the last 100 points of its right end, where its own controls are.
IslandClickRequest pressRequest(const IslandPress& press, platform::Point release, std::optional<double> lastCompactWidth);

// A tap on the island laid out as `layout`: a compact or idle island asks to expand.
inline IslandClickRequest tapRequest(const AgentIslandLayout& layout) {
  return layout.expanded ? IslandClickRequest::none : IslandClickRequest::expand;
}

class IslandClickDecision {
 public:
  explicit IslandClickDecision(EventSink eventSink);
  IslandClickDecision(const IslandClickDecision&) = delete;
  IslandClickDecision& operator=(const IslandClickDecision&) = delete;

  // Sends what the click being dispatched now asks for, unless it has been decided already.
  // Main thread.
  void decide(IslandClickRequest request);

 private:
  EventSink eventSink_;
  // Set while the click being dispatched has been decided; cleared once the main queue turns.
  std::shared_ptr<bool> decidedThisDispatch_ = std::make_shared<bool>(false);
};

}  // namespace notchbar
