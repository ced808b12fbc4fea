#pragma once
// The clock every mascot view runs its scenes on. Inside a mascot component's body it reads
// the two animation values of the environment, keeps when the scene started (`timelineStart`)
// and whether the view has settled since (`alive`), and starts the scene over when the view
// appears, when its state changes and when the animation epoch moves.

#include <cstdint>
#include <functional>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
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
  bool alive() const { return *alive_; }

  // While animations run: content built every `periodSeconds` for the seconds since the last
  // restart, a new epoch replacing it with a fresh one. Otherwise the still frame, built for 0,
  // and nothing scheduled.
  ui::View timeline(double periodSeconds, std::function<ui::View(double t)> content) const;

 private:
  bool animationsActive_;
  std::int64_t epoch_;
  ui::State<bool> alive_;
  ui::State<double> timelineStart_;
};

}  // namespace notchbar
