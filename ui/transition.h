#pragma once
// How a view comes and goes when it is inserted or removed inside an animated change: the state
// it is drawn in before it arrives (insertion) and after it leaves (removal). A removed view
// stays drawn, taking no pointer events, until its removal has played.

#include "ui/geometry.h"

namespace ui {

enum class Edge { top, leading, bottom, trailing };

// What a transition changes in how a view is drawn; its layout stays.
struct TransitionState {
  double opacity = 1;
  double scale = 1;
  // Moved by this many of its own widths and heights, and by this many points.
  double widths = 0;
  double heights = 0;
  double dx = 0;
  double dy = 0;
  friend bool operator==(const TransitionState&, const TransitionState&) = default;
};

class Transition {
 public:
  static Transition identity() { return {}; }
  static Transition opacity() { return symmetric({.opacity = 0}); }
  static Transition scale(double from = 0, UnitPoint anchor = UnitPoint::center()) {
    Transition t = symmetric({.scale = from});
    t.anchor_ = anchor;
    return t;
  }
  static Transition move(Edge edge);
  static Transition offset(double x, double y) { return symmetric({.dx = x, .dy = y}); }
  // Both at once.
  Transition combined(const Transition& other) const;

  const TransitionState& insertion() const { return insertion_; }
  const TransitionState& removal() const { return removal_; }
  UnitPoint anchor() const { return anchor_; }
  friend bool operator==(const Transition&, const Transition&) = default;

 private:
  static Transition symmetric(TransitionState s) {
    Transition t;
    t.insertion_ = s;
    t.removal_ = s;
    return t;
  }
  TransitionState insertion_{};
  TransitionState removal_{};
  UnitPoint anchor_ = UnitPoint::center();
};

}  // namespace ui
