#include "apps/desktop/native/statusdock/panel/rings_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "platform/runloop.h"
#include "ui/component.h"
#include "ui/shape_view.h"

namespace statusdock::panel {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNothing = 0.0005;
constexpr double kWhole = 0.9995;
constexpr double kLeastSweep = 0.0001;

// Half a circle of radius `cap` around `centre`, from angle `from` on, clockwise.
void addCap(ui::Path& path, ui::Point centre, double cap, double from) {
  path.addArc(centre, cap, from, from + kPi, true);
}

ui::Point onCircle(ui::Point centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

ui::View arc(double progress, double lineWidth, ui::Color tint) {
  return ui::fill(ui::Shape::custom("ringArc",
                                    [progress, lineWidth](const ui::Rect& r) { return ringArcPath(r, progress, lineWidth); }),
                  tint);
}

}  // namespace

double RingsGeometry::lineWidth(double size, std::size_t count) {
  return std::round(size * (count < 2 ? 0.068 : 0.06));
}

double RingsGeometry::inset(std::size_t index, double lineWidth) {
  return kMargin + static_cast<double>(index) * (lineWidth + kGap);
}

ui::Path ringArcPath(const ui::Rect& r, double progress, double lineWidth) {
  ui::Path path;
  if (!(progress > kNothing)) return path;
  const double radius = std::min(r.width, r.height) / 2 - lineWidth / 2;
  if (radius <= 0) return path;
  const ui::Point centre{r.x + r.width / 2, r.y + r.height / 2};
  const double half = lineWidth / 2;
  const double outer = radius + half;
  const double inner = std::max(0.0, radius - half);
  if (progress >= kWhole) {
    // The band as a ring: the outer circle clockwise, the inner one back, so the hole stays.
    path.addArc(centre, outer, -kPi / 2, 3 * kPi / 2, true);
    path.closeSubpath();
    if (inner > 0) {
      path.moveTo(onCircle(centre, inner, -kPi / 2));
      path.addArc(centre, inner, -kPi / 2, -5 * kPi / 2, false);
      path.closeSubpath();
    }
    return path;
  }
  // The round ends add half a band each, so the centre line stops short of the fraction by
  // the angle a cap spans.
  const double cap = half / radius;
  const double start = -kPi / 2 + cap;
  double end = progress * 2 * kPi - kPi / 2 - cap;
  if (end < start + kLeastSweep) end = start + kLeastSweep;
  path.moveTo(onCircle(centre, outer, start));
  path.addArc(centre, outer, start, end, true);
  addCap(path, onCircle(centre, radius, end), half, end);
  path.addArc(centre, inner, end, start, false);
  addCap(path, onCircle(centre, radius, start), half, start + kPi);
  path.closeSubpath();
  return path;
}

ui::View ringsView(const std::vector<MBRing>& rings, int replayToken, double size) {
  return ui::component("RingsView", [rings, replayToken, size](ui::Component& c) {
    const bool reduceMotion = c.environment().reduceMotion;
    // Under Reduce Motion the arcs show their fractions from the first drawing on.
    const ui::State<bool> shown = c.state("shown", reduceMotion);
    auto replay = [shown, reduceMotion] {
      if (reduceMotion) {
        if (!*shown) shown.set(true, ui::Transaction{std::nullopt, true});
        return;
      }
      shown.set(false, ui::Transaction{std::nullopt, true});
      platform::mainQueue().async([shown] { shown.set(true); });
    };
    c.onAppear(replay);
    c.onChange<int>("replayToken", replayToken, [replay](const int&, const int&) { replay(); });

    const double lineWidth = RingsGeometry::lineWidth(size, rings.size());
    ui::StrokeStyle band;
    band.lineWidth = lineWidth;
    std::vector<ui::View> layers;
    for (std::size_t i = 0; i < rings.size(); ++i) {
      const MBRing& ring = rings[i];
      const double fraction = std::clamp(ring.fraction, 0.0, 1.0);
      const ui::Color tint = color(Palette::named(ring.color));
      const std::optional<ui::Animation> grow =
          reduceMotion ? std::nullopt : std::optional(Motion::fill.delay(static_cast<double>(i) * RingsGeometry::kStagger));
      const std::optional<ui::Animation> follow = reduceMotion ? std::nullopt : std::optional(Motion::fill);
      ui::View arcLayer = ui::animatableContent(*shown ? fraction : 0.0,
                                                [lineWidth, tint](double p) { return arc(p, lineWidth, tint); })
                              .animation(follow, fraction)
                              .animation(grow, *shown);
      layers.push_back(ui::zStack({ui::strokeBorder(ui::Shape::circle(), color(Palette::ink5), band), arcLayer})
                           .padding(RingsGeometry::inset(i, lineWidth)));
    }
    return ui::zStack(std::move(layers)).frame(size, size);
  });
}

}  // namespace statusdock::panel
