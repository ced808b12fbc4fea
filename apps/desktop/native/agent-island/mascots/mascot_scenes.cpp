#include "apps/desktop/native/agent-island/mascots/mascot_scenes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_curves.h"
#include "ui/path.h"
#include "ui/text_view.h"

namespace notchbar {

using std::numbers::pi;

MascotAlertCycle mascotAlertCycle(double t) {
  const double p = std::fmod(t, 3.5) / 3.5;
  return {.phase = p,
          .jump = agentIslandMascotLerp(mascot_curves::alertJump, p),
          .shaking = p > 0.08 && p < 0.62,
          .eyesWide = p > 0.03 && p < 0.16};
}

MascotCompletionCycle mascotCompletionCycle(double t) {
  const double p = std::fmod(t, 2.05) / 2.05;
  const double h = std::min(p / 0.58, 1.0);
  const double g = std::clamp((p - 0.54) / 0.46, 0.0, 1.0);
  const double threeHops = 3 * h;
  const double f = threeHops - std::floor(threeHops);
  return {.phase = p,
          .hop = h,
          .badge = g,
          .hopOffset = -(2.05 + 0.55 * h) * std::sin(pi * f),
          .fade = agentIslandMascotLerp(mascot_curves::completionFade, h),
          .shrink = agentIslandMascotLerp(mascot_curves::completionShrink, h)};
}

void drawMascotBang(const ui::CanvasContext& context, const MascotSquare& square, double pct, double jump,
                    ui::Color color) {
  const double o = agentIslandMascotLerp(mascot_curves::bangOpacity, pct);
  if (o <= 0.01) return;
  const double s = agentIslandMascotLerp(mascot_curves::bangScale, pct);
  const double top = 1 + 0.15 * jump;
  const double radius = 0.45 * 1.65 * s * square.u;
  ui::Path bar;
  bar.addRoundedRect(square.rect(13, top, 1.65 * s, 3.5 * s), radius, true);
  ui::Path dot;
  dot.addRoundedRect(square.rect(13, top + 4.05 * s, 1.65 * s, 1.45 * s), radius, true);
  ui::CanvasContext c = context;
  c.fill(bar, color.opacity(o));
  c.fill(dot, color.opacity(o));
}

void drawMascotCompletionBadge(const ui::CanvasContext& context, const MascotSquare& square, double pct,
                               ui::Color discColor) {
  const double a = pct < 0.92 ? 1 : std::max(0.0, (1 - pct) / 0.08);
  const double s = agentIslandMascotLerp(mascot_curves::badgeScale, pct);
  ui::CanvasContext c = context;
  ui::Path disc;
  disc.addEllipse(square.around(8, 8.05, 5.95 * s, 5.95 * s));
  c.fill(disc, discColor.opacity(a));
  ui::Path highlight;
  highlight.addEllipse(square.around(8 - 1.55 * s, 8.05 - 1.85 * s, 1.08 * s, 0.55 * s));
  c.fill(highlight, ui::Color::whiteColor().opacity(0.25 * a));
  ui::Path check;
  check.moveTo(square.at(8 - 2.38 * s, 8.05 + 0.18 * s));
  check.lineTo(square.at(8 - 0.62 * s, 8.05 + 1.86 * s));
  check.lineTo(square.at(8 + 2.92 * s, 8.05 - 2.1 * s));
  ui::StrokeStyle style;
  style.lineWidth = 1.1 * s * square.u;
  style.cap = ui::LineCap::round;
  style.join = ui::LineJoin::round;
  style.miterLimit = 10;
  c.stroke(check, ui::Color::whiteColor().opacity(a), style);
}

FloatingZ floatingZ(const FloatingZNumbers& numbers, double t, int index, double size) {
  const double i = index;
  const double a = std::fmod(t, numbers.cycle) - 1.15;
  const double delay = 0.9 * i;
  const double period = 2.8 + 0.3 * i;
  const double base = numbers.baseOpacity - 0.1 * i;
  FloatingZ z;
  if (a - delay >= 0) {
    z.visible = true;
    z.progress = std::max(0.0, std::fmod(a - delay, period) / period);
    z.opacity = z.progress >= 0.8 ? base * (1 - z.progress) * 3.5 : base;
  }
  const double p = z.progress;
  z.fontSize = std::max(6.0, (0.18 + 0.1 * p) * size);
  z.x = size * (numbers.xBase + numbers.xStep * i + 0.03 * std::sin(2 * pi * p));
  z.y = -size * (numbers.yBase + 0.38 * p);
  return z;
}

FloatingZFrame floatingZFrame(const FloatingZNumbers& numbers, double t, double size) {
  return {floatingZ(numbers, t, 0, size), floatingZ(numbers, t, 1, size), floatingZ(numbers, t, 2, size)};
}

void drawFloatingZs(ui::CanvasContext& context, const FloatingZFrame& letters) {
  const ui::Size size = context.size();
  for (const FloatingZ& z : letters) {
    if (z.opacity <= 0) continue;  // an invisible letter leaves no pixel
    context.drawText("z", ui::Font::system(z.fontSize, ui::FontWeight::black, ui::FontDesign::monospaced),
                     ui::Color::whiteColor().opacity(z.opacity), {size.width / 2 + z.x, size.height / 2 + z.y});
  }
}

}  // namespace notchbar
