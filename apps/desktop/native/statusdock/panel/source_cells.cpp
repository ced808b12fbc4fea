#include "apps/desktop/native/statusdock/panel/source_cells.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/count_up.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/num_font.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/tube_view.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/still_layer.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

const ui::Animation kCellHover = ui::Animation::timingCurve(0.22, 1, 0.36, 1, 0.25);
const ui::Animation kCellPress = ui::Animation::easeOut(0.1);
const ui::Animation kCellRelease = ui::Animation::spring(0.35, 0.55);

ui::View valueLabel(const MBCell& cell, int index, int fillToken, const NumFont& numbers) {
  if (!cell.reserve && cell.value) {
    const double size = cell.kind == "balance" ? 16 : 18;
    std::vector<ui::View> row{
        countUpText(*cell.value, numbers.font(size), fillToken, index * 0.06, oneLine(0.75))};
    if (cell.valueUnit) {
      row.push_back(ui::text(*cell.valueUnit).font(numbers.font(11)).foregroundColor(color(Palette::ink3)));
    }
    return ui::hStack(std::move(row), ui::VerticalAlignment::firstTextBaseline(), 1)
        .foregroundColor(color(Palette::ink))
        .animation(Motion::quick, *cell.value);
  }
  if (cell.reserve && cell.value) {
    const ui::Font font = NumFont::isPureNumber(*cell.value)
                              ? numbers.font(15)
                              : ui::Font::system(12, ui::FontWeight::medium).withMonospacedDigits();
    std::vector<ui::View> stack{ui::text(*cell.value, oneLine(0.75)).font(font).foregroundColor(color(Palette::ink))};
    if (cell.valueUnit) {
      stack.push_back(ui::text(*cell.valueUnit, oneLine(0.75)).font(ui::Font::system(8)).foregroundColor(color(Palette::ink3)));
    }
    return ui::vStack(std::move(stack), ui::HorizontalAlignment::center(), 0);
  }
  if (cell.valueLabel) {
    return ui::text(*cell.valueLabel, oneLine(0.85))
        .font(ui::Font::system(10.5, ui::FontWeight::semibold))
        .foregroundColor(color(Palette::ink2))
        .padding(ui::EdgeInsets{3, 0, 0, 0});
  }
  return ui::emptyView();
}

ui::View whenLine(const MBCell& cell, const NumFont& numbers) {
  const ui::Font font = NumFont::isPureNumber(cell.when)
                            ? numbers.font(12, ui::FontWeight::medium)
                            : ui::Font::system(10, ui::FontWeight::medium).withMonospacedDigits();
  const ui::Color tint = cell.whenLevel == "warn"    ? color(Palette::warn)
                         : cell.whenLevel == "error" ? color(Palette::error)
                                                     : color(Palette::ink2);
  return ui::text(cell.when, oneLine(0.8))
      .font(font)
      .foregroundColor(tint)
      .frame(std::nullopt, kCellWhenHeight)
      .padding(ui::EdgeInsets{-4, 0, 0, 0});
}

}  // namespace

ui::View cellView(const MBCell& cell, int index, int fillToken, double tubeHeight, std::function<void()> action,
                  const LogoFn& logo) {
  return ui::component("CellView", [cell, index, fillToken, tubeHeight, action = std::move(action),
                                    logo](ui::Component& c) {
    ui::State<bool> hovering = c.state("hovering", false);
    const NumFont numbers = c.environment().get(kNumFontKey);
    const bool reduceMotion = c.environment().reduceMotion;
    Tube tube;
    tube.fill = cell.kind == "payg" ? std::nullopt : cell.fill;
    tube.level = cell.level;
    tube.reserve = cell.reserve;
    tube.emphasized = cell.emphasized;
    tube.active = cell.active.value_or(false);
    tube.hovered = *hovering;
    tube.index = index;
    tube.fillToken = fillToken;
    tube.height = tubeHeight;
    ui::View name = ui::text(cell.name, oneLine())
                        .font(ui::Font::system(10.5))
                        .foregroundColor(color(Palette::ink2));
    // A logo is a picture drawn from its outlines at every frame it is drawn: kept in a layer, a
    // cell redrawn around its rippling tube paints it.
    ui::View face =
        ui::vStack({valueLabel(cell, index, fillToken, numbers).frame(std::nullopt, kCellValueHeight, ui::Alignment::bottom()),
                    tubeView(tube),
                    ui::vStack({ui::stillLayer(logo(cell.logoSvg, color(Palette::ink), kCellLogoSize)), name},
                               ui::HorizontalAlignment::center(), 4),
                    whenLine(cell, numbers)},
                   ui::HorizontalAlignment::center(), 7)
            .padding(ui::EdgeInsets{4, 0, 2, 0})
            .frame(maxWidthFrame(ui::kInfinity))
            .contentShape(ui::Shape::rectangle())
            .offset(0, *hovering ? -3 : 0);
    auto label = [face, reduceMotion](bool pressed) {
      const bool shrunk = pressed && !reduceMotion;
      return face.scaleEffect(shrunk ? 0.95 : 1).animation(pressed ? kCellPress : kCellRelease, shrunk);
    };
    return ui::button(action, label)
        .onHover([hovering](bool inside) { hovering.set(inside, kCellHover); })
        .accessibilityLabel(cell.accessibilityLabel);
  });
}

std::size_t cellsThatFit(double rowWidth) {
  const double each = kCellLogoSize + kCrowdedCellSpacing;
  return static_cast<std::size_t>(std::max(0.0, std::floor((rowWidth + kCrowdedCellSpacing) / each)));
}

ui::View cells(MenubarStore& store, const std::vector<MBCell>& measured, const LogoFn& logo) {
  const double tubeHeight = store.shortLayout.get() ? 82 : 104;
  const int fillToken = store.fillToken.get();
  // A cell narrower than its logo shows nothing of itself: only the cells that can show in the
  // panel's row are built.
  const std::size_t shown = std::min(measured.size(), cellsThatFit(store.narrowWidth.get() - 2 * kCellRowInset));
  std::vector<ui::View> row;
  for (std::size_t i = 0; i < shown; ++i) {
    const MBCell& cell = measured[i];
    row.push_back(cellView(cell, static_cast<int>(i), fillToken, tubeHeight,
                           [&store, id = cell.id] { store.go(Page::detail(id)); }, logo)
                      .id(cell.id));
  }
  return ui::hStack(std::move(row), ui::VerticalAlignment::top(),
                    measured.size() < kCrowdedCellCount ? kCellSpacing : kCrowdedCellSpacing);
}

std::string unmeasuredMeta(const MBCell& cell) {
  std::string meta;
  for (const std::optional<std::string>& part : {cell.valueLabel, std::optional(cell.when)}) {
    if (!part || part->empty() || *part == "\u2014") continue;
    if (!meta.empty()) meta += " \u00B7 ";
    meta += *part;
  }
  return meta;
}

ui::View unmeasuredRow(const MBCell& cell, std::function<void()> action, const LogoFn& logo) {
  return ui::component("UnmeasuredRow", [cell, action = std::move(action), logo](ui::Component& c) {
    ui::State<bool> hovering = c.state("hovering", false);
    const ui::Shape rounded = ui::Shape::roundedRectangle(10);
    ui::View badge = logo(cell.logoSvg, color(Palette::ink), kCellLogoSize)
                         .frame(kUnmeasuredBadgeSize, kUnmeasuredBadgeSize)
                         .background(ui::fill(ui::Shape::roundedRectangle(7), color(Palette::ink5)));
    ui::TextStyle nameStyle = oneLine();
    nameStyle.tracking = -0.1;
    ui::View face =
        ui::hStack({badge, ui::text(cell.name, nameStyle).font(ui::Font::system(12.5, ui::FontWeight::semibold)),
                    ui::spacer(8),
                    ui::text(unmeasuredMeta(cell), oneLine())
                        .font(ui::Font::system(11.5))
                        .foregroundColor(color(Palette::ink3))
                        .layoutPriority(1),
                    ui::symbol("chevron.right")
                        .font(ui::Font::system(10, ui::FontWeight::semibold))
                        .foregroundColor(color(Palette::ink4))},
                   ui::VerticalAlignment::center(), 10)
            .padding(ui::EdgeInsets{4, 10, 4, 10})
            .background(ui::fill(rounded, *hovering ? color(Palette::ink5) : ui::Color::clear()))
            .contentShape(rounded);
    return ui::button(action, [face](bool) { return face; })
        .onHover([hovering](bool inside) { hovering.set(inside, kRowHover); })
        .accessibilityLabel(cell.accessibilityLabel);
  });
}

}  // namespace statusdock::panel
