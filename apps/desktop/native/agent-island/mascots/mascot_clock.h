#pragma once
// The clock every mascot view runs its scenes on. Inside a mascot component's body it reads
// the two animation values of the environment, keeps when the scene started (`timelineStart`)
// and whether the view has settled since (`alive`), and starts the scene over when the view
// appears, when its state changes and when the animation epoch moves.

#include <cstdint>
#include <functional>
#include <optional>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "platform/clock.h"
#include "ui/animation.h"
#include "ui/component.h"
#include "ui/view.h"

namespace notchbar {

// Seconds since 1 January 2001 UTC on the platform clock: the origin scene times are taken from.
double mascotReferenceSeconds();

class MascotClock {
 public:
  MascotClock(ui::Component& component, AgentIslandMascotAnimationState state);

  bool animationsActive() const { return animationsActive_; }
  // False for a twentieth of a second after every restart; the alert glow starts on its flip.
  bool alive() const { return alive_; }

  // While animations run: content built every `periodSeconds` for the seconds since the last
  // restart, each restart replacing it with a fresh schedule. Otherwise the still frame, built
  // for 0, and nothing scheduled. A scene's layers differ in their periods.
  ui::View timeline(double periodSeconds, std::function<ui::View(double t)> content) const;

  // How the alert glow follows its flag (`alive` while animations run): it pulses up from
  // nothing when it comes on; a restart puts it out at once, so that every restart pulses from
  // nothing again; with animations switched off it fades out.
  std::optional<ui::Animation> glowAnimation(bool on) const;

 private:
  void restartTimeline(ui::Component& component, platform::WallTime now);

  bool animationsActive_;
  std::int64_t epoch_;
  AgentIslandMascotAnimationState state_;
  bool alive_ = false;
  platform::WallTime timelineStart_{};
};

}  // namespace notchbar
