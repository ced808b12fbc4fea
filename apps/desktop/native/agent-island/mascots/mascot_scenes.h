#pragma once
// What the vector and sprite mascots share of their scenes: the alert and completion cycles,
// the exclamation mark, the completion badge and the sleeping "z" letters.

#include <algorithm>
#include <array>

#include "apps/desktop/native/agent-island/mascots/mascot_square.h"
#include "ui/canvas.h"
#include "ui/color.h"
#include "ui/view.h"

namespace notchbar {

// A 3.5 s cycle of hops under an exclamation mark.
struct MascotAlertCycle {
  double phase = 0;  // 0 to 1
  double jump = 0;   // vertical offset in units; negative is up
  bool shaking = false;
  bool eyesWide = false;
  bool operator==(const MascotAlertCycle&) const = default;
};
MascotAlertCycle mascotAlertCycle(double t);

// A 2.05 s cycle: three growing hops, the figure shrinking away, then the check-mark badge.
struct MascotCompletionCycle {
  double phase = 0;
  double hop = 0;    // hop progress h, 0 to 1; the figure is drawn only below 1
  double badge = 0;  // badge progress g, 0 to 1; the badge is drawn above 0
  double hopOffset = 0;
  double fade = 1;
  double shrink = 1;
  bool operator==(const MascotCompletionCycle&) const = default;
};
MascotCompletionCycle mascotCompletionCycle(double t);

// `pct` is the alert phase, `jump` its offset; draws nothing while the mark is faded out.
void drawMascotBang(const ui::CanvasContext& context, const MascotSquare& square, double pct, double jump,
                    ui::Color color);
// `pct` is the badge progress.
void drawMascotCompletionBadge(const ui::CanvasContext& context, const MascotSquare& square, double pct,
                               ui::Color discColor);

// How far past its square, in points, a mascot of side `size` may draw: the hops lift the figure
// above it, a sprite's tilt turns its picture's corners out, and the letters rise above it in a
// font never smaller than 6 points.
inline double mascotReach(double size) { return 0.5 * size + 6; }
// The same for the dozing figure, which breathes within its square, and for the letters, which
// rise above it by up to 0.03 of the size and half their height, in a font of 0.28 of the size
// and never smaller than 6 points; a point more for antialiasing.
inline double dozingReach(double size) { return size / 16 + 1; }
inline double floatingZReach(double size) { return 0.03 * size + 0.6 * std::max(6.0, 0.28 * size) + 1; }

// The numbers that set the two mascots' letters apart.
struct FloatingZNumbers {
  double cycle;        // seconds of one breath
  double baseOpacity;  // of the first letter; each later one 0.1 less
  double xBase;        // offsets as fractions of the view's size
  double xStep;
  double yBase;
};
inline constexpr FloatingZNumbers kWimblyFloatingZs{4.8, 0.7, 0.08, 0.06, 0.15};
inline constexpr FloatingZNumbers kSpriteFloatingZs{4.9, 0.74, 0.1, 0.05, 0.16};

struct FloatingZ {
  bool visible = false;
  double progress = 0;
  double opacity = 0;
  double fontSize = 0;
  double x = 0;  // offset from the view's centre, in points
  double y = 0;
  bool operator==(const FloatingZ&) const = default;
};
FloatingZ floatingZ(const FloatingZNumbers& numbers, double t, int index, double size);
// The three letters at time t, for a view of side `size`.
using FloatingZFrame = std::array<FloatingZ, 3>;
FloatingZFrame floatingZFrame(const FloatingZNumbers& numbers, double t, double size);
// Each letter drawn about the canvas's centre, moved by its offset.
void drawFloatingZs(ui::CanvasContext& context, const FloatingZFrame& letters);

}  // namespace notchbar
