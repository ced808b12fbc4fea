#pragma once
// The clock every mascot view runs its scenes on. Inside a mascot component's body it reads
// the two animation values of the environment and the person's Reduce Motion setting, keeps
// when the scene started (`timelineStart`) and whether the view has settled since (`alive`),
// and starts the scene over when the view appears, when its state changes and when the
// animation epoch moves. Under Reduce Motion it stands paused, as with animations off.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "platform/clock.h"
#include "ui/animation.h"
#include "ui/canvas.h"
#include "ui/component.h"
#include "ui/view.h"

namespace notchbar {

// Seconds since 1 January 2001 UTC on the platform clock: the origin scene times are taken from.
double mascotReferenceSeconds();

class MascotClock {
 public:
  MascotClock(ui::Component& component, AgentIslandMascotAnimationState state);

  // The host lets the mascots animate and the person has not asked for less motion.
  bool animationsActive() const { return animationsActive_; }
  // False for a twentieth of a second after every restart; the alert glow starts on its flip.
  bool alive() const { return alive_; }

  // While animations run: a canvas drawn from the clock, every `periodSeconds` the frame of the
  // seconds since the last restart (worked out by `frameAt`, drawn by `draw`), each restart
  // replacing it with a fresh schedule; nothing is built for a step, and a step drawn alike is
  // not drawn. Otherwise the still frame of 0, and nothing scheduled. A scene's layers differ
  // in their periods. `reach` is how far, in points, the drawing may go past the canvas.
  template <class Frame>
  ui::View canvas(double periodSeconds, double reach, std::function<Frame(double t)> frameAt,
                  std::function<void(ui::CanvasContext&, const Frame&)> draw) const {
    if (!animationsActive_) {
      return ui::canvas([frame = frameAt(0), draw = std::move(draw)](ui::CanvasContext& c) { draw(c, frame); });
    }
    return ui::canvas<Frame>(
               schedule(periodSeconds),
               [frameAt = std::move(frameAt)](platform::Duration elapsed) { return frameAt(platform::toSeconds(elapsed)); },
               std::move(draw), reach)
        .id(scheduleKey(periodSeconds));
  }

  // How the alert glow follows its flag (`alive` while animations run): it pulses up from
  // nothing when it comes on; a restart puts it out at once, so that every restart pulses from
  // nothing again; with animations switched off it fades out, and under Reduce Motion it goes
  // out at once.
  std::optional<ui::Animation> glowAnimation(bool on) const;

 private:
  void restartTimeline(ui::Component& component, platform::WallTime now);
  // Steps of `periodSeconds` from the last restart, on the platform's monotonic clock.
  ui::CanvasClock schedule(double periodSeconds) const;
  std::string scheduleKey(double periodSeconds) const;

  bool animationsActive_;
  bool reduceMotion_;
  std::int64_t epoch_;
  AgentIslandMascotAnimationState state_;
  bool alive_ = false;
  platform::WallTime timelineStart_{};
};

}  // namespace notchbar
