#include "apps/desktop/native/agent-island/mascots/preview/mascot_preview_view.h"

#include <algorithm>
#include <string>
#include <utility>

#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "apps/desktop/native/agent-island/mascots/mascot_view.h"
#include "apps/desktop/native/agent-island/mascots/sprite_mascot_config.h"
#include "ui/component.h"
#include "ui/scroll.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace notchbar {
namespace {

using ui::Color;
using ui::Font;
using ui::FontDesign;
using ui::FontWeight;
using ui::View;

// The kit has no named secondary, tertiary and accent colours; these are the system's.
constexpr Color kSecondary{ui::Rgba{0, 0, 0, 0.5}, ui::Rgba{1, 1, 1, 0.55}};
constexpr Color kTertiary{ui::Rgba{0, 0, 0, 0.26}, ui::Rgba{1, 1, 1, 0.25}};
constexpr Color kAccent{ui::Rgba{0, 0.478, 1, 1}, ui::Rgba{0.039, 0.518, 1, 1}};
// A window's own background, which its text colours are chosen against.
constexpr Color kWindowBackground{ui::Rgba{0.925, 0.925, 0.925, 1}, ui::Rgba{0.196, 0.196, 0.196, 1}};

ui::TextStyle oneLine() {
  ui::TextStyle style;
  style.lineLimit = 1;
  return style;
}

View caption(std::string text) {
  return ui::text(std::move(text), oneLine()).font(Font::system(11)).foregroundColor(kSecondary).fixedSize();
}

View toolbar(AgentIslandMascotPreviewModel& model) {
  auto* m = &model;
  return ui::hStack(
             {agentIslandPreviewChoice<AgentIslandMascotPreviewAppearance>(
                  agentIslandMascotPreviewAppearanceOptions(), model.appearance.get(),
                  [m](const AgentIslandMascotPreviewAppearance& v) { m->appearance.set(v); }),
              ui::hStack({caption("真实尺寸"),
                          agentIslandPreviewChoice<double>(agentIslandMascotRealSizes(), model.mascotSize.get(),
                                                           [m](const double& v) { m->mascotSize.set(v); })},
                         ui::VerticalAlignment::center(), 6),
              ui::hStack({caption("放大"),
                          agentIslandPreviewChoice<double>(agentIslandMascotPreviewZooms(), model.zoom.get(),
                                                           [m](const double& v) { m->zoom.set(v); })},
                         ui::VerticalAlignment::center(), 6),
              agentIslandPreviewChoice<bool>(agentIslandMascotPreviewAnimationOptions(), model.animationsActive.get(),
                                             [m](const bool& v) { m->animationsActive.set(v); }),
              ui::button([m] { m->replay(); },
                         [](bool pressed) {
                           return ui::text("重新播放", oneLine())
                               .font(Font::system(11))
                               .fixedSize()
                               .padding(ui::EdgeInsets{3, 10, 3, 10})
                               .background(ui::fill(ui::Shape::roundedRectangle(5, ui::CornerStyle::continuous),
                                                    Color::primary().opacity(pressed ? 0.2 : 0.1)));
                         })
                  .accessibilityLabel("重新播放"),
              ui::spacer(0),
              ui::text(agentIslandMascotPreviewStatus(model.mascotSize.get()), oneLine())
                  .font(Font::system(11, FontWeight::regular, FontDesign::monospaced))
                  .foregroundColor(kSecondary)
                  .fixedSize()},
             ui::VerticalAlignment::center(), 14)
      .padding(ui::EdgeInsets{12, 20, 12, 20});
}

View gridFor(const AgentIslandMascotPreviewModel& model, bool isDark) {
  return agentIslandMascotPreviewGridView({model.mascotSize.get(), model.zoom.get(), isDark})
      .environment(kAgentIslandMascotAnimationsActive, model.animationsActive.get())
      .environment(kAgentIslandMascotAnimationEpoch, model.animationEpoch.get());
}

View labeledGrid(const AgentIslandMascotPreviewModel& model, std::string title, bool isDark) {
  return ui::vStack({ui::text(std::move(title), oneLine())
                         .font(Font::system(12, FontWeight::bold, FontDesign::monospaced))
                         .foregroundColor(kSecondary),
                     gridFor(model, isDark)},
                    ui::HorizontalAlignment::leading(), 12);
}

std::vector<View> grids(const AgentIslandMascotPreviewModel& model) {
  switch (model.appearance.get()) {
    case AgentIslandMascotPreviewAppearance::dark: return {gridFor(model, true)};
    case AgentIslandMascotPreviewAppearance::light: return {gridFor(model, false)};
    case AgentIslandMascotPreviewAppearance::both:
      return {labeledGrid(model, "Dark", true), labeledGrid(model, "Light", false)};
  }
  return {};
}

// Scrolls both ways: a horizontal scroll view inside a vertical one, each keeping its position.
View content(const AgentIslandMascotPreviewModel& model) {
  auto stack = ui::vStack(grids(model), ui::HorizontalAlignment::leading(), 28).padding(24);
  return ui::component("AgentIslandMascotPreviewScroll", [stack](ui::Component& c) {
    auto across = c.state<double>("across", 0);
    auto down = c.state<double>("down", 0);
    return ui::scrollView(ui::scrollView(stack, across, ui::Axis::horizontal), down, ui::Axis::vertical);
  });
}

}  // namespace

template <class Value>
View agentIslandPreviewChoice(const std::vector<AgentIslandPreviewOption<Value>>& options, const Value& selection,
                              std::function<void(const Value&)> select) {
  std::vector<View> segments;
  for (const auto& option : options) {
    const bool selected = option.value == selection;
    auto label = ui::text(option.label, oneLine())
                     .font(Font::system(11, selected ? FontWeight::semibold : FontWeight::regular))
                     .fixedSize(true, false)
                     .padding(ui::EdgeInsets{3, 8, 3, 8})
                     .background(ui::fill(ui::Shape::roundedRectangle(6, ui::CornerStyle::continuous),
                                          selected ? kAccent.opacity(0.24) : Color::primary().opacity(0.06)));
    auto segment = ui::button([select, value = option.value] { select(value); },
                              [label](bool) { return label; })
                       .accessibilityLabel(option.label);
    segments.push_back(selected ? segment.accessibilityAddTraits(ui::AccessibilityTrait::selected) : segment);
  }
  return ui::hStack(std::move(segments), ui::VerticalAlignment::center(), 4);
}

template View agentIslandPreviewChoice<double>(const std::vector<AgentIslandPreviewOption<double>>&, const double&,
                                               std::function<void(const double&)>);
template View agentIslandPreviewChoice<bool>(const std::vector<AgentIslandPreviewOption<bool>>&, const bool&,
                                             std::function<void(const bool&)>);
template View agentIslandPreviewChoice<AgentIslandMascotPreviewAppearance>(
    const std::vector<AgentIslandPreviewOption<AgentIslandMascotPreviewAppearance>>&,
    const AgentIslandMascotPreviewAppearance&, std::function<void(const AgentIslandMascotPreviewAppearance&)>);

double agentIslandMascotPreviewTileSide(double size, double zoom) { return size * zoom + 24; }

double agentIslandMascotPreviewNameDrop(double size, double zoom) { return std::max(size * zoom * 0.5 - 8, 0.0); }

View agentIslandMascotPreviewCellView(const AgentIslandMascotPreviewCell& cell) {
  const double side = agentIslandMascotPreviewTileSide(cell.size, cell.zoom);
  const auto shape = ui::Shape::roundedRectangle(12, ui::CornerStyle::continuous);
  auto tile = ui::zStack({ui::fill(shape, Color::white(cell.isDark ? 0.06 : 0.97)),
                          ui::strokeBorder(shape, Color::white(cell.isDark ? 1 : 0, 0.1)),
                          agentIslandMascotView(cell.skin, cell.state, cell.size).scaleEffect(cell.zoom)})
                  .frame(side, side);
  return ui::vStack({tile, ui::text(cell.label, oneLine())
                               .font(Font::system(10, FontWeight::medium, FontDesign::monospaced))
                               .foregroundColor(kSecondary)
                               .fixedSize()},
                    ui::HorizontalAlignment::center(), 6);
}

View agentIslandMascotPreviewGridView(const AgentIslandMascotPreviewGrid& grid) {
  std::vector<View> rows;
  for (const auto skinId : AgentIslandMascotCatalog::skins) {
    const std::string skin(skinId);
    const bool sprite = AgentIslandMascotCatalog::spriteConfig(skin).has_value();
    std::vector<View> row{
        ui::vStack({ui::text(skin, oneLine())
                        .font(Font::system(12, FontWeight::semibold, FontDesign::monospaced))
                        .foregroundColor(Color::primary()),
                    ui::text(sprite ? "sprite" : "vector", oneLine()).font(Font::system(9)).foregroundColor(kTertiary)},
                   ui::HorizontalAlignment::leading(), 2)
            .padding(ui::EdgeInsets{agentIslandMascotPreviewNameDrop(grid.size, grid.zoom), 0, 0, 0})
            .frame(96, std::nullopt, ui::Alignment::topLeading())};
    for (const auto& entry : agentIslandMascotPreviewStates) {
      row.push_back(agentIslandMascotPreviewCellView(
          {skin, entry.state, std::string(entry.label), grid.size, grid.zoom, grid.isDark}));
    }
    rows.push_back(ui::hStack(std::move(row), ui::VerticalAlignment::top(), 16).id(skin));
  }
  return ui::vStack(std::move(rows), ui::HorizontalAlignment::leading(), 18);
}

View agentIslandMascotPreviewView(AgentIslandMascotPreviewModel& model) {
  auto* m = &model;
  return ui::component("AgentIslandMascotPreviewView", [m](ui::Component& c) {
    c.observe(m->appearance);
    c.observe(m->mascotSize);
    c.observe(m->zoom);
    c.observe(m->animationsActive);
    c.observe(m->animationEpoch);
    c.onAppear([m] { m->resetChoices(); });
    return ui::vStack({toolbar(*m), ui::fillRect(Color::primary().opacity(0.1)).frame(std::nullopt, 1), content(*m)},
                      ui::HorizontalAlignment::center(), 0)
        .background(ui::fillRect(kWindowBackground))
        .frame(ui::FlexibleFrame{.minWidth = kAgentIslandMascotPreviewMinWidth,
                                 .idealWidth = std::nullopt,
                                 .maxWidth = ui::kInfinity,
                                 .minHeight = kAgentIslandMascotPreviewMinHeight,
                                 .idealHeight = std::nullopt,
                                 .maxHeight = ui::kInfinity,
                                 .alignment = ui::Alignment::top()});
  });
}

}  // namespace notchbar
