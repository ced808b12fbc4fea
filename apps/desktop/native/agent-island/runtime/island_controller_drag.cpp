// The island controller's drags: a press in the menu-bar zone is pending until the pointer
// travels more than 4 points (then the island moves sideways) or is released (a click); a
// press on a side edge resizes the island around its own centre. Host updates wait meanwhile.

#include <cmath>

#include "apps/desktop/native/agent-island/runtime/island_controller.h"
#include "apps/desktop/native/agent-island/runtime/uptime.h"
#include "apps/desktop/native/agent-island/scene/constants.h"

namespace notchbar {

namespace app = platform::app;

namespace {

constexpr double kDragDebugInterval = 0.08;
constexpr double kSnapPositionTolerance = 0.5;

bool travelled(const PanelDragInteraction& i, platform::Point at) {
  return std::abs(at.x - i.startMouseX) > kAgentIslandClickDragTolerance ||
         std::abs(at.y - i.startMouseY) > kAgentIslandClickDragTolerance;
}

bool near(const platform::Rect& a, const platform::Rect& b) {
  return std::abs(a.x - b.x) < kSnapPositionTolerance && std::abs(a.y - b.y) < kSnapPositionTolerance &&
         std::abs(a.width - b.width) < kSnapPositionTolerance && std::abs(a.height - b.height) < kSnapPositionTolerance;
}

PanelCursorKind cursorKindOf(PanelDragMode mode) {
  switch (mode) {
    case PanelDragMode::resizeLeft: return PanelCursorKind::frameResizeLeft;
    case PanelDragMode::resizeRight: return PanelCursorKind::frameResizeRight;
    case PanelDragMode::move: break;
  }
  return PanelCursorKind::system;
}

}  // namespace

void AgentIslandController::beginDragInteraction(platform::Point at, PanelPointerHit hit) {
  if (dragInteraction_ || pendingMoveInteraction_ || !model_.state.get().visible || !panel_ ||
      !panel_->window().isVisible()) {
    return;
  }
  const platform::Rect p = panel_->window().frame();
  const double w = lastLayout_.width + 2 * lastLayout_.carrierInset;
  const platform::Rect start{p.midX() - w / 2, p.minY(), w, p.height};
  const WidthRuleContext rules = widthRules();
  PanelDragInteraction interaction{PanelDragMode::move, at.x, at.y, start, lastLayout_, 0};
  switch (hit) {
    case PanelPointerHit::leftEdge:
    case PanelPointerHit::rightEdge:
      interaction.mode = hit == PanelPointerHit::leftEdge ? PanelDragMode::resizeLeft : PanelDragMode::resizeRight;
      interaction.startContentWidth = constrainedContentWidth(rules, lastLayout_.width, lastLayout_.expanded, std::nullopt);
      activateDragInteraction(interaction, at);
      return;
    case PanelPointerHit::menuBar:
      interaction.startContentWidth = constrainedContentWidth(rules, start.width - 2 * lastLayout_.carrierInset,
                                                              lastLayout_.expanded, start.midX());
      pendingMoveInteraction_ = interaction;
      deferredUpdate_.reset();
      emitHover(false, false);
      refreshInteractionPoller();
      lastDragDebugTime_ = 0;
      return;
    case PanelPointerHit::panel:
    case PanelPointerHit::outside: return;
  }
}

void AgentIslandController::pointerDragged(platform::Point at) {
  if (closed_) return;
  if (pendingMoveInteraction_) {
    const PanelDragInteraction interaction = *pendingMoveInteraction_;
    if (travelled(interaction, at)) {
      activateDragInteraction(interaction, at);
      continueDrag(at, interaction);
    } else {
      handleMouseMoved(at, hitTestInteraction(at), false);
    }
  } else if (dragInteraction_) {
    // A step leaves the interaction as it is: no copy of it per pointer event.
    continueDrag(at, *dragInteraction_);
  } else {
    handleMouseMoved(at, hitTestInteraction(at), false);
  }
}

void AgentIslandController::activateDragInteraction(const PanelDragInteraction& interaction, platform::Point at) {
  pendingMoveInteraction_.reset();
  dragInteraction_ = interaction;
  didApplyDragLayout_ = false;
  model_.layoutDragActive.set(true);
  model_.layoutDragMode.set(std::string(dragModeText(interaction.mode)));
  publishScene();
  lastInteractiveSnapMode_ = compactWidthSnapMode(widthRules(), interaction.startContentWidth, interaction);
  // A delayed shrink never lands during a drag.
  cancelPendingCarrierFrame();
  pushDragCursor(interaction);
  refreshInteractionPoller();
  lastDragDebugTime_ = 0;
  if (options_.debugLoggingEnabled) {
    lastDragDebugTime_ = uptime();
    emitDragDebug("drag-begin", interaction, interaction.startFrame, interaction.startContentWidth, at);
  }
  eventSink_(base::Json{{"type", "drag"}, {"active", true}, {"mode", dragModeText(interaction.mode)}});
}

void AgentIslandController::continueDrag(platform::Point at, const PanelDragInteraction& interaction) {
  if (!didApplyDragLayout_ && at.x == interaction.startMouseX) return;
  // Read before any event goes out: the interaction is the controller's own.
  const bool move = interaction.mode == PanelDragMode::move;
  pushDragCursor(interaction);
  const platform::Rect& s = interaction.startFrame;
  const double inset = interaction.startLayout.carrierInset;
  const bool expanded = interaction.startLayout.expanded;
  const WidthRuleContext rules = widthRules();
  double cw = 0;
  double cx = s.midX();
  if (move) {
    const double c0 = s.midX() + (at.x - interaction.startMouseX);
    const double c1 = snappedConstrainedCenterX(rules, c0, interaction.startContentWidth);
    cw = constrainedContentWidth(rules, interaction.startContentWidth, expanded, c1);
    cx = snappedConstrainedCenterX(rules, c0, cw);
  } else {
    // The island grows on both sides around its centre, so the edge under the pointer follows it.
    const double dx = interaction.mode == PanelDragMode::resizeLeft ? interaction.startMouseX - at.x
                                                                    : at.x - interaction.startMouseX;
    cw = constrainedContentWidth(rules, interaction.startContentWidth + 2 * dx, expanded, s.midX());
  }
  const double fw = cw + 2 * inset;
  const platform::Rect target{cx - fw / 2, s.minY(), fw, s.height};

  const CompactWidthSnapMode snap = compactWidthSnapMode(rules, cw, interaction);
  const CompactWidthSnapMode prev = lastInteractiveSnapMode_;
  didApplyDragLayout_ = true;
  const bool crossing = (prev == CompactWidthSnapMode::hidden && snap == CompactWidthSnapMode::basic) ||
                        (prev == CompactWidthSnapMode::basic && snap == CompactWidthSnapMode::hidden);
  if (crossing) {
    animateCompactSnapFrame(target);
  } else if (!(activeSnapAnimationTargetFrame_ && model_.layoutSnapAnimating.get() &&
               near(target, *activeSnapAnimationTargetFrame_))) {
    // A running snap already heading there is left to finish.
    if (panel_) panel_->window().setFrame(target);
  }
  applyInteractiveFrame(target, crossing);
  lastInteractiveSnapMode_ = snap;
  if (options_.debugLoggingEnabled) {
    const double now = uptime();
    if (now - lastDragDebugTime_ >= kDragDebugInterval) {
      lastDragDebugTime_ = now;
      emitDragDebug("drag-sample", interaction, target, cw, at);
    }
  }
  emitLayoutPreference(target, cw, false, move);
}

void AgentIslandController::finishDrag(platform::Point at) {
  if (!dragInteraction_) return;
  // The click this release ends is a drag's: the content's tap asks for nothing.
  clicks_.decide(IslandClickRequest::none);
  const PanelDragInteraction interaction = *dragInteraction_;
  const WidthRuleContext rules = widthRules();
  platform::Rect p = panel_ ? panel_->window().frame() : lastCocoaFrame_.value_or(interaction.startFrame);
  if (options_.debugLoggingEnabled) {
    lastDragDebugTime_ = uptime();
    emitDragDebug("drag-finish", interaction, p,
                  constrainedContentWidth(rules, lastLayout_.width, lastLayout_.expanded, p.midX()), at);
  }
  const bool applied = didApplyDragLayout_;
  dragInteraction_.reset();
  didApplyDragLayout_ = false;
  model_.layoutDragActive.set(false);
  model_.layoutDragMode.set(std::nullopt);
  publishScene();
  lastInteractiveSnapMode_ = CompactWidthSnapMode::free;
  if (pushedCursorKind_) {
    platform::cursor::popCursor();
    pushedCursorKind_.reset();
  }
  eventSink_(base::Json{{"type", "drag"}, {"active", false}});
  if (applied) {
    p = panel_ ? panel_->window().frame() : lastCocoaFrame_.value_or(p);
    const double cw = constrainedContentWidth(widthRules(), lastLayout_.width, lastLayout_.expanded, p.midX());
    emitLayoutPreference(p, cw, true, interaction.mode == PanelDragMode::move);
  }
  handleMouseMoved(at, hitTestInteraction(at), true);
  refreshInteractionPoller();
  applyDeferredUpdate(applied);
}

void AgentIslandController::finishPendingMove(platform::Point at) {
  const auto interaction = std::exchange(pendingMoveInteraction_, std::nullopt);
  if (!interaction) return;
  clicks_.decide(pressRequest(IslandPress{{interaction->startMouseX, interaction->startMouseY},
                                          interaction->startFrame.midX(), interaction->startLayout},
                              at, lastCompactIslandWidth_));
  handleMouseMoved(at, hitTestInteraction(at), true);
  refreshInteractionPoller();
  applyDeferredUpdate(false);
}

void AgentIslandController::applyDeferredUpdate(bool fromPanel) {
  if (dragInteraction_ || pendingMoveInteraction_ || !deferredUpdate_) return;
  DeferredUpdate deferred = std::move(*std::exchange(deferredUpdate_, std::nullopt));
  AgentIslandCarrierFrame frame = deferred.frame;
  if (fromPanel && panel_) {
    // The island stays where it was dropped: the carrier frame is rebuilt from the panel's,
    // the inverse of apply's conversion.
    const auto index = screenForFrame(deferred.screens.configuration, frame);
    const platform::Rect p = panel_->window().frame();
    if (index) {
      const platform::Rect screen = deferred.screens.configuration.screens[*index].frame;
      frame.x = p.minX() - screen.minX() + frame.displayBounds.x;
      frame.y = screen.maxY() - p.maxY() + frame.displayBounds.y;
      frame.width = p.width;
      frame.height = p.height;
      frame.contentWidth = constrainedContentWidth(widthRules(), lastLayout_.width, lastLayout_.expanded, p.midX());
    }
  }
  apply(std::move(deferred.state), frame, deferred.screens);
}

void AgentIslandController::pushDragCursor(const PanelDragInteraction& interaction) {
  const PanelCursorKind kind = cursorKindOf(interaction.mode);
  if (kind == PanelCursorKind::system) {
    if (pushedCursorKind_) {
      platform::cursor::popCursor();
      pushedCursorKind_.reset();
    }
    showCursor(PanelCursorKind::system);
    return;
  }
  showCursor(kind);
  if (pushedCursorKind_ == kind) {
    reinforceDragCursor(kind);
    return;
  }
  if (pushedCursorKind_) {
    platform::cursor::popCursor();
    pushedCursorKind_.reset();
  }
  platform::cursor::pushCursor(platform::cursor::standardCursor(platform::cursor::StandardCursor::resizeLeftRight));
  showCursor(kind);
  pushedCursorKind_ = kind;
  reinforceDragCursor(kind);
}

void AgentIslandController::reinforceDragCursor(PanelCursorKind kind) {
  // Whatever else sets a cursor in this turn of the main queue (the content's own cursor
  // updates under the pointer), the resize cursor is shown again after it while it is pushed.
  std::weak_ptr<AgentIslandController*> weak = self_;
  platform::mainQueue().async([weak, kind] {
    const auto self = weak.lock();
    if (!self) return;
    AgentIslandController& controller = **self;
    if (controller.pushedCursorKind_ == kind) controller.showCursor(kind);
  });
}

void AgentIslandController::emitDragDebug(std::string_view name, const PanelDragInteraction& interaction,
                                          const platform::Rect& frame, double contentWidth,
                                          std::optional<platform::Point> at) {
  base::Json event{{"type", "debug"},
                   {"event", name},
                   {"mode", dragModeText(interaction.mode)},
                   {"centerX", frame.midX()},
                   {"startCenterX", interaction.startFrame.midX()},
                   {"centerDelta", frame.midX() - interaction.startFrame.midX()},
                   {"frameX", frame.minX()},
                   {"left", frame.minX()},
                   {"right", frame.maxX()},
                   {"width", frame.width},
                   {"height", frame.height},
                   {"contentWidth", contentWidth}};
  if (at) {
    event["x"] = at->x;
    event["y"] = at->y;
  }
  eventSink_(std::move(event));
}

}  // namespace notchbar
