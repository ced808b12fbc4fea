#include "ui/transition.h"

namespace ui {
namespace {

TransitionState both(const TransitionState& a, const TransitionState& b) {
  return {a.opacity * b.opacity, a.scale * b.scale, a.widths + b.widths, a.heights + b.heights, a.dx + b.dx,
          a.dy + b.dy};
}

}  // namespace

Transition Transition::move(Edge edge) {
  switch (edge) {
    case Edge::top: return symmetric({.heights = -1});
    case Edge::bottom: return symmetric({.heights = 1});
    case Edge::leading: return symmetric({.widths = -1});
    case Edge::trailing: return symmetric({.widths = 1});
  }
  return {};
}

Transition Transition::combined(const Transition& other) const {
  Transition t;
  t.insertion_ = both(insertion_, other.insertion_);
  t.removal_ = both(removal_, other.removal_);
  t.anchor_ = anchor_ == UnitPoint::center() ? other.anchor_ : anchor_;
  return t;
}

}  // namespace ui
