#include "apps/desktop/native/agent-island/runtime/island_controller.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include "apps/desktop/native/agent-island/runtime/frame_timing.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/island_animation.h"
#include "apps/desktop/native/agent-island/views/root_view.h"

namespace notchbar {

namespace provider = AgentIslandScreenMetricsProvider;

namespace {

AgentIslandLayout initialLayout() {
  return AgentIslandLayout::compute(
      {AgentIslandDisplayState::empty(), 680, false, 24, AgentIslandScreenMetrics::fallback(), true, std::nullopt});
}

bool isExpanded(const AgentIslandDisplayState& state) { return state.mode == "expanded"; }

}  // namespace

std::optional<MatchedScreen> screenNamedByFrame(const platform::ScreenConfiguration& config,
                                                const AgentIslandCarrierFrame& frame) {
  const auto& screens = config.screens;
  const auto& bounds = frame.displayBounds;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    if (provider::displayId(screens[i]) == frame.displayId) return MatchedScreen{i, ScreenMatch::byNumber};
  }
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const auto& f = screens[i].frame;
    if (std::abs(f.x - bounds.x) < 1 && std::abs(f.width - bounds.width) < 1 && std::abs(f.height - bounds.height) < 1) {
      return MatchedScreen{i, ScreenMatch::byBounds};
    }
  }
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const auto& f = screens[i].frame;
    if (std::abs(f.width - bounds.width) < 1 && std::abs(f.height - bounds.height) < 1) {
      return MatchedScreen{i, ScreenMatch::bySize};
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> screenMatchingFrame(const platform::ScreenConfiguration& config,
                                               const AgentIslandCarrierFrame& frame) {
  const auto matched = screenNamedByFrame(config, frame);
  return matched ? std::optional(matched->index) : std::nullopt;
}

std::optional<std::size_t> screenForFrame(const platform::ScreenConfiguration& config,
                                          const AgentIslandCarrierFrame& frame) {
  if (const auto matched = screenMatchingFrame(config, frame)) return matched;
  if (config.main()) return config.mainIndex;
  if (!config.screens.empty()) return 0;
  return std::nullopt;
}

platform::Rect carrierFrameInScreenSpace(const AgentIslandCarrierFrame& frame, const platform::Screen* screen) {
  if (!screen) return platform::Rect{frame.x, frame.y, frame.width, frame.height};
  const double top = frame.y - frame.displayBounds.y;
  return platform::Rect{frame.x - frame.displayBounds.x + screen->frame.minX(),
                        screen->frame.maxY() - top - frame.height, frame.width, frame.height};
}

bool hardwareNotchLayoutApplies(const AgentIslandScreenMetrics& metrics, const platform::Rect& carrier,
                                const platform::Screen* screen) {
  const double centre = screen ? screen->frame.midX() : metrics.frame.x + metrics.frame.width * 0.5;
  return metrics.hasNotch && std::abs(carrier.midX() - centre) <= kHardwareNotchCenterTolerance;
}

AgentIslandController::AgentIslandController(EventSink eventSink, Options options)
    : eventSink_(std::move(eventSink)), options_(std::move(options)), clicks_(eventSink_), lastLayout_(initialLayout()) {
  if (!options_.readScreens) options_.readScreens = provider::readScreens;
  // The panel starts as wide as the model's carrier.
  publishScene(layOutFromModel());
  // The views' lines for the host go straight to the sink, which outlives this controller: a
  // swipe finished just before the host stops naming the display is still sent.
  panel_ = AgentIslandPanel::create(
      agentIslandRootView(model_.scene, [this](const IslandViewEvent& e) { receive(e); }, eventSink_));
  installEventMonitors();
}

AgentIslandController::~AgentIslandController() {
  close();
  // The views go while everything they read and report to is still whole: a view that leaves
  // may still report what the user did on it.
  panel_.reset();
}

AgentIslandDisplayState AgentIslandController::apply(AgentIslandDisplayState&& state, const AgentIslandCarrierFrame& frame,
                                                     const ScreenReading& screens) {
  if (closed_) return std::move(state);
  if (!panel_) return applyUpdate(std::move(state), frame, screens);
  // Built before this returns: the update is shown in the turn of the main queue that brought it.
  AgentIslandDisplayState replaced;
  panel_->host().buildNow([&] { replaced = applyUpdate(std::move(state), frame, screens); });
  return replaced;
}

AgentIslandDisplayState AgentIslandController::applyUpdate(AgentIslandDisplayState&& state,
                                                           const AgentIslandCarrierFrame& frame,
                                                           const ScreenReading& screens) {
  lastCarrierFrame_ = frame;
  const auto index = screenForFrame(screens.configuration, frame);
  rememberScreen(screens, index);
  const platform::Screen* screen = index ? &screens.configuration.screens[*index] : nullptr;
  const auto metrics = index ? provider::metrics(screens, *index) : AgentIslandScreenMetrics::fallback();
  const auto carrier = carrierFrameInScreenSpace(frame, screen);
  lastScreenFrame_ = carrier;
  lastScreenTop_ = screen ? std::optional(screen->frame.maxY()) : std::nullopt;
  const bool notchLayout = hardwareNotchLayoutApplies(metrics, carrier, screen);

  const AgentIslandLayout layout = layOut({state, frame.width, model_.locallyHovered.get(), metrics.topBarHeight,
                                           metrics, notchLayout, frame.contentWidth});
  // The panel is at least tall enough for the content and its inset below the menu bar.
  platform::Rect target = carrier;
  target.height = std::max(frame.height, std::ceil(layout.height + layout.carrierInset));
  if (screen) target.y = screen->frame.maxY() - (frame.y - frame.displayBounds.y) - target.height;

  const bool wasExpanded = isExpanded(model_.state.get());
  const platform::Rect panelFrame = panel_ ? panel_->window().frame() : lastCocoaFrame_.value_or(target);
  if (options_.debugLoggingEnabled) emitApplyDebug(model_.state.get(), state, target, panelFrame, frame, layout.width);

  // Nothing moves under a press or drag; the latest update lands when it ends.
  if (pendingMoveInteraction_ || dragInteraction_) {
    auto earlier = std::exchange(deferredUpdate_, DeferredUpdate{std::move(state), frame, screens});
    cancelPendingCarrierFrame();
    if (options_.debugLoggingEnabled) {
      const auto& interaction = pendingMoveInteraction_ ? *pendingMoveInteraction_ : *dragInteraction_;
      lastDragDebugTime_ = platform::toSeconds(platform::monotonicNow().time_since_epoch());
      const double cw = constrainedContentWidth(widthRules(), panelFrame.width - 2 * lastLayout_.carrierInset,
                                                lastLayout_.expanded, panelFrame.midX());
      emitDragDebug(pendingMoveInteraction_ ? "apply-during-pending-move" : "apply-during-drag", interaction, panelFrame,
                    cw, std::nullopt);
    }
    return earlier ? std::move(earlier->state) : AgentIslandDisplayState{};
  }

  lastLayout_ = layout;
  if (layout.width > 0 && !layout.expanded) lastCompactIslandWidth_ = layout.width;

  const FrameTimingPlan plan = planFrameTiming(
      {target, panelFrame, lastCocoaFrame_, state.visible, wasExpanded, isExpanded(state)});
  if (isExpanded(state)) cancelPendingCarrierFrame();
  if (plan.setBeforeUpdate) setPanelFrame(target);

  const bool visible = state.visible;
  AgentIslandDisplayState replaced = updateModel(std::move(state), frame, metrics, notchLayout, layout);

  if (plan.shrinkLater) {
    // An identical update while the shrink waits lets the running delay continue.
    if (!(pendingCarrierFrame_ == target && pendingCarrierFrameTimer_)) {
      scheduleCarrierFrame(target, platform::seconds(kAgentIslandCarrierShrinkDelay));
    }
  } else if (!plan.setBeforeUpdate && lastCocoaFrame_ != target && pendingCarrierFrame_ != target) {
    cancelPendingCarrierFrame();
    setPanelFrame(target);
  }

  if (visible) {
    if (panel_) panel_->window().orderFront();
    const auto at = platform::app::mouseLocation();
    handleMouseMoved(at, hitTestInteraction(at), true);
    refreshInteractionPoller();
  } else {
    stopInteractionPoller();
    stopGlobalMoveMonitor();
    emitHover(false, false);
    if (panel_) panel_->window().orderOut();
  }
  return replaced;
}

AgentIslandDisplayState AgentIslandController::updateModel(AgentIslandDisplayState&& state,
                                                           const AgentIslandCarrierFrame& frame,
                                                           const AgentIslandScreenMetrics& metrics,
                                                           bool hardwareNotchLayout, const AgentIslandLayout& layout) {
  // Geometry first and the state last, so observers see the new state with its geometry.
  auto change = [&] {
    const bool wasAnimating = model_.mascotAnimationsActive.get();
    model_.carrierWidth.set(frame.width);
    model_.preferredContentWidth.set(frame.contentWidth);
    model_.notchBaselineHeight.set(metrics.topBarHeight);
    model_.screenMetrics.set(metrics);
    model_.hardwareNotchLayoutEnabled.set(hardwareNotchLayout);
    model_.mascotAnimationsActive.set(state.visible);
    if (state.visible && !wasAnimating) model_.mascotAnimationEpoch.set(model_.mascotAnimationEpoch.get() + 1);
    AgentIslandDisplayState replaced = model_.state.exchange(std::move(state));
    publishScene(layout);
    return replaced;
  };
  if (panel_) return panel_->host().withAnimation(islandAnimation(kAgentIslandOpenAnimation), change);
  return change();
}

AgentIslandLayout AgentIslandController::layOut(const AgentIslandLayout::Inputs& inputs) {
  ++layoutCount_;
  return AgentIslandLayout::compute(inputs);
}

AgentIslandLayout AgentIslandController::layOutFromModel() {
  return layOut({model_.state.get(), model_.carrierWidth.get(), model_.locallyHovered.get(),
                 model_.notchBaselineHeight.get(), model_.screenMetrics.get(), model_.hardwareNotchLayoutEnabled.get(),
                 model_.preferredContentWidth.get()});
}

void AgentIslandController::publishScene(const AgentIslandLayout& layout, const ui::Transaction& transaction) {
  const AgentIslandDisplayState& state = model_.state.get();
  const IslandContent content = islandContentFor(state, layout);
  IslandScene scene{layout,
                    content,
                    content == IslandContent::compact ? compactIslandContentOf(state) : std::nullopt,
                    islandSceneAnimation(model_.layoutDragActive.get(), model_.layoutSnapAnimating.get()),
                    state.visible,
                    model_.layoutDragActive.get(),
                    model_.layoutDragMode.get(),
                    model_.mascotAnimationsActive.get(),
                    model_.mascotAnimationEpoch.get(),
                    content == IslandContent::expanded ? expandedOfState() : std::nullopt,
                    content == IslandContent::idle ? std::optional(idleIslandContentOf(state)) : std::nullopt};
  if (scene != model_.scene.get()) model_.scene.set(std::move(scene), transaction);
}

std::optional<SharedExpandedContent> AgentIslandController::expandedOfState() {
  if (expandedOfStateStale_) {
    expandedOfStateStale_ = false;
    // Worked out against the content last worked out, shown or not, so that the sessions the
    // host sends again as they were keep their records.
    const ExpandedIslandContent* before = lastExpanded_ ? &**lastExpanded_ : nullptr;
    expandedWork_ = {};
    expandedOfState_ = sharedExpandedContentOf(model_.state.get(), before, &expandedWork_);
    if (expandedOfState_) lastExpanded_ = expandedOfState_;
  }
  return expandedOfState_;
}

void AgentIslandController::publishScene() {
  // A copy: the scene it is taken from is replaced.
  const AgentIslandLayout shown = model_.scene.get().layout;
  publishScene(shown);
}

void AgentIslandController::receive(const IslandViewEvent& event) {
  std::visit(
      [this](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<T, IslandHoverChanged>) {
          // The tracking's reports join the controller's own, so each change is told once.
          emitHover(e.menuBar, e.panel);
        } else if constexpr (std::is_same_v<T, IslandTapped>) {
          clicks_.decide(tapRequest(model_.scene.get().layout));
        }
      },
      event);
}

PanelPointerHit AgentIslandController::hitTestInteraction(platform::Point screenPoint) const {
  const bool shown = model_.state.get().visible && panel_ && panel_->window().isVisible();
  if (!shown) return PanelPointerHit::outside;
  return notchbar::hitTestInteraction({shown, lastLayout_, panel_->window().frame(), lastScreenTop_}, screenPoint);
}

void AgentIslandController::setPanelFrame(const platform::Rect& frame) {
  lastCocoaFrame_ = frame;
  if (!panel_) return;
  const bool resized = panel_->window().frame().size() != frame.size();
  // The window hands its content the new size; the content takes it at once, outside any
  // animation of the model change around it.
  panel_->window().setFrame(frame);
  if (resized) panel_->host().flush();
}

void AgentIslandController::cancelPendingCarrierFrame() {
  pendingCarrierFrameTimer_.reset();
  pendingCarrierFrame_.reset();
}

void AgentIslandController::scheduleCarrierFrame(const platform::Rect& frame, platform::Duration delay) {
  cancelPendingCarrierFrame();
  pendingCarrierFrame_ = frame;
  // The timer is this controller's and is cancelled with it, so the block never outlives it.
  pendingCarrierFrameTimer_ = platform::scheduleTimer(platform::mainQueue(), delay, false, [this] {
    pendingCarrierFrameTimer_.reset();
    auto due = std::exchange(pendingCarrierFrame_, std::nullopt);
    // A drag owns the panel's frame; the shrink it interrupted is dropped.
    if (due && !dragInteraction_) setPanelFrame(*due);
  });
}

void AgentIslandController::giveBackMemory() {
  if (panel_) panel_->host().giveBackMemory();
}

bool AgentIslandController::viewsMoving() const { return panel_ && panel_->host().isMoving(); }

void AgentIslandController::close() {
  if (closed_) return;
  // First, so that the hover report below starts neither the move monitor nor the poll again.
  closed_ = true;
  pendingMoveInteraction_.reset();
  dragInteraction_.reset();
  cancelPendingCarrierFrame();
  stopInteractionPoller();
  stopGlobalMoveMonitor();
  deferredUpdate_.reset();
  model_.mascotAnimationsActive.set(false);
  publishScene();
  emitHover(false, false);
  if (panel_) panel_->window().orderOut();
  removeEventMonitors();
  snapAnimationEndTimer_.reset();
}

void AgentIslandController::rememberScreen(const ScreenReading& screens, std::optional<std::size_t> index) {
  if (index) {
    currentScreen_ = screens.configuration.screens[*index].frame;
    currentScreenHasSystemIsland_ = provider::screenHasSystemIsland(screens, *index);
  } else {
    currentScreen_.reset();
    currentScreenHasSystemIsland_ = false;
  }
}

WidthRuleContext AgentIslandController::widthRules() const {
  return WidthRuleContext{currentScreen_, currentScreenHasSystemIsland_, &model_.screenMetrics.get(), &model_.state.get(),
                          model_.hardwareNotchLayoutEnabled.get()};
}

void AgentIslandController::applyInteractiveFrame(const platform::Rect& frame, bool animatedSnap) {
  lastCocoaFrame_ = frame;
  const AgentIslandScreenMetrics& m = model_.screenMetrics.get();
  const bool enabled = m.hasNotch && std::abs(frame.midX() - (m.frame.x + m.frame.width * 0.5)) <= kHardwareNotchCenterTolerance;
  const WidthRuleContext rules = widthRules();
  const double lastInset = lastLayout_.carrierInset;
  const bool lastExpanded = lastLayout_.expanded;
  const double preferred = constrainedContentWidth(rules, frame.width - 2 * lastInset, lastExpanded, frame.midX());
  const AgentIslandLayout layout = layOut({model_.state.get(), frame.width, model_.locallyHovered.get(),
                                           model_.notchBaselineHeight.get(), m, enabled, preferred});
  lastLayout_ = layout;
  if (layout.width > 0 && !layout.expanded) lastCompactIslandWidth_ = layout.width;
  // The same rules with the same numbers give the same width: worked out again only when the
  // new layout changed the inset or the expansion.
  const double width = layout.carrierInset == lastInset && layout.expanded == lastExpanded
                           ? preferred
                           : constrainedContentWidth(rules, frame.width - 2 * layout.carrierInset, layout.expanded,
                                                     frame.midX());
  // A move leaves the island as it was, and its views get no new scene then. A width that the
  // new inset changed is laid out again.
  const AgentIslandLayout shown =
      width == preferred ? layout
                         : layOut({model_.state.get(), frame.width, model_.locallyHovered.get(),
                                   model_.notchBaselineHeight.get(), m, enabled, width});
  // The panel's content takes a snap's frame as the snap starts: an island narrowing with it
  // lands at once, never wider than its panel; one widening springs into the room.
  const bool landsAtOnce = animatedSnap && shown.width < model_.scene.get().layout.width;
  const bool enabledChanged = model_.hardwareNotchLayoutEnabled.get() != enabled;
  auto change = [&] {
    if (model_.carrierWidth.get() != frame.width) model_.carrierWidth.set(frame.width);
    if (model_.preferredContentWidth.get() != width) model_.preferredContentWidth.set(width);
    if (enabledChanged) model_.hardwareNotchLayoutEnabled.set(enabled);
    publishScene(shown, landsAtOnce ? ui::Transaction{std::nullopt, true} : ui::Transaction{});
  };
  if (animatedSnap) beginCompactSnapLayoutAnimation();
  if (animatedSnap && !landsAtOnce && panel_) {
    panel_->host().withAnimation(islandAnimation(kAgentIslandCompactSnapAnimation), change);
  } else {
    change();
  }
}

void AgentIslandController::emitApplyDebug(const AgentIslandDisplayState& from, const AgentIslandDisplayState& to,
                                           const platform::Rect& target, const platform::Rect& panel,
                                           const AgentIslandCarrierFrame& frame, double layoutWidth) {
  const bool moved = std::abs(panel.midX() - target.midX()) >= 0.5 || std::abs(panel.width - target.width) >= 0.5 ||
                     std::abs(panel.height - target.height) >= 0.5;
  const bool restated = from.mode != to.mode || from.notchStatus != to.notchStatus || from.displayPolicy != to.displayPolicy;
  if (!moved && !restated) return;
  eventSink_(base::Json{{"type", "debug"},
                        {"event", "apply-frame"},
                        {"fromMode", from.mode},
                        {"toMode", to.mode},
                        {"fromNotchStatus", from.notchStatus},
                        {"toNotchStatus", to.notchStatus},
                        {"fromDisplayPolicy", from.displayPolicy},
                        {"toDisplayPolicy", to.displayPolicy},
                        {"incomingCenterX", target.midX()},
                        {"panelCenterX", panel.midX()},
                        {"centerDelta", target.midX() - panel.midX()},
                        {"frameX", target.minX()},
                        {"width", target.width},
                        {"height", target.height},
                        {"layoutWidth", layoutWidth},
                        {"carrierWidth", frame.width},
                        {"contentWidth", frame.contentWidth.value_or(-1)},
                        {"panelX", panel.minX()},
                        {"panelWidth", panel.width}});
}

}  // namespace notchbar
