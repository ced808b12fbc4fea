#include "apps/desktop/native/agent-island/runtime/island_controller.h"

#include <cmath>

#include "apps/desktop/native/agent-island/runtime/constants.h"
#include "apps/desktop/native/agent-island/runtime/frame_timing.h"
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

std::optional<std::size_t> screenForFrame(const platform::ScreenConfiguration& config,
                                          const AgentIslandCarrierFrame& frame) {
  const auto& screens = config.screens;
  const auto& bounds = frame.displayBounds;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    if (provider::displayId(screens[i]) == frame.displayId) return i;
  }
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const auto& f = screens[i].frame;
    if (std::abs(f.x - bounds.x) < 1 && std::abs(f.width - bounds.width) < 1 && std::abs(f.height - bounds.height) < 1) {
      return i;
    }
  }
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const auto& f = screens[i].frame;
    if (std::abs(f.width - bounds.width) < 1 && std::abs(f.height - bounds.height) < 1) return i;
  }
  if (config.main()) return config.mainIndex;
  if (!screens.empty()) return 0;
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
    : eventSink_(std::move(eventSink)), options_(options), clicks_(eventSink_), lastLayout_(initialLayout()) {
  panel_ = AgentIslandPanel::create(agentIslandRootView(model_, eventSink_, clicks_));
  installPressMonitors();
}

AgentIslandController::~AgentIslandController() { close(); }

AgentIslandDisplayState AgentIslandController::apply(AgentIslandDisplayState&& state, const AgentIslandCarrierFrame& frame,
                                                     const ScreenReading& screens) {
  if (closed_) return std::move(state);
  lastCarrierFrame_ = frame;
  const auto index = screenForFrame(screens.configuration, frame);
  const platform::Screen* screen = index ? &screens.configuration.screens[*index] : nullptr;
  const auto metrics = index ? provider::metrics(screens, *index) : AgentIslandScreenMetrics::fallback();
  const auto carrier = carrierFrameInScreenSpace(frame, screen);
  lastScreenFrame_ = carrier;
  lastScreenTop_ = screen ? std::optional(screen->frame.maxY()) : std::nullopt;
  const bool notchLayout = hardwareNotchLayoutApplies(metrics, carrier, screen);

  const AgentIslandLayout layout = AgentIslandLayout::compute({state, frame.width, model_.locallyHovered.get(),
                                                               metrics.topBarHeight, metrics, notchLayout,
                                                               frame.contentWidth});
  // The panel is at least tall enough for the content and its inset below the menu bar.
  platform::Rect target = carrier;
  target.height = std::max(frame.height, std::ceil(layout.height + layout.carrierInset));
  if (screen) target.y = screen->frame.maxY() - (frame.y - frame.displayBounds.y) - target.height;

  const bool wasExpanded = isExpanded(model_.state.get());
  const platform::Rect panelFrame = panel_ ? panel_->window().frame() : lastCocoaFrame_.value_or(target);
  if (options_.debugLoggingEnabled) emitApplyDebug(model_.state.get(), state, target, panelFrame, frame, layout.width);

  // Nothing moves under a pending press; the latest update lands when it is released.
  if (pendingPress_) {
    auto earlier = std::exchange(deferredUpdate_, DeferredUpdate{std::move(state), frame, screens});
    cancelPendingCarrierFrame();
    return earlier ? std::move(earlier->state) : AgentIslandDisplayState{};
  }

  lastLayout_ = layout;
  if (layout.width > 0 && !layout.expanded) lastCompactIslandWidth_ = layout.width;

  const FrameTimingPlan plan = planFrameTiming(
      {target, panelFrame, lastCocoaFrame_, state.visible, wasExpanded, isExpanded(state)});
  if (isExpanded(state)) cancelPendingCarrierFrame();
  if (plan.setBeforeUpdate) setPanelFrame(target);

  const bool visible = state.visible;
  AgentIslandDisplayState replaced = updateModel(std::move(state), frame, metrics, notchLayout);

  if (plan.shrinkLater) {
    // An identical update while the shrink waits lets the running delay continue.
    if (!(pendingCarrierFrame_ == target && pendingCarrierFrameTimer_)) {
      scheduleCarrierFrame(target, platform::seconds(kAgentIslandCarrierShrinkDelay));
    }
  } else if (!plan.setBeforeUpdate && lastCocoaFrame_ != target && pendingCarrierFrame_ != target) {
    cancelPendingCarrierFrame();
    setPanelFrame(target);
  }

  if (panel_) {
    if (visible) {
      panel_->window().orderFront();
    } else {
      panel_->window().orderOut();
    }
  }
  return replaced;
}

AgentIslandDisplayState AgentIslandController::updateModel(AgentIslandDisplayState&& state,
                                                           const AgentIslandCarrierFrame& frame,
                                                           const AgentIslandScreenMetrics& metrics,
                                                           bool hardwareNotchLayout) {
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
    return model_.state.exchange(std::move(state));
  };
  if (panel_) return panel_->host().withAnimation(islandAnimation(kAgentIslandOpenAnimation), change);
  return change();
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
    if (auto due = std::exchange(pendingCarrierFrame_, std::nullopt)) setPanelFrame(*due);
  });
}

void AgentIslandController::close() {
  if (closed_) return;
  closed_ = true;
  cancelPendingCarrierFrame();
  localClickMonitor_.reset();
  localMouseUpMonitor_.reset();
  pendingPress_.reset();
  deferredUpdate_.reset();
  model_.mascotAnimationsActive.set(false);
  if (panel_) panel_->window().orderOut();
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
