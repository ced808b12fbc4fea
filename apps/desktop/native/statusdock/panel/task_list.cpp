#include "apps/desktop/native/statusdock/panel/task_list.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/activity_rows.h"
#include "apps/desktop/native/statusdock/panel/count_up.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/looping.h"
#include "apps/desktop/native/statusdock/panel/num_font.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

const ui::Animation kBreath = ui::Animation::easeInOut(0.8).repeatForever(true);
constexpr platform::Duration kShimmerFrame = std::chrono::microseconds(33'334);
constexpr double kShimmerPeriod = 1.8;
// Seconds from 1970 to the reference date the shimmer's phase counts from, 1 January 2001.
constexpr double kReferenceDateSeconds = 978'307'200;
// The smallest total the shares are taken of.
constexpr double kLeastTotal = 0.0001;

double secondsSince1970(platform::WallTime t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

ui::View metaLine(MenubarStore& store, const MBTask& task, bool reduceMotion) {
  const ui::Font font = ui::Font::system(10.5).withMonospacedDigits();
  if (!task.running || !task.startedAtMs) {
    return ui::text(task.idleStatus + " \u00B7 " + task.meta, oneLine()).font(font).foregroundColor(color(Palette::ink3));
  }
  // The dot stands outside the clock's timeline, so its breathing is not restarted each second.
  ui::View clock = ui::timeline(std::chrono::seconds(1), [&store, startedAtMs = *task.startedAtMs,
                                                          meta = task.meta](platform::WallTime now) {
    const std::string elapsed = Fmt::clock(secondsSince1970(now) - startedAtMs / 1000);
    return ui::hStack({ui::text(store.s("running") + " " + elapsed, oneLine())
                           .font(ui::Font::system(10.5, ui::FontWeight::semibold).withMonospacedDigits())
                           .foregroundColor(color(Palette::ink2)),
                       ui::text(" \u00B7 " + meta, oneLine()).foregroundColor(color(Palette::ink3))},
                      ui::VerticalAlignment::center(), 0);
  });
  return ui::hStack({breathingDot(!reduceMotion, color(Palette::ink2), 5).padding(ui::EdgeInsets{0, 0, 0, 5}), clock},
                    ui::VerticalAlignment::center(), 0)
      .font(font);
}

// The capsule with its bright band at `phase` (0…1) of the sweep.
ui::View shimmerCapsule(double phase) {
  ui::LinearGradient sweep{.stops = {{color(Palette::ink3), 0}, {color(Palette::ink), 0.5}, {color(Palette::ink3), 1}},
                           .startPoint = {2 * phase - 1, 0.5},
                           .endPoint = {2 * phase, 0.5}};
  return ui::fill(ui::Shape::capsule(), std::move(sweep));
}

double shimmerPhase(platform::WallTime now) {
  return std::fmod(secondsSince1970(now) - kReferenceDateSeconds, kShimmerPeriod) / kShimmerPeriod;
}

ui::View shareBar(ui::Size rowSize, double share, ui::View fill) {
  const ShareBarGeometry bar = shareBarGeometry(rowSize, share);
  return ui::zStack({ui::fill(ui::Shape::capsule(), color(Palette::ink5)), fill.frame(bar.fillWidth, bar.track.height)},
                    ui::Alignment::leading())
      .frame(bar.track.width, bar.track.height, ui::Alignment::leading())
      .offset(bar.track.x, bar.track.y)
      .allowsHitTesting(false)
      .accessibilityHidden();
}

// The bar over the whole row. While it shimmers, its frames are the timeline's own content,
// the row's measuring included: a timeline measured by the row from inside would have the
// row built again at each frame.
ui::View shareBarOverlay(double share, bool shimmer) {
  if (!shimmer) {
    return ui::geometryReader([share](ui::Size size) { return shareBar(size, share, shareFill(false)); });
  }
  return ui::timeline(kShimmerFrame, [share](platform::WallTime now) {
    return ui::geometryReader(
        [share, phase = shimmerPhase(now)](ui::Size size) { return shareBar(size, share, shimmerCapsule(phase)); });
  });
}

}  // namespace

std::vector<MBTask> taskOrder(std::vector<MBTask> tasks) {
  std::stable_sort(tasks.begin(), tasks.end(), [](const MBTask& a, const MBTask& b) { return a.value > b.value; });
  return tasks;
}

std::int64_t sharePercent(double share) {
  const double percent = std::round(share * 100);
  if (std::isnan(percent)) return 0;
  constexpr double kLimit = 9.0e18;
  return static_cast<std::int64_t>(std::clamp(percent, -kLimit, kLimit));
}

ShareBarGeometry shareBarGeometry(ui::Size rowSize, double share) {
  const double length = rowSize.width - 48 - 10;
  const double fill = length * share;
  return {.track = {48, rowSize.height - 5, std::max(length, 0.0), 2},
          .fillWidth = std::isnan(fill) ? 4 : std::max(fill, 4.0)};
}

ui::View shareFill(bool running) {
  if (!running) return ui::fill(ui::Shape::capsule(), color(Palette::ink3));
  return ui::timeline(kShimmerFrame, [](platform::WallTime now) { return shimmerCapsule(shimmerPhase(now)); });
}

ui::View breathingDot(bool animate, ui::Color tint, double size) {
  const ui::View dot = ui::fill(ui::Shape::circle(), tint).frame(size, size);
  if (!animate) return dot;
  return looping("BreathingDot", kBreath, [dot](double p) { return dot.opacity(1 - 0.8 * p); });
}

ui::View taskRow(MenubarStore& store, const MBTask& task, double share, std::function<void()> action) {
  return ui::component("TaskRow", [&store, task, share, action = std::move(action)](ui::Component& c) {
    ui::State<bool> hovering = c.state("hovering", false);
    const bool reduceMotion = c.environment().reduceMotion;
    const NumFont numbers = c.environment().get(kNumFontKey);
    const std::string money = store.fmt().money(task.value);
    const ui::Shape rounded = ui::Shape::roundedRectangle(12);

    ui::View line1 = ui::hStack({ui::text(task.title, oneLine(1, -0.1))
                                     .font(ui::Font::system(12.5, ui::FontWeight::semibold))
                                     .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading())),
                                 countUpText(money, numbers.font(14, ui::FontWeight::semibold), store.fillToken.get(), 0.12)
                                     .fixedSize()},
                                ui::VerticalAlignment::firstTextBaseline(), 8);
    ui::View line2 = ui::hStack({metaLine(store, task, reduceMotion).frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading())),
                                 ui::text(std::to_string(sharePercent(share)) + "%", oneLine())
                                     .font(numbers.font(11, ui::FontWeight::medium).withMonospacedDigits())
                                     .foregroundColor(color(Palette::ink3))
                                     .fixedSize()},
                                ui::VerticalAlignment::firstTextBaseline(), 8);
    const bool shimmer = task.running && !reduceMotion;
    ui::View face = ui::hStack({taskIcon(task.logoSvg, task.running),
                                ui::vStack({line1, line2}, ui::HorizontalAlignment::leading(), 0)},
                               ui::VerticalAlignment::center(), 10)
                        .padding(ui::EdgeInsets{6, 10, 8, 10})
                        .overlay(shareBarOverlay(share, shimmer))
                        .background(ui::fill(rounded, *hovering ? color(Palette::ink5) : ui::Color::clear()))
                        .contentShape(rounded);
    return ui::button(action, [face](bool) { return face; })
        .onHover([hovering](bool inside) { hovering.set(inside, kRowHover); })
        .help(task.title)
        .accessibilityLabel(task.title + ", " + money);
  });
}

ui::View taskTotal(const MenubarStore& store, const std::vector<MBTask>& tasks, const std::string& tokenUnit,
                   bool showsTokens, int replayToken) {
  double money = 0;
  double tokens = 0;
  for (const MBTask& task : tasks) {
    money += task.value;
    tokens += task.tokens;
  }
  return ui::component("TaskTotal", [text = store.fmt().money(money), tokens, tokenUnit, showsTokens,
                                     replayToken](ui::Component& c) {
    const NumFont numbers = c.environment().get(kNumFontKey);
    std::vector<ui::View> parts;
    if (showsTokens) {
      parts.push_back(ui::text(Fmt::tokens(tokens) + " " + tokenUnit + " \u00B7 ", oneLine())
                          .font(ui::Font::system(11.5).withMonospacedDigits())
                          .foregroundColor(color(Palette::ink3)));
    }
    parts.push_back(countUpText(text, numbers.font(19, ui::FontWeight::semibold), replayToken, 0, oneLine())
                        .foregroundColor(color(Palette::ink)));
    return ui::hStack(std::move(parts), ui::VerticalAlignment::firstTextBaseline(), 0).fixedSize();
  });
}

ui::View taskList(MenubarStore& store, const std::vector<MBTask>& tasks, std::function<void(const MBTask&)> open) {
  const std::vector<MBTask> sorted = taskOrder(tasks);
  double total = 0;
  for (const MBTask& task : tasks) total += task.value;
  const double denominator = total > kLeastTotal ? total : kLeastTotal;
  const std::size_t limit = store.shortLayout.get() ? 2 : 3;
  const std::size_t shown = std::min(limit, sorted.size());

  std::vector<ui::View> rows;
  if (tasks.empty()) {
    rows.push_back(ui::text(store.s("noTasksToday"))
                       .font(ui::Font::system(11.5))
                       .foregroundColor(color(Palette::ink3))
                       .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading()))
                       .padding(ui::EdgeInsets{4, 10, 4, 10}));
  }
  for (std::size_t i = 0; i < shown; ++i) {
    const MBTask& task = sorted[i];
    rows.push_back(taskRow(store, task, task.value / denominator, [open, task] { open(task); }).id(task.sessionId));
  }
  if (shown < sorted.size()) {
    double rest = 0;
    for (std::size_t i = shown; i < sorted.size(); ++i) rest += sorted[i].value;
    const std::string count = std::to_string(sorted.size() - shown);
    rows.push_back(moreRow(store.s("moreTasks", {{"n", count}}), store.fmt().money(rest),
                           [&store] {
                             store.usageList.set(UsageList::tasks);
                             store.go(Page::usage());
                           })
                       .padding(ui::EdgeInsets::horizontal(10)));
  }
  return ui::vStack(std::move(rows), ui::HorizontalAlignment::center(), 0);
}

}  // namespace statusdock::panel
