#include "apps/desktop/native/agent-island/mascots/mascot_clock.h"

#include <string>

#include "platform/clock.h"
#include "platform/runloop.h"

namespace notchbar {
namespace {

// 1 January 2001 UTC in seconds since 1 January 1970.
constexpr double kReferenceDateUnixSeconds = 978307200;
constexpr double kSettleSeconds = 0.05;

const ui::StateKey<bool> kAlive{"alive"};
const ui::StateKey<double> kTimelineStart{"timelineStart"};

}  // namespace

double mascotReferenceSeconds() {
  return platform::toSeconds(platform::wallNow().time_since_epoch()) - kReferenceDateUnixSeconds;
}

MascotClock::MascotClock(ui::Component& component, AgentIslandMascotAnimationState state)
    : animationsActive_(component.environment().get(kAgentIslandMascotAnimationsActive)),
      epoch_(component.environment().get(kAgentIslandMascotAnimationEpoch)),
      alive_(component.state(kAlive, false)),
      timelineStart_(component.state(kTimelineStart, mascotReferenceSeconds())) {
  // The state outlives nothing it should not: once the view is gone, setting it asks no host.
  auto settleLater = [alive = alive_] {
    platform::mainQueue().asyncAfter(platform::seconds(kSettleSeconds), [alive] { alive.set(true); });
  };
  auto restart = [alive = alive_, start = timelineStart_, settleLater] {
    alive.set(false);
    start.set(mascotReferenceSeconds());
    settleLater();
  };
  // A view that appears has just started its scene (its state is new), so appearing builds
  // nothing again before the settle.
  component.onAppear(settleLater);
  component.onChange<AgentIslandMascotAnimationState>("state", state, [restart](const auto&, const auto&) { restart(); });
  component.onChange<std::int64_t>("epoch", epoch_, [restart](const auto&, const auto&) { restart(); });
}

ui::View MascotClock::timeline(double periodSeconds, std::function<ui::View(double t)> content) const {
  if (!animationsActive_) return content(0);
  return ui::timeline(platform::seconds(periodSeconds),
                      [start = *timelineStart_, content = std::move(content)](platform::WallTime) {
                        return content(mascotReferenceSeconds() - start);
                      })
      .id("epoch " + std::to_string(epoch_));
}

}  // namespace notchbar
