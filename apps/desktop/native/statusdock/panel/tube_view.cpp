#include "apps/desktop/native/statusdock/panel/tube_view.h"

#include <algorithm>
#include <memory>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/shapes.h"
#include "apps/desktop/native/statusdock/panel/tube_driver.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/still_layer.h"

namespace statusdock::panel {
namespace {

constexpr double kMaxWidth = 40;
constexpr double kOuterRadius = 13;
constexpr double kInnerRadius = 10;
constexpr double kInset = 3;
constexpr double kFrameInterval = 1.0 / 30;

// Made on the tube's first build and kept while it is placed.
struct DriverSlot {
  std::shared_ptr<TubeDriver> driver;
};

std::optional<ui::Color> warnColor(const std::string& level) {
  if (level == "warn") return color(Palette::warn);
  if (level == "error") return color(Palette::error);
  return std::nullopt;
}

ui::View surfaceAt(Date t, const TubeMotion& motion, const Tube& tube, const ui::Color& liquid) {
  const double f = std::clamp(tube.fill.value_or(0), 0.0, 1.0);
  const SurfaceState s = motion.surfaceState(t, f, tube.index);
  const double phase = surfacePhase(t, tube.index);
  const ui::Shape shape = ui::Shape::animatable(
      "liquidSurface", {s.ripple}, [phase, s](const ui::Rect& r, const std::vector<double>& data) {
        return liquidSurfacePath(r, phase, data.at(0), s.tilt, s.second);
      });
  return ui::fill(shape, liquid);
}

ui::View outline() {
  ui::StrokeStyle dashed;
  dashed.lineWidth = 1.5;
  dashed.dash = {4, 3};
  return ui::strokeBorder(ui::Shape::roundedRectangle(kOuterRadius), color(Palette::ink4), dashed);
}

// A gradient under an inner shadow costs far more than its pixels, and it stands still while the
// surface above it ripples: drawn into a layer of its own and painted from there.
ui::View well() {
  const ui::InnerShadow shade{color(Palette::wellShade), 1.5, 0, 1};
  return ui::stillLayer(ui::fill(ui::Shape::roundedRectangle(kOuterRadius),
                                 ui::LinearGradient{{{color(Palette::wellTop), 0}, {color(Palette::wellBottom), 1}}},
                                 ui::FillStyle{ui::FillRule::nonZero, shade}));
}

ui::View glow(const ui::Color& warn) {
  ui::RadialGradient gradient{{{warn.opacity(0.5), 0}, {ui::Color::clear(), 1}}, ui::UnitPoint::center(), 0, 18};
  return ui::fill(ui::Shape::ellipse(), gradient).frame(kTubeShadowWidth, kTubeShadowHeight).blur(4).offset(0, 7).opacity(0.45);
}

ui::View filledTube(const Tube& tube, const TubeMotion& motion, ui::Component& c) {
  const std::optional<ui::Color> warn = warnColor(tube.level);
  const ui::Color liquid = warn.value_or(color(Palette::liquid));
  const bool running = !c.environment().reduceMotion && motion.moving(tube.active);

  ui::View surface = running ? ui::timeline(platform::seconds(kFrameInterval),
                                            [motion, tube, liquid](platform::WallTime now) {
                                              return surfaceAt(now, motion, tube, liquid);
                                            })
                             : surfaceAt(platform::wallNow(), motion, tube, liquid);
  const double height = liquidHeight(tube.fill, tube.height);
  ui::View column =
      ui::vStack({ui::spacer(0), surface.frame(std::nullopt, height)
                                     .scaleEffect(1, motion.shown ? 1 : 0.001, ui::UnitPoint::bottom())},
                 ui::HorizontalAlignment::center(), 0)
          .animation(Motion::liquid, height)
          .clipShape(ui::Shape::roundedRectangle(kInnerRadius))
          .padding(kInset);

  std::vector<ui::View> layers;
  layers.push_back(well());
  if (tube.reserve) {
    ui::StrokeStyle hatch;
    hatch.lineWidth = 2;
    layers.push_back(ui::stroke(ui::Shape::custom("hatch", hatchPath), color(Palette::ink4), hatch)
                         .clipShape(ui::Shape::roundedRectangle(kInnerRadius))
                         .padding(kInset));
  }
  layers.push_back(std::move(column));
  ui::StrokeStyle border;
  border.lineWidth = tube.emphasized ? 1 : 0.5;
  layers.push_back(ui::strokeBorder(ui::Shape::roundedRectangle(kOuterRadius),
                                    color(tube.emphasized ? Palette::ink2 : Palette::ink4), border));
  ui::View body = ui::zStack(std::move(layers)).frame(maxWidthFrame(kMaxWidth)).frame(std::nullopt, tube.height);
  if (warn) body = body.background(glow(*warn), ui::Alignment::bottom());
  return body;
}

}  // namespace

ui::View tubeView(const Tube& tube) {
  return ui::component("TubeView", [tube](ui::Component& c) {
    ui::State<int> revision = c.state("revision", 0);
    ui::State<std::shared_ptr<DriverSlot>> slot = c.state("driver", std::make_shared<DriverSlot>());
    std::shared_ptr<TubeDriver>& driver = (*slot)->driver;
    if (!driver) {
      driver = std::make_shared<TubeDriver>(Dice::fromSystem(), [revision](const ui::Transaction& t) {
        revision.set(*revision + 1, t);
      });
    }
    driver->setInputs({tube.index, tube.fill.has_value(), tube.active, c.environment().reduceMotion});

    std::weak_ptr<TubeDriver> weak = driver;
    c.onAppear([weak] {
      if (auto d = weak.lock()) {
        d->replay();
        d->updateRipple();
      }
    });
    c.onChange<int>("fillToken", tube.fillToken, [weak](const int&, const int&) {
      if (auto d = weak.lock()) d->replay();
    });
    c.onChange<bool>("active", tube.active, [weak](const bool&, const bool&) {
      if (auto d = weak.lock()) d->updateRipple();
    });
    c.onChange<bool>("hovered", tube.hovered, [weak](const bool&, const bool& now) {
      if (auto d = weak.lock(); d && now) d->nudge();
    });

    if (!tube.fill) {
      return outline().frame(maxWidthFrame(kMaxWidth)).frame(std::nullopt, tube.height);
    }
    return filledTube(tube, driver->motion(), c);
  });
}

}  // namespace statusdock::panel
