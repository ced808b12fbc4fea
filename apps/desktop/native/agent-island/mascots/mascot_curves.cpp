#include "apps/desktop/native/agent-island/mascots/mascot_curves.h"

namespace notchbar {

double agentIslandMascotLerp(std::span<const MascotCurvePoint> points, double x) {
  if (points.empty()) return 0;
  if (x <= points.front().x) return points.front().y;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto& a = points[i - 1];
    const auto& b = points[i];
    if (x <= b.x) return b.x - a.x > 0 ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
  }
  return points.back().y;
}

}  // namespace notchbar
