#pragma once
// What one still click on the island asks of the host. The root view's tap and the
// controller's own press handling both hear the same click (the controller's monitors first,
// then the panel's content, within one dispatch of the event), so both hand it here and it is
// decided once: one click sends one request.

#include <memory>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/runtime/event_sink.h"

namespace notchbar {

class IslandClickDecision {
 public:
  explicit IslandClickDecision(EventSink eventSink);
  IslandClickDecision(const IslandClickDecision&) = delete;
  IslandClickDecision& operator=(const IslandClickDecision&) = delete;

  // A click on the island as laid out when it was pressed: a compact or idle island asks to
  // expand; an expanded one asks nothing here. Later reports of the click being dispatched now
  // are the same click. Main thread.
  void click(const AgentIslandLayout& layoutAtPress);

 private:
  EventSink eventSink_;
  // Set while the click being dispatched has been decided; cleared once the main queue turns.
  std::shared_ptr<bool> decidedThisDispatch_ = std::make_shared<bool>(false);
};

}  // namespace notchbar
