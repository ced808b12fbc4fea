#include "apps/desktop/native/statusdock/panel/harness_bar.h"

#include <algorithm>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/task_list.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

constexpr double kSmallestSum = 0.0001;

ui::View capsules(const std::vector<HarnessAmount>& values, double width, double height) {
  std::vector<ui::View> row;
  std::size_t position = 0;
  for (const HarnessSegment& segment : harnessSegments(values, width)) {
    row.push_back(ui::fill(ui::Shape::capsule(), color(Palette::harness(segment.key)))
                      .frame(segment.length, height)
                      .id(std::to_string(position++)));
  }
  return ui::hStack(std::move(row), ui::VerticalAlignment::center(), HarnessBarGeometry::kGap)
      .frame(width, height, ui::Alignment::leading());
}

}  // namespace

std::vector<HarnessSegment> harnessSegments(const std::vector<HarnessAmount>& values, double width) {
  std::vector<HarnessSegment> parts;
  double sum = 0;
  for (const HarnessAmount& v : values) {
    if (v.amount > 0) {
      parts.push_back({v.key, v.amount});
      sum += v.amount;
    }
  }
  if (parts.empty()) return parts;
  const double available = std::max(0.0, width - HarnessBarGeometry::kGap * static_cast<double>(parts.size() - 1));
  double deficit = 0;
  double base = 0;
  for (HarnessSegment& part : parts) {
    part.length = part.length / std::max(kSmallestSum, sum) * available;
    if (part.length <= HarnessBarGeometry::kLeast) {
      deficit += HarnessBarGeometry::kLeast - part.length;
    } else {
      base += part.length;
    }
  }
  for (HarnessSegment& part : parts) {
    if (part.length <= HarnessBarGeometry::kLeast) {
      part.length = HarnessBarGeometry::kLeast;
    } else {
      part.length = std::max(HarnessBarGeometry::kLeast, part.length - part.length / std::max(kSmallestSum, base) * deficit);
    }
  }
  return parts;
}

ui::View harnessBar(std::vector<HarnessAmount> values) {
  return ui::component("HarnessBar", [values = std::move(values)](ui::Component&) {
    return ui::geometryReader([values](ui::Size size) { return capsules(values, size.width, size.height); });
  });
}

std::string usageTaskLabel(const MBTask& task, const std::string& runningLabel, const std::string& money) {
  return task.running ? task.title + ", " + runningLabel + ", " + money : task.title + ", " + money;
}

ui::View usageTaskRow(const MBTask& task, std::string runningLabel, std::string money, std::function<void()> action) {
  return ui::component("UsageTaskRow", [task, runningLabel = std::move(runningLabel), money = std::move(money),
                                        action = std::move(action)](ui::Component& c) {
    const ui::State<bool> hovering = c.state("hovering", false);
    const bool reduceMotion = c.environment().reduceMotion;
    const ui::Color tint = color(Palette::harness(task.harness));
    ui::View dot;
    if (task.running) {
      dot = breathingDot(!reduceMotion, tint, kHarnessDotSize);
      if (reduceMotion) {
        ui::StrokeStyle ring;
        ring.lineWidth = 1.5;
        dot = dot.overlay(ui::strokeBorder(ui::Shape::circle(), tint.opacity(0.5), ring).frame(kHarnessRingSize, kHarnessRingSize));
      }
    } else {
      dot = ui::fill(ui::Shape::circle(), tint).frame(kHarnessDotSize, kHarnessDotSize);
    }
    const ui::Shape rounded = ui::Shape::roundedRectangle(8);
    ui::View face = ui::hStack({dot,
                                ui::text(task.title, oneLine()).frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading())),
                                ui::text(money, oneLine()).font(ui::Font::system(12, ui::FontWeight::semibold).withMonospacedDigits())},
                               ui::VerticalAlignment::center(), 8)
                        .font(ui::Font::system(12).withMonospacedDigits())
                        .padding(ui::EdgeInsets::horizontal(8))
                        .frame(std::nullopt, kCompactRowHeight)
                        .background(ui::fill(rounded, *hovering ? color(Palette::ink5) : ui::Color::clear()))
                        .contentShape(ui::Shape::rectangle());
    return ui::button(action, [face](bool) { return face; })
        .onHover(quickHover(hovering))
        .help(task.title)
        .accessibilityLabel(usageTaskLabel(task, runningLabel, money));
  });
}

}  // namespace statusdock::panel
