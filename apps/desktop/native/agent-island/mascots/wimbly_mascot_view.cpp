#include "apps/desktop/native/agent-island/mascots/wimbly_mascot_view.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/native/agent-island/mascots/mascot_clock.h"
#include "ui/component.h"
#include "ui/shape_view.h"

namespace notchbar {
namespace {

constexpr ui::Color shellC = ui::Color::rgb(0.91, 0.93, 0.96);
constexpr ui::Color faceC = ui::Color::rgb(0.29, 0.29, 0.34);
constexpr ui::Color footC = ui::Color::rgb(0.95, 0.85, 0.45);
constexpr ui::Color eyeC = ui::Color::rgb(0.96, 0.97, 1.0);
constexpr ui::Color alertC = ui::Color::rgb(0.0, 0.85, 0.77);
constexpr ui::Color approvalGlowC = ui::Color::rgb(1.0, 0.72, 0.2);
constexpr ui::Color eyeGlowC = ui::Color::rgb(0.52, 0.61, 1.0, 0.26);

void fillEllipse(ui::CanvasContext& c, const MascotSquare& sq, double cx, double cy, double rx, double ry,
                 ui::Color color) {
  ui::Path path;
  path.addEllipse(sq.around(cx, cy, rx, ry));
  c.fill(path, color);
}

void fillCapsule(ui::CanvasContext& c, const ui::Rect& rect, double radius, ui::Color color) {
  ui::Path path;
  path.addRoundedRect(rect, radius, true);
  c.fill(path, color);
}

// Each frame's numbers are worked out from t before it is drawn; the drawing reads only them.
void drawSleep(ui::CanvasContext& c, const WimblyPose& pose) {
  drawWimblyFigure(c, MascotSquare::in(c.size()), pose, WimblyEyeStyle::sleepy);
}

void drawWork(ui::CanvasContext& c, const WimblyPose& pose) {
  drawWimblyFigure(c, MascotSquare::in(c.size()), pose, WimblyEyeStyle::glowing);
}

void drawAlert(ui::CanvasContext& c, const WimblyAlertFrame& frame) {
  const MascotSquare sq = MascotSquare::in(c.size());
  ui::CanvasContext shaken = c;
  shaken.translateBy(frame.shake * sq.u, 0);
  drawWimblyFigure(shaken, sq, frame.pose, WimblyEyeStyle::glowing);
  drawMascotBang(c, sq, frame.cycle.phase, frame.cycle.jump, alertC);
}

void drawCompletion(ui::CanvasContext& c, const WimblyCompletionFrame& frame) {
  const MascotSquare sq = MascotSquare::in(c.size());
  if (frame.cycle.hop < 1) {
    ui::CanvasContext shrunk = c;
    const ui::Point pivot = sq.at(8, 8.15);
    shrunk.translateBy(pivot.x, pivot.y);
    shrunk.scaleBy(frame.cycle.shrink, frame.cycle.shrink);
    shrunk.translateBy(-pivot.x, -pivot.y);
    shrunk.multiplyOpacity(frame.cycle.fade);
    drawWimblyFigure(shrunk, sq, frame.pose, WimblyEyeStyle::glowing);
  }
  if (frame.cycle.badge > 0) drawMascotCompletionBadge(c, sq, frame.cycle.badge, alertC);
}

// Behind the figure while it waits for approval; pulses from nothing on every restart.
ui::View approvalGlow(double size, const MascotClock& clock) {
  const bool on = clock.alive() && clock.animationsActive();
  return ui::fill(ui::Shape::circle(), approvalGlowC)
      .opacity(on ? 0.14 : 0)
      .frame(0.86 * size, std::nullopt)
      .blur(0.06 * size)
      .animation(clock.glowAnimation(on), on);
}

}  // namespace

void drawWimblyFigure(const ui::CanvasContext& context, const MascotSquare& sq, const WimblyPose& pose,
                      WimblyEyeStyle eyes) {
  ui::CanvasContext body = context;
  const double faceY = 6.95 + 1.7 * (1 - pose.sy) + pose.dy;
  fillEllipse(body, sq, 8, 8.15 + 2.2 * (1 - pose.sy) + pose.dy, 5.95 * pose.sx, 5.95 * pose.sy, shellC);

  ui::CanvasContext head = context;
  if (std::abs(pose.tilt) > 0.001) {
    const ui::Point centre = sq.at(8, faceY);
    head.translateBy(centre.x, centre.y);
    head.rotate(pose.tilt);
    head.translateBy(-centre.x, -centre.y);
  }
  fillEllipse(head, sq, 8, faceY, 4.15 * pose.sx, 4.15 * pose.sy, faceC);

  const WimblyEyeSize eye = wimblyEyeSize(pose.e);
  const double radius = std::min(eye.width, eye.height) / 2 * sq.u;
  const double eyeY = 6.72 + pose.dy + pose.ey;
  const double eyeXs[] = {6.05, 9.95};
  if (eyes == WimblyEyeStyle::glowing) {
    for (double x : eyeXs) {
      fillCapsule(head, sq.rect(x - eye.width / 2 - 0.1, eyeY - eye.height / 2 - 0.12, eye.width + 0.2, eye.height + 0.24),
                  radius, eyeGlowC);
    }
  }
  const ui::Color eyeColor = eyes == WimblyEyeStyle::glowing ? ui::Color::whiteColor() : eyeC.opacity(0.95);
  for (double x : eyeXs) {
    fillCapsule(head, sq.rect(x - eye.width / 2, eyeY - eye.height / 2, eye.width, eye.height), radius, eyeColor);
  }

  fillEllipse(body, sq, 4.45, 11.25 + pose.dy, 1.1, 1.25, footC);
  fillEllipse(body, sq, 11.55, 11.25 + pose.dy, 1.1, 1.25, footC);
}

ui::View wimblyMascotView(double size, AgentIslandMascotAnimationState state) {
  using S = AgentIslandMascotAnimationState;
  return ui::component("WimblyMascotView", [size, state](ui::Component& c) {
    const MascotClock clock(c, state);
    std::vector<ui::View> layers;
    switch (state) {
      case S::idle:
        layers.push_back(clock.canvas<WimblyPose>(0.06, dozingReach(size), wimblySleepPose, drawSleep));
        layers.push_back(clock.canvas<FloatingZFrame>(
            0.05, floatingZReach(size), [size](double t) { return floatingZFrame(kWimblyFloatingZs, t, size); },
            drawFloatingZs));
        break;
      case S::working:
        layers.push_back(clock.canvas<WimblyPose>(0.03, mascotReach(size), wimblyWorkPose, drawWork));
        break;
      case S::waitingApproval:
        layers.push_back(approvalGlow(size, clock));
        layers.push_back(clock.canvas<WimblyAlertFrame>(0.03, mascotReach(size), wimblyAlertFrame, drawAlert));
        break;
      case S::completed:
        layers.push_back(
            clock.canvas<WimblyCompletionFrame>(0.03, mascotReach(size), wimblyCompletionFrame, drawCompletion));
        break;
    }
    return ui::zStack(std::move(layers)).frame(size, size);
  });
}

}  // namespace notchbar
