#include "apps/desktop/native/agent-island/mascots/sprite_mascot_view.h"

#include <memory>

#include "apps/desktop/native/agent-island/mascots/mascot_clock.h"
#include "ui/component.h"
#include "ui/shape_view.h"

namespace notchbar {
namespace {

using Config = std::shared_ptr<const SpriteMascotConfig>;

ui::View spriteCanvas(Config config, std::function<void(ui::CanvasContext&, const MascotSquare&, const SpriteMascotConfig&)> draw) {
  return ui::canvas([config = std::move(config), draw = std::move(draw)](ui::CanvasContext& c) {
    draw(c, MascotSquare::in(c.size()), *config);
  });
}

ui::View sleepCanvas(const Config& config, double t) {
  const SpritePose pose = spriteSleepPose(t);
  return spriteCanvas(config, [pose](ui::CanvasContext& c, const MascotSquare& sq, const SpriteMascotConfig& k) {
    drawSpriteFigure(c, sq, k, pose);
  });
}

ui::View workCanvas(const Config& config, double t) {
  const SpritePose pose = spriteWorkPose(t);
  return spriteCanvas(config, [pose](ui::CanvasContext& c, const MascotSquare& sq, const SpriteMascotConfig& k) {
    drawSpriteFigure(c, sq, k, pose);
  });
}

ui::View alertCanvas(const Config& config, double t) {
  const SpriteAlertFrame frame = spriteAlertFrame(t);
  return spriteCanvas(config, [frame](ui::CanvasContext& c, const MascotSquare& sq, const SpriteMascotConfig& k) {
    drawSpriteFigure(c, sq, k, frame.pose);
    drawMascotBang(c, sq, frame.cycle.phase, frame.cycle.jump, k.alertColor);
  });
}

ui::View completionCanvas(const Config& config, double t) {
  const SpriteCompletionFrame frame = spriteCompletionFrame(t);
  return spriteCanvas(config, [frame](ui::CanvasContext& c, const MascotSquare& sq, const SpriteMascotConfig& k) {
    if (frame.cycle.hop < 1) drawSpriteFigure(c, sq, k, frame.pose);
    if (frame.cycle.badge > 0) drawMascotCompletionBadge(c, sq, frame.cycle.badge, k.completionBadgeColor);
  });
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
        layers.push_back(clock.timeline(0.06, [config](double t) { return sleepCanvas(config, t); }));
        layers.push_back(clock.timeline(0.05, [size](double t) { return floatingZs(kSpriteFloatingZs, t, size); }));
        break;
      case S::working:
        layers.push_back(clock.timeline(0.03, [config](double t) { return workCanvas(config, t); }));
        break;
      case S::waitingApproval:
        layers.push_back(approvalGlow(size, config->approvalGlowColor, clock));
        layers.push_back(clock.timeline(0.03, [config](double t) { return alertCanvas(config, t); }));
        break;
      case S::completed:
        layers.push_back(clock.timeline(0.03, [config](double t) { return completionCanvas(config, t); }));
        break;
    }
    return ui::zStack(std::move(layers)).frame(size, size);
  });
}

}  // namespace notchbar
