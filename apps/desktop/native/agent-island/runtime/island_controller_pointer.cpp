// The island controller's watch on the pointer: application-wide and system-wide monitors, a
// 60 Hz poller while a press or drag is under way, the hover pair and the cursor, clicks
// outside every island, and the screen setup's changes, coalesced.

#include <cmath>

#include "apps/desktop/native/agent-island/runtime/island_controller.h"
#include "apps/desktop/native/agent-island/runtime/uptime.h"
#include "apps/desktop/native/agent-island/scene/constants.h"

namespace notchbar {

namespace app = platform::app;
namespace provider = AgentIslandScreenMetricsProvider;
using platform::events::EventType;

namespace {

constexpr app::EventTypeMask kClickMask = app::kLeftMouseDownMask | app::kRightMouseDownMask |
                                          platform::events::eventMaskBit(EventType::otherMouseDown);
constexpr app::EventTypeMask kMoveMask = app::kMouseMovedMask | app::kLeftMouseDraggedMask | app::kRightMouseDraggedMask |
                                         platform::events::eventMaskBit(EventType::otherMouseDragged);
constexpr double kHoverInterval = 0.016;
constexpr double kPollInterval = 1.0 / 60;
constexpr double kScreenMetricsDelay = 0.2;

bool leftButtonDown() { return (app::pressedMouseButtons() & 1u) != 0; }

}  // namespace

void AgentIslandController::installEventMonitors() {
  std::weak_ptr<AgentIslandController*> weak = self_;
  // System-wide monitors only hand the event to the main queue; the controller may be gone.
  auto later = [weak](auto work) {
    platform::mainQueue().async([weak, work = std::move(work)] {
      if (auto self = weak.lock()) work(**self);
    });
  };
  globalClickMonitor_ = app::addGlobalMonitor(kClickMask, [later](const app::InputEvent& event) {
    const bool left = event.type == EventType::leftMouseDown;
    later([left](AgentIslandController& c) { c.pointerPressed(app::mouseLocation(), left, false); });
  });
  // The monitors below run on the main thread while the controller lives: they end with it.
  localClickMonitor_ = app::addLocalMonitor(kClickMask, [this](const app::InputEvent& event) -> std::optional<app::InputEvent> {
    pointerPressed(app::mouseLocation(), event.type == EventType::leftMouseDown, true);
    if (dragInteraction_) return std::nullopt;
    return event;
  });
  refreshGlobalMoveMonitor();
  localMoveMonitor_ = app::addLocalMonitor(kMoveMask, [this](const app::InputEvent& event) -> std::optional<app::InputEvent> {
    if (event.type == EventType::leftMouseDragged) {
      pointerDragged(app::mouseLocation());
    } else {
      pointerMoved(app::mouseLocation());
    }
    if (dragInteraction_) return std::nullopt;
    return event;
  });
  globalMouseUpMonitor_ = app::addGlobalMonitor(app::kLeftMouseUpMask, [later](const app::InputEvent&) {
    later([](AgentIslandController& c) { c.pointerReleased(app::mouseLocation()); });
  });
  localMouseUpMonitor_ = app::addLocalMonitor(app::kLeftMouseUpMask, [this](const app::InputEvent& event) {
    pointerReleased(app::mouseLocation());
    return std::optional(event);
  });

  using app::NotificationCenter;
  auto observe = [this](NotificationCenter center, std::string_view name, bool force) {
    return app::observeNotifications(center, std::string(name), [this, force](const app::Notification&) {
      scheduleScreenMetricsPublish(force);
    });
  };
  screenParameterObserver_ = observe(NotificationCenter::application, app::kScreenParametersChanged, false);
  workspaceWakeObserver_ = observe(NotificationCenter::workspace, app::kDidWake, true);
  activeSpaceObserver_ = observe(NotificationCenter::workspace, app::kActiveSpaceChanged, false);
  activeApplicationObserver_ = observe(NotificationCenter::workspace, app::kDidActivateApplication, false);
}

void AgentIslandController::removeEventMonitors() {
  globalClickMonitor_.reset();
  localClickMonitor_.reset();
  globalMoveMonitor_.reset();
  localMoveMonitor_.reset();
  globalMouseUpMonitor_.reset();
  localMouseUpMonitor_.reset();
  screenParameterObserver_.reset();
  workspaceWakeObserver_.reset();
  activeSpaceObserver_.reset();
  activeApplicationObserver_.reset();
  screenMetricsTimer_.reset();
}

void AgentIslandController::pointerPressed(platform::Point at, bool leftButton, bool local) {
  if (closed_) return;
  const PanelPointerHit hit = hitTestInteraction(at);
  if (dragInteraction_) {
    handleMouseMoved(at, hit, true);
    return;
  }
  if (hit == PanelPointerHit::outside) {
    if (model_.state.get().visible && panel_ && panel_->window().isVisible()) {
      const bool onAnyIsland = options_.containsAnyPanel ? options_.containsAnyPanel(at) : contains(at);
      if (!onAnyIsland) eventSink_(base::Json{{"type", "outside-click"}});
      emitHover(false, false);
    }
    return;
  }
  // Right and other buttons update hover but never start a press.
  if (local) {
    if (leftButton) beginDragInteraction(at, hit);
    handleMouseMoved(at, hit, true);
  } else {
    handleMouseMoved(at, hit, true);
    if (leftButton) beginDragInteraction(at, hit);
  }
}

void AgentIslandController::pointerMoved(platform::Point at) {
  if (closed_) return;
  handleMouseMoved(at, hitTestInteraction(at), false);
}

void AgentIslandController::pointerReleased(platform::Point at) {
  if (closed_) return;
  if (pendingMoveInteraction_) {
    finishPendingMove(at);
  } else {
    finishDrag(at);
  }
}

void AgentIslandController::refreshGlobalMoveMonitor() {
  const bool shown = model_.state.get().visible && panel_ && panel_->window().isVisible();
  const bool needed = !closed_ && (dragInteraction_ || pendingMoveInteraction_ || shown);
  if (needed && !globalMoveMonitor_) {
    std::weak_ptr<AgentIslandController*> weak = self_;
    globalMoveMonitor_ = app::addGlobalMonitor(kMoveMask, [weak](const app::InputEvent& event) {
      const bool dragged = event.type == EventType::leftMouseDragged;
      platform::mainQueue().async([weak, dragged] {
        auto self = weak.lock();
        if (!self) return;
        if (dragged) {
          (*self)->pointerDragged(app::mouseLocation());
        } else {
          (*self)->pointerMoved(app::mouseLocation());
        }
      });
    });
  } else if (!needed) {
    stopGlobalMoveMonitor();
  }
}

void AgentIslandController::stopGlobalMoveMonitor() { globalMoveMonitor_.reset(); }

void AgentIslandController::refreshInteractionPoller() {
  refreshGlobalMoveMonitor();
  if (!dragInteraction_ && !pendingMoveInteraction_) {
    interactionPollTimer_.reset();
    return;
  }
  if (!interactionPollTimer_) {
    // A drag keeps following the pointer, and ends, even when no monitor delivers its events.
    interactionPollTimer_ = platform::scheduleTimer(platform::mainQueue(), platform::seconds(kPollInterval), true,
                                                    [this] { pollInteraction(); });
  }
}

void AgentIslandController::stopInteractionPoller() {
  interactionPollTimer_.reset();
  if (pushedCursorKind_) {
    platform::cursor::popCursor();
    pushedCursorKind_.reset();
  }
  if (activeCursorKind_ != PanelCursorKind::system) showCursor(PanelCursorKind::system);
}

void AgentIslandController::pollInteraction() {
  if (!(model_.state.get().visible && panel_ && panel_->window().isVisible())) return;
  const platform::Point at = app::mouseLocation();
  const bool down = leftButtonDown();
  if (dragInteraction_) {
    updateCursor(PanelPointerHit::outside);
    if (down) {
      continueDrag(at, *dragInteraction_);
    } else {
      finishDrag(at);
    }
  } else if (pendingMoveInteraction_) {
    const PanelDragInteraction interaction = *pendingMoveInteraction_;
    if (!down) {
      finishPendingMove(at);
    } else if (std::abs(at.x - interaction.startMouseX) > kAgentIslandClickDragTolerance ||
               std::abs(at.y - interaction.startMouseY) > kAgentIslandClickDragTolerance) {
      activateDragInteraction(interaction, at);
      continueDrag(at, interaction);
    }
  } else {
    const PanelPointerHit hit = hitTestInteraction(at);
    updateCursor(hit);
    handleMouseMoved(at, hit, false);
  }
}

void AgentIslandController::handleMouseMoved(platform::Point, PanelPointerHit hit, bool force) {
  updateCursor(hit);
  if (dragInteraction_ || pendingMoveInteraction_) return;
  const double now = uptime();
  if (!force && now - lastMoveTime_ < kHoverInterval) return;
  lastMoveTime_ = now;
  switch (hit) {
    case PanelPointerHit::menuBar: emitHover(true, false); break;
    case PanelPointerHit::panel: emitHover(false, true); break;
    case PanelPointerHit::leftEdge:
    case PanelPointerHit::rightEdge: emitHover(false, lastLayout_.expanded); break;
    case PanelPointerHit::outside: emitHover(false, false); break;
  }
}

void AgentIslandController::emitHover(bool menuBar, bool panel) {
  if (menuBar == lastMenuBarHover_ && panel == lastPanelHover_) {
    refreshInteractionPoller();
    return;
  }
  lastMenuBarHover_ = menuBar;
  lastPanelHover_ = panel;
  model_.locallyHovered.set(menuBar || panel);
  // The shadow follows the hover.
  publishScene(layOutFromModel());
  eventSink_(base::Json{{"type", "hover"}, {"menuBar", menuBar}, {"panel", panel}});
  refreshInteractionPoller();
}

void AgentIslandController::updateCursor(PanelPointerHit hit) {
  if (pushedCursorKind_) {
    showCursor(*pushedCursorKind_);
    return;
  }
  PanelCursorKind kind = PanelCursorKind::system;
  if (dragInteraction_) {
    kind = dragInteraction_->mode == PanelDragMode::resizeLeft    ? PanelCursorKind::frameResizeLeft
           : dragInteraction_->mode == PanelDragMode::resizeRight ? PanelCursorKind::frameResizeRight
                                                                  : PanelCursorKind::system;
    if (kind == PanelCursorKind::system && activeCursorKind_ == PanelCursorKind::system) return;
  } else if (hit == PanelPointerHit::leftEdge) {
    kind = PanelCursorKind::frameResizeLeft;
  } else if (hit == PanelPointerHit::rightEdge) {
    kind = PanelCursorKind::frameResizeRight;
  } else if (activeCursorKind_ == PanelCursorKind::system) {
    return;
  }
  showCursor(kind);
}

void AgentIslandController::showCursor(PanelCursorKind kind) {
  // This desktop offers one resize cursor for both edges: the left-right one.
  using platform::cursor::StandardCursor;
  platform::cursor::setCursor(platform::cursor::standardCursor(
      kind == PanelCursorKind::system ? StandardCursor::arrow : StandardCursor::resizeLeftRight));
  activeCursorKind_ = kind;
}

void AgentIslandController::scheduleScreenMetricsPublish(bool forceRefresh) {
  pendingScreenMetricsForceRefresh_ = pendingScreenMetricsForceRefresh_ || forceRefresh;
  // Several changes within 0.2 s give one event.
  screenMetricsTimer_ = platform::scheduleTimer(platform::mainQueue(), platform::seconds(kScreenMetricsDelay), false, [this] {
    screenMetricsTimer_.reset();
    publishScreenMetrics(std::exchange(pendingScreenMetricsForceRefresh_, false));
  });
}

void AgentIslandController::publishScreenMetrics(bool forceRefresh) {
  const ScreenReading reading = options_.readScreens();
  // The island's own screen follows the new setup too.
  if (lastCarrierFrame_) rememberScreen(reading, screenForFrame(reading.configuration, *lastCarrierFrame_));
  base::Json event = provider::screenMetricsEvent(reading, provider::readFrontWindows());
  if (forceRefresh) event["forceRefresh"] = true;
  eventSink_(std::move(event));
}

}  // namespace notchbar
