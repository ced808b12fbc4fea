#include "apps/desktop/native/statusdock/panel/activity_rows.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/looping.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/shapes.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

const ui::Animation kPulse = ui::Animation::easeOut(2.2).repeatForever(false);

// Whole minutes toward zero, held inside the 64-bit range for ages no host can send.
std::int64_t wholeMinutes(double seconds) {
  const double minutes = std::trunc(seconds / 60);
  if (std::isnan(minutes)) return 0;
  constexpr double kLimit = 9.0e18;
  return static_cast<std::int64_t>(std::clamp(minutes, -kLimit, kLimit));
}

// The ring grows from 0.92 to 1.12 while it fades out, from the moment it appears until it
// leaves; a ring that comes back starts afresh.
ui::View pulseRing() {
  return looping("PulseRing", kPulse, [](double p) {
    ui::StrokeStyle hairline;
    hairline.lineWidth = 1;
    return ui::strokeBorder(ui::Shape::roundedRectangle(11), color(Palette::ink3), hairline)
        .padding(-3)
        .scaleEffect(0.92 + (1.12 - 0.92) * p)
        .opacity(0.7 * (1 - p))
        .allowsHitTesting(false);
  });
}

ui::View companionIcon() {
  ui::StrokeStyle pen;
  pen.lineWidth = 1.3;
  pen.join = ui::LineJoin::round;
  pen.cap = ui::LineCap::round;
  // The symbol stands 15 points tall at its font size; its two bubbles fill a 19 × 15 box.
  return ui::stroke(ui::Shape::custom("bubble.left.and.bubble.right", twoBubblesPath), color(Palette::ink2), pen)
      .frame(kBubblesWidth, kBubblesHeight)
      .frame(kActivityTileSize, kActivityTileSize)
      .accessibilityHidden();
}

}  // namespace

std::string activityTimeText(const MenubarStore& store, const MBActivity& activity, double nowSeconds) {
  if (activity.phase == "running" && activity.startedAtMs) {
    return Fmt::clock(std::max(0.0, nowSeconds - *activity.startedAtMs / 1000));
  }
  const std::int64_t minutes = wholeMinutes(nowSeconds - activity.lastActivityAtMs / 1000);
  if (minutes < 1) return store.s("activityNow");
  if (minutes <= 59) return store.s("activityMinutes", {{"n", std::to_string(minutes)}});
  if (minutes <= 1439) return store.s("activityHours", {{"n", std::to_string(minutes / 60)}});
  return store.s("activityDays", {{"n", std::to_string(minutes / 1440)}});
}

std::string activitySecondLine(const MBActivity& activity) {
  if (activity.phase == "needs-interaction" || activity.phase == "error") {
    if (activity.preview == activity.status) return activity.status;
    return activity.status + " \u00B7 " + activity.preview;
  }
  return activity.preview;
}

ui::View activityRow(MenubarStore& store, const MBActivity& activity, std::function<void()> action) {
  return ui::component("ActivityRow", [&store, activity, action = std::move(action)](ui::Component& c) {
    ui::State<bool> hovering = c.state("hovering", false);
    const ui::Shape rounded = ui::Shape::roundedRectangle(12, ui::CornerStyle::continuous);
    const bool running = activity.phase == "running";
    ui::View icon = activity.companion ? companionIcon() : taskIcon(activity.logoSvg, running);

    const platform::Duration period = running ? std::chrono::seconds(1) : std::chrono::seconds(60);
    ui::View time = ui::timeline(period, [&store, activity](platform::WallTime now) {
      const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
      return ui::text(activityTimeText(store, activity, seconds), oneLine())
          .font(ui::Font::system(10.5).withMonospacedDigits())
          .foregroundColor(color(Palette::ink3))
          .fixedSize();
    });
    ui::View title = ui::text(activity.title, oneLine())
                         .font(ui::Font::system(12.5, ui::FontWeight::semibold))
                         .foregroundColor(color(Palette::ink))
                         .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading()));
    ui::View second = ui::text(activitySecondLine(activity), oneLine())
                          .font(ui::Font::system(11.5))
                          .foregroundColor(color(Palette::ink2))
                          .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading()));
    ui::View column = ui::vStack({ui::hStack({title, time}, ui::VerticalAlignment::firstTextBaseline(), 6), second},
                                 ui::HorizontalAlignment::leading(), 3);
    ui::View face = ui::hStack({icon, column}, ui::VerticalAlignment::center(), 10)
                        .padding(ui::EdgeInsets{0, 10, 0, 10})
                        .padding(ui::EdgeInsets{8, 0, 8, 0})
                        .background(ui::fill(rounded, *hovering ? color(Palette::ink5) : ui::Color::clear()))
                        .contentShape(rounded);
    return ui::button(action, [face](bool) { return face; })
        .onHover([hovering](bool inside) { hovering.set(inside); })
        .accessibilityLabel(activity.title);
  });
}

ui::View taskIcon(const std::string& svg, bool running) {
  return ui::component("TaskIcon", [svg, running](ui::Component& c) {
    const LogoFn& logo = panelActions(c.environment())->logo;
    const ui::Shape tileShape = ui::Shape::roundedRectangle(9);
    ui::StrokeStyle border;
    border.lineWidth = 0.5;
    std::vector<ui::View> layers{ui::fill(tileShape, color(Palette::tile)),
                                 ui::strokeBorder(tileShape, color(Palette::line), border),
                                 logo ? logo(svg, color(Palette::ink), kActivityLogoSize)
                                      : ui::emptyView().frame(kActivityLogoSize, kActivityLogoSize)};
    if (running && !c.environment().reduceMotion) layers.push_back(pulseRing());
    return ui::zStack(std::move(layers), ui::Alignment::center()).frame(kActivityTileSize, kActivityTileSize);
  });
}

ui::View moreRow(std::string label, std::string value, std::function<void()> action) {
  return ui::component("MoreRow", [label = std::move(label), value = std::move(value),
                                   action = std::move(action)](ui::Component& c) {
    ui::State<bool> hovering = c.state("hovering", false);
    ui::View face = ui::hStack({ui::text(label, oneLine()), ui::spacer(),
                                ui::text(value + " \u203A", oneLine()).font(ui::Font::system(11.5).withMonospacedDigits())},
                               ui::VerticalAlignment::center())
                        .font(ui::Font::system(11.5))
                        .foregroundColor(color(*hovering ? Palette::ink : Palette::ink3))
                        .padding(ui::EdgeInsets{4, 0, 4, 0})
                        .contentShape(ui::Shape::rectangle());
    return ui::button(action, [face](bool) { return face; })
        .onHover(quickHover(hovering))
        .accessibilityLabel(label)
        .accessibilityValue(value);
  });
}

}  // namespace statusdock::panel
