#include "apps/desktop/native/agent-island/runtime/island_controller.h"

#include <cmath>

#include "apps/desktop/native/agent-island/runtime/constants.h"

namespace notchbar {

namespace provider = AgentIslandScreenMetricsProvider;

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

void AgentIslandController::apply(const AgentIslandDisplayState& state, const AgentIslandCarrierFrame& frame,
                                  const ScreenReading& screens) {
  if (closed_) return;
  lastCarrierFrame_ = frame;
  const auto index = screenForFrame(screens.configuration, frame);
  const platform::Screen* screen = index ? &screens.configuration.screens[*index] : nullptr;
  const auto metrics = index ? provider::metrics(screens, *index) : AgentIslandScreenMetrics::fallback();
  const auto carrier = carrierFrameInScreenSpace(frame, screen);
  lastScreenFrame_ = carrier;

  // Geometry first and the state last, so observers see the new state with its geometry.
  const bool wasAnimating = model_.mascotAnimationsActive.get();
  model_.carrierWidth.set(frame.width);
  model_.preferredContentWidth.set(frame.contentWidth);
  model_.notchBaselineHeight.set(metrics.topBarHeight);
  model_.screenMetrics.set(metrics);
  model_.hardwareNotchLayoutEnabled.set(hardwareNotchLayoutApplies(metrics, carrier, screen));
  model_.mascotAnimationsActive.set(state.visible);
  if (state.visible && !wasAnimating) model_.mascotAnimationEpoch.set(model_.mascotAnimationEpoch.get() + 1);
  model_.state.set(state);
}

void AgentIslandController::close() {
  if (closed_) return;
  closed_ = true;
  model_.mascotAnimationsActive.set(false);
}

}  // namespace notchbar
