#include "apps/desktop/native/agent-island/mascots/sprite_mascot_view.h"

#include <memory>

#include "apps/desktop/native/agent-island/mascots/mascot_clock.h"
#include "ui/component.h"
#include "ui/shape_view.h"

namespace notchbar {
namespace {

using Config = std::shared_ptr<const SpriteMascotConfig>;

// The drawing of each scene's frame, the numbers worked out from t before it; it reads only them
// and the configuration, shared by every frame rather than copied into each.
std::function<void(ui::CanvasContext&, const SpritePose&)> drawPose(const Config& config) {
  return [config](ui::CanvasContext& c, const SpritePose& pose) {
    drawSpriteFigure(c, MascotSquare::in(c.size()), *config, pose);
  };
}

std::function<void(ui::CanvasContext&, const SpriteAlertFrame&)> drawAlert(const Config& config) {
  return [config](ui::CanvasContext& c, const SpriteAlertFrame& frame) {
    const MascotSquare sq = MascotSquare::in(c.size());
    drawSpriteFigure(c, sq, *config, frame.pose);
    drawMascotBang(c, sq, frame.cycle.phase, frame.cycle.jump, config->alertColor);
  };
}

std::function<void(ui::CanvasContext&, const SpriteCompletionFrame&)> drawCompletion(const Config& config) {
  return [config](ui::CanvasContext& c, const SpriteCompletionFrame& frame) {
    const MascotSquare sq = MascotSquare::in(c.size());
    if (frame.cycle.hop < 1) drawSpriteFigure(c, sq, *config, frame.pose);
    if (frame.cycle.badge > 0) drawMascotCompletionBadge(c, sq, frame.cycle.badge, config->completionBadgeColor);
  };
}

ui::View approvalGlow(double size, ui::Color color, const MascotClock& clock) {
  const bool on = clock.alive() && clock.animationsActive();
  return ui::fill(ui::Shape::circle(), color)
      .opacity(on ? 0.12 : 0)
      .frame(0.92 * size, std::nullopt)
      .blur(0.06 * size)
      .animation(clock.glowAnimation(on), on);
}

}  // namespace

void drawSpriteFigure(const ui::CanvasContext& context, const MascotSquare& sq, const SpriteMascotConfig& config,
                      const SpritePose& pose) {
  ui::CanvasContext c = context;
  const ui::Point pivot = sq.at(8 + pose.lx, 8.1 + pose.dy);
  c.translateBy(pivot.x, pivot.y);
  c.rotate(pose.tilt);
  c.scaleBy(pose.sx * config.bodyScale, pose.sy * config.bodyScale);
  c.translateBy(-pivot.x, -pivot.y);
  c.multiplyOpacity(pose.opacity);
  if (config.image) {
    c.draw(*config.image, sq.rect(pose.lx, pose.dy, 16, 16));
  } else {
    ui::Path disc;
    disc.addEllipse(sq.rect(2.2 + pose.lx, 2.3 + pose.dy, 11.6, 11.6));
    c.fill(disc, config.fallbackColor);
  }
  const SpriteEyeRadii eye = spriteEyeRadii(config, pose.e);
  const double eyeY = config.eyeY + pose.dy + pose.ey;
  for (double x : {config.eyeLeftX, config.eyeRightX}) {
    ui::Path path;
    path.addEllipse(sq.around(x + pose.lx, eyeY, eye.rx, eye.ry));
    c.fill(path, config.eyeColor.opacity(pose.eyeOpacity));
  }
}

ui::View spriteMascotView(double size, AgentIslandMascotAnimationState state, SpriteMascotConfig configuration) {
  using S = AgentIslandMascotAnimationState;
  // Shared by every frame's canvas rather than copied into each.
  auto config = std::make_shared<const SpriteMascotConfig>(std::move(configuration));
  return ui::component("SpriteMascotView", [size, state, config](ui::Component& c) {
    const MascotClock clock(c, state);
    std::vector<ui::View> layers;
    switch (state) {
      case S::idle:
        layers.push_back(clock.canvas<SpritePose>(0.06, mascotReach(size), spriteSleepPose, drawPose(config)));
        layers.push_back(clock.canvas<FloatingZFrame>(
            0.05, floatingZReach(size), [size](double t) { return floatingZFrame(kSpriteFloatingZs, t, size); },
            drawFloatingZs));
        break;
      case S::working:
        layers.push_back(clock.canvas<SpritePose>(0.03, mascotReach(size), spriteWorkPose, drawPose(config)));
        break;
      case S::waitingApproval:
        layers.push_back(approvalGlow(size, config->approvalGlowColor, clock));
        layers.push_back(clock.canvas<SpriteAlertFrame>(0.03, mascotReach(size), spriteAlertFrame, drawAlert(config)));
        break;
      case S::completed:
        layers.push_back(
            clock.canvas<SpriteCompletionFrame>(0.03, mascotReach(size), spriteCompletionFrame, drawCompletion(config)));
        break;
    }
    return ui::zStack(std::move(layers)).frame(size, size);
  });
}

}  // namespace notchbar
