#include "apps/desktop/native/statusdock/panel/tube_driver.h"

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "platform/runloop.h"

namespace statusdock::panel {
namespace {

// The opening's pouring, settling and tail after the stagger.
constexpr double kOpeningLength = 0.5 + 0.1 + 4.6;
// A nudge runs its full 2.2 s course before it is cleared.
constexpr double kNudgeLength = 2.2 + 0.05;
constexpr double kNudgeRestartGap = 0.35;
constexpr double kEaseTail = 0.1;

}  // namespace

TubeDriver::TubeDriver(Dice dice, Changed changed) : dice_(dice), changed_(std::move(changed)) {
  motion_.slosh = SloshProfile::random(dice_);
}

void TubeDriver::notify(const ui::Transaction& transaction) const {
  if (changed_) changed_(transaction);
}

void TubeDriver::replay() {
  if (inputs_.reduceMotion) {
    motion_.shown = true;
    motion_.openedAt.reset();
    motion_.rippleFrom = motion_.rippleGoal = 0;
    notify();
    return;
  }
  const double delay = 0.06 * inputs_.index;
  const Date start = platform::wallNow();
  motion_.shown = false;
  motion_.openedAt = start;
  motion_.slosh = SloshProfile::random(dice_);
  motion_.rippleFrom = motion_.rippleGoal = 0;
  notify(ui::Transaction{std::nullopt, true});

  std::weak_ptr<TubeDriver> weak = weak_from_this();
  platform::mainQueue().async([weak, delay] {
    auto self = weak.lock();
    if (!self) return;
    self->motion_.shown = true;
    self->notify(ui::Transaction{Motion::liquid.delay(delay), false});
  });
  platform::mainQueue().asyncAfter(platform::seconds(delay + kOpeningLength), [weak, start] {
    auto self = weak.lock();
    if (!self || self->motion_.openedAt != start) return;
    self->motion_.openedAt.reset();
    self->notify();
    self->updateRipple();
  });
}

void TubeDriver::updateRipple() {
  if (motion_.openedAt) return;
  const double goal = inputs_.active && !inputs_.reduceMotion ? TubeMotion::kActiveRipple : 0.0;
  if (goal == motion_.rippleGoal) return;
  const Date now = platform::wallNow();
  motion_.rippleFrom = motion_.rippleLevel(now);
  motion_.rippleGoal = goal;
  motion_.rippleChangedAt = now;
  motion_.rippleEasing = true;
  notify();
  const double dur = TubeMotion::rippleDuration(motion_.rippleFrom, goal);
  std::weak_ptr<TubeDriver> weak = weak_from_this();
  platform::mainQueue().asyncAfter(platform::seconds(dur + kEaseTail), [weak, now] {
    auto self = weak.lock();
    if (!self || self->motion_.rippleChangedAt != now) return;
    self->motion_.rippleEasing = false;
    self->notify();
  });
}

void TubeDriver::nudge() {
  if (inputs_.reduceMotion || !inputs_.hasFill) return;
  const Date now = platform::wallNow();
  if (motion_.nudgedAt && platform::toSeconds(now - *motion_.nudgedAt) < kNudgeRestartGap) return;
  motion_.nudgeDirection = dice_.sign();
  motion_.nudgedAt = now;
  notify();
  std::weak_ptr<TubeDriver> weak = weak_from_this();
  platform::mainQueue().asyncAfter(platform::seconds(kNudgeLength), [weak, now] {
    auto self = weak.lock();
    if (!self || self->motion_.nudgedAt != now) return;
    self->motion_.nudgedAt.reset();
    self->notify();
  });
}

}  // namespace statusdock::panel
