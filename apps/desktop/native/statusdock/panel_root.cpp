// The page router: which page the panel shows, at the panel's width, with the slide between
// pages, over what every page shares (the backdrop, the rounded border and clip, the default
// text colour and the view's locale).

#include "apps/desktop/native/statusdock/panel_root.h"

#include <any>
#include <memory>
#include <string>

#include "apps/desktop/native/statusdock/logos.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/gate_page.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/main_page.h"
#include "apps/desktop/native/statusdock/panel/page_height.h"
#include "apps/desktop/native/statusdock/panel/panel_assets.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock {
namespace {

using panel::color;

constexpr double kCornerRadius = 20;

ui::FlexibleFrame filling(ui::Alignment alignment) {
  ui::FlexibleFrame frame;
  frame.maxWidth = ui::kInfinity;
  frame.maxHeight = ui::kInfinity;
  frame.alignment = alignment;
  return frame;
}

ui::View glow(const PanelColor& tint, ui::UnitPoint centre, double radius) {
  return ui::fillRect(ui::RadialGradient{{{color(tint), 0}, {ui::Color::clear(), 1}}, centre, 0, radius});
}

ui::View spinner() {
  return ui::component("Spinner", [](ui::Component& c) {
    ui::State<double> angle = c.state("angle", 0.0);
    c.onAppear([angle] { angle.set(360, ui::Animation::linear(1).repeatForever(false)); });
    ui::StrokeStyle arc;
    arc.lineWidth = 2;
    arc.cap = ui::LineCap::round;
    return ui::stroke(ui::Shape::circle().trimmed(0, 0.75), color(Palette::ink3), arc)
        .frame(16, 16)
        .rotationEffect(*angle)
        .accessibilityLabel("Loading");
  });
}

// The detail, usage and manage pages until they are drawn: the page's name, reporting its
// height so that the panel takes its size.
template <class Writer>
ui::View placeholderPage(const std::string& name, ui::Published<double, Writer>& height) {
  const auto key = panel::heightKey("placeholder");
  return panel::measured(ui::text(name).font(ui::Font::system(13)).foregroundColor(color(Palette::ink3)).padding(24), key)
      .frame(filling(ui::Alignment::top()))
      .onPreferenceChange(key, [&height](const double& h) { panel::reportHeight(height, panel::wantedHeight(0, h, 0)); });
}

ui::View page(MenubarStore& store, const MBView& view, StatusController& controller, const Page& shown, int slot) {
  const panel::LogoFn logo = [&logos = controller.logos()](const std::string& svg, ui::Color tint, double size) {
    return logoView(logos, svg, tint, size);
  };
  switch (slot) {
    case 1:
      if (shown.kind() != Page::Kind::main) return ui::emptyView();
      return view.gate ? panel::gatePage(store, view, controller) : panel::mainPage(store, view, controller, logo);
    case 2:
      if (!shown.isDetail() || !view.details.contains(shown.detailId())) return ui::emptyView();
      return placeholderPage("detail: " + shown.detailId(), store.detailContentHeight);
    case 3:
      if (shown.kind() != Page::Kind::manage) return ui::emptyView();
      return placeholderPage("manage", store.manageContentHeight);
    default:
      if (shown.kind() != Page::Kind::usage) return ui::emptyView();
      return placeholderPage("usage", store.usageContentHeight);
  }
}

}  // namespace

ui::View panelBackdrop() {
  return ui::zStack({ui::fillRect(color(Palette::panelTint)), glow(Palette::panelGlow, ui::UnitPoint::topLeading(), 240),
                     glow(Palette::panelGlow2, ui::UnitPoint{1.0, 0.18}, 220)})
      .allowsHitTesting(false);
}

ui::View panelRoot(MenubarStore& store, StatusController& controller) {
  const panel::PanelAssets& assets = panel::PanelAssets::process();
  auto wordmark = std::make_shared<const panel::WordmarkImages>(assets.wordmark);
  return ui::component("PanelRoot", [&store, &controller, numbers = assets.numbers, wordmark](ui::Component& c) {
    c.observe(store.panelVisible);
    c.observe(store.view);
    c.observe(store.narrowWidth);
    c.observe(store.fillToken);
    c.observe(store.shortLayout);
    // A change of page is announced with the animation the store made it with.
    c.observe(store.page);
    const Page& shown = store.page.get();

    const std::optional<MBView>& view = store.view.get();
    ui::View content;
    if (!store.panelVisible.get()) {
      content = ui::emptyView();
    } else if (!view) {
      content = spinner();
    } else {
      const double width = store.narrowWidth.get();
      const ui::Transition sideways =
          ui::Transition::offset(-0.3 * width, 0).combined(ui::Transition::opacity());
      const ui::Transition pushed = ui::Transition::move(ui::Edge::trailing).combined(ui::Transition::opacity());
      std::vector<ui::View> slots;
      for (int slot = 1; slot <= 4; ++slot) {
        ui::View p = page(store, *view, controller, shown, slot);
        if (p.isEmpty()) {
          slots.push_back(ui::emptyView());
          continue;
        }
        slots.push_back(p.frame(width, std::nullopt, ui::Alignment::top()).transition(slot == 1 ? sideways : pushed));
      }
      content = ui::zStack(std::move(slots), ui::Alignment::topTrailing());
    }
    ui::StrokeStyle border;
    border.lineWidth = 0.5;
    const ui::Shape outline = ui::Shape::roundedRectangle(kCornerRadius);
    const std::string locale = view ? view->locale : "en";
    return content.frame(filling(ui::Alignment::topTrailing()))
        .background(panelBackdrop())
        .overlay(ui::strokeBorder(outline, color(Palette::edge), border).allowsHitTesting(false))
        .clipShape(outline)
        .foregroundColor(color(Palette::ink))
        // Set as a value, so a rebuild with the same locale keeps the panel as it was placed.
        .environmentValue("locale", [locale](ui::Environment& e) { e.locale = locale; }, std::any(locale),
                          ui::equalityOf<std::string>())
        .environment(panel::kNumFontKey, numbers)
        .environment(panel::kWordmarkKey, wordmark);
  });
}

}  // namespace statusdock
