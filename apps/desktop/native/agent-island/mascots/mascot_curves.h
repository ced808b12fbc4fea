#pragma once
// The piecewise-linear curves every mascot scene reads its motion from.

#include <array>
#include <span>

namespace notchbar {

struct MascotCurvePoint {
  double x;
  double y;
};

// Points sorted by x. Clamps outside the first and last points; where two points share an x,
// that x reads the first of them and values just above continue from the second. No points: 0.
double agentIslandMascotLerp(std::span<const MascotCurvePoint> points, double x);

namespace mascot_curves {

// x: seconds into the vector mascot's 4.8 s breath.
inline constexpr std::array<MascotCurvePoint, 5> sleepEyeOpenness{
    {{0, 1.1}, {0.97, 1.1}, {1.15, 0}, {4.52, 0}, {4.8, 1.1}}};
// x: seconds into a sprite mascot's 4.9 s breath.
inline constexpr std::array<MascotCurvePoint, 5> spriteSleepEyeOpenness{
    {{0, 1.08}, {0.97, 1.08}, {1.15, 0}, {4.62, 0}, {4.9, 1.08}}};
// x: phase of the alert cycle; negative offsets lift the figure.
inline constexpr std::array<MascotCurvePoint, 18> alertJump{{{0, 0},
                                                             {0.03, 0},
                                                             {0.1, -0.4},
                                                             {0.15, 0.55},
                                                             {0.175, -3.7},
                                                             {0.2, -3.7},
                                                             {0.25, 0.55},
                                                             {0.275, -3.0},
                                                             {0.3, -3.0},
                                                             {0.35, 0.45},
                                                             {0.375, -1.9},
                                                             {0.4, -1.9},
                                                             {0.45, 0.36},
                                                             {0.475, -1.1},
                                                             {0.5, -1.1},
                                                             {0.55, 0.18},
                                                             {0.62, 0},
                                                             {1, 0}}};
inline constexpr std::array<MascotCurvePoint, 6> bangOpacity{{{0, 0}, {0.03, 1}, {0.1, 1}, {0.55, 1}, {0.62, 0}, {1, 0}}};
inline constexpr std::array<MascotCurvePoint, 6> bangScale{
    {{0, 0.3}, {0.03, 1.3}, {0.1, 1.0}, {0.55, 1.0}, {0.62, 0.6}, {1, 0.6}}};
// x: hop progress of the completion cycle.
inline constexpr std::array<MascotCurvePoint, 3> completionFade{{{0, 1}, {0.78, 1}, {1, 0}}};
inline constexpr std::array<MascotCurvePoint, 3> completionShrink{{{0, 1}, {0.78, 1}, {1, 0.18}}};
// x: badge progress.
inline constexpr std::array<MascotCurvePoint, 6> badgeScale{
    {{0, 0.15}, {0.1, 1.2}, {0.2, 0.94}, {0.32, 1.0}, {0.92, 1.0}, {1, 0.9}}};

}  // namespace mascot_curves
}  // namespace notchbar
