#pragma once
// The timed steps of one level tube: the opening wave that each appearance and each new fill
// token replays, the ripple that follows the source's active flag, and the nudge of a hover.
// Each delayed step runs on the main queue and keeps the date it was started with; a newer
// opening, ease or nudge makes it do nothing.

#include <functional>
#include <memory>

#include "apps/desktop/native/statusdock/panel/dice.h"
#include "apps/desktop/native/statusdock/panel/tube_motion.h"
#include "ui/animation.h"

namespace statusdock::panel {

class TubeDriver : public std::enable_shared_from_this<TubeDriver> {
 public:
  // What the tube's view is now, read by every step when it runs.
  struct Inputs {
    int index = 0;
    bool hasFill = false;
    bool active = false;
    bool reduceMotion = false;
  };
  // Told after each change of the motion, with the transaction to show it with.
  using Changed = std::function<void(const ui::Transaction&)>;

  TubeDriver(Dice dice, Changed changed);

  const TubeMotion& motion() const { return motion_; }
  void setInputs(const Inputs& inputs) { inputs_ = inputs; }

  // The opening wave: the liquid collapses at once, pours back in on the next turn (staggered
  // by 0.06 s per index) and the wave ends 5.2 s after that stagger.
  void replay();
  // Eases the ripple toward 1.5 while active (0 otherwise); waits for an opening to end.
  void updateRipple();
  // Rocks the surface in a random direction; not again within 0.35 s.
  void nudge();

 private:
  void notify(const ui::Transaction& transaction = {}) const;

  Dice dice_;
  Changed changed_;
  Inputs inputs_;
  TubeMotion motion_;
};

}  // namespace statusdock::panel
