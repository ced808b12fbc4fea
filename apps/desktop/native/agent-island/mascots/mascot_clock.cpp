#include "apps/desktop/native/agent-island/mascots/mascot_clock.h"

#include <string>

#include "platform/clock.h"
#include "platform/runloop.h"

namespace notchbar {
namespace {

// 1 January 2001 UTC in seconds since 1 January 1970.
constexpr double kReferenceDateUnixSeconds = 978307200;
constexpr double kSettleSeconds = 0.05;
constexpr double kGlowHalfPeriodSeconds = 0.48;

// What the clock was last started for.
struct ClockInputs {
  AgentIslandMascotAnimationState state;
  std::int64_t epoch;
  bool operator==(const ClockInputs&) const = default;
};

const ui::StateKey<bool> kAlive{"alive"};
// Kept as the platform's time rather than as seconds since 2001: a double of that size rounds to
// a tenth of a microsecond, enough to move an edge pixel between two restarts.
const ui::StateKey<platform::WallTime> kTimelineStart{"timelineStart"};
const ui::StateKey<std::optional<ClockInputs>> kStartedFor{"startedFor"};

std::string clockKey(AgentIslandMascotAnimationState state, std::int64_t epoch) {
  return "epoch " + std::to_string(epoch) + " state " + std::to_string(static_cast<int>(state));
}

}  // namespace

double mascotReferenceSeconds() {
  return platform::toSeconds(platform::wallNow().time_since_epoch()) - kReferenceDateUnixSeconds;
}

MascotClock::MascotClock(ui::Component& component, AgentIslandMascotAnimationState state)
    : animationsActive_(mascotsAnimate(component.environment())),
      reduceMotion_(component.environment().reduceMotion),
      epoch_(component.environment().get(kAgentIslandMascotAnimationEpoch)),
      state_(state) {
  // A view that appears has just started its scene, so its first inputs are where it started:
  // appearing builds nothing again before the settle.
  const auto startedFor = component.state(kStartedFor, std::optional<ClockInputs>(ClockInputs{state, epoch_}));
  if (*startedFor == ClockInputs{state, epoch_}) {
    alive_ = *component.state(kAlive, false);
    timelineStart_ = *component.state(kTimelineStart, platform::wallNow());
    // Asked again with the same key, the restart is kept and not run again.
    restartTimeline(component, timelineStart_);
    return;
  }
  // With a new state or epoch the scene starts over with this very
  // build, so no frame of the old scene time is drawn after the change, and every restart puts
  // the same frames at the same times after it.
  timelineStart_ = platform::wallNow();
  alive_ = false;
  restartTimeline(component, timelineStart_);
}

// A task keyed by the state and epoch: it runs once, after the build that shows the view first
// or with a new key, and every build asks for it. The settling it schedules is dropped when
// another restart comes first or the view goes.
void MascotClock::restartTimeline(ui::Component& component, platform::WallTime now) {
  component.task(clockKey(state_, epoch_), [alive = component.state(kAlive, false),
                                            start = component.state(kTimelineStart, now),
                                            startedFor = component.state(kStartedFor, std::nullopt),
                                            inputs = ClockInputs{state_, epoch_}, now](ui::TaskToken token) {
    // Setting a state rebuilds, so only what this build did not already show is set.
    if (*alive) alive.set(false);
    if (*start != now) start.set(now);
    if (*startedFor != inputs) startedFor.set(inputs);
    platform::mainQueue().asyncAfter(platform::seconds(kSettleSeconds), [alive, token] {
      if (!token.cancelled()) alive.set(true);
    });
  });
}

ui::CanvasClock MascotClock::schedule(double periodSeconds) const {
  // The restart is kept as calendar time; its steps are counted on the clock that never jumps.
  return {.start = platform::monotonicNow() - (platform::wallNow() - timelineStart_),
          .period = platform::seconds(periodSeconds)};
}

std::string MascotClock::scheduleKey(double periodSeconds) const {
  return clockKey(state_, epoch_) + " every " + std::to_string(periodSeconds);
}

std::optional<ui::Animation> MascotClock::glowAnimation(bool on) const {
  if (reduceMotion_) return std::nullopt;
  if (!animationsActive_) return ui::Animation::easeInOut();
  if (!on) return std::nullopt;
  return ui::Animation::easeInOut(kGlowHalfPeriodSeconds).repeatForever(true);
}

}  // namespace notchbar
