// The page router: which page the panel shows, at the panel's width, with the slide between
// pages, over what every page shares (the backdrop, the rounded border and clip, the default
// text colour and the view's locale).

#include "apps/desktop/native/statusdock/panel_root.h"

#include <any>
#include <memory>
#include <string>
#include <variant>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel_pages.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/panel_assets.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/filling_frame.h"
#include "ui/shape_view.h"
#include "ui/still_layer.h"
#include "ui/text_view.h"

namespace statusdock {
namespace {

using panel::color;

constexpr double kCornerRadius = 20;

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
        .frame(panel::kSpinnerSize, panel::kSpinnerSize)
        .rotationEffect(*angle)
        .accessibilityLabel("Loading");
  });
}

}  // namespace

ui::View panelBackdrop() {
  // Two gradients across the whole panel cost far more than painting their pixels: drawn into a
  // layer once per size and appearance, they are painted from it under pages that move. The same
  // views from build to build (the body runs once) keep the layer when the router builds again.
  return ui::component("PanelBackdrop", std::monostate{}, [](ui::Component&, const std::monostate&) {
    return ui::stillLayer(ui::zStack({ui::fillRect(color(Palette::panelTint)),
                                      glow(Palette::panelGlow, ui::UnitPoint::topLeading(), 240),
                                      glow(Palette::panelGlow2, ui::UnitPoint{1.0, 0.18}, 220)}))
        .allowsHitTesting(false);
  });
}

ui::View panelRoot(MenubarStore& store, std::shared_ptr<const panel::PanelActions> actions) {
  const panel::PanelAssets& assets = panel::PanelAssets::process();
  auto wordmark = std::make_shared<const panel::WordmarkImages>(assets.wordmark);
  return ui::component("PanelRoot", [&store, actions = std::move(actions), numbers = assets.numbers,
                                     wordmark](ui::Component& c) {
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
      // No page yet, so no height to ask for.
      content = spinner().idealSize(std::nullopt, 0);
    } else {
      const double width = store.narrowWidth.get();
      const ui::Transition sideways =
          ui::Transition::offset(-0.3 * width, 0).combined(ui::Transition::opacity());
      const ui::Transition pushed = ui::Transition::move(ui::Edge::trailing).combined(ui::Transition::opacity());
      const PageContext context{store, *view, shown};
      std::vector<ui::View> slots;
      for (const PanelPage& row : panelPages()) {
        ui::View p = row.kind == shown.kind() ? row.build(context) : ui::emptyView();
        if (p.isEmpty()) {
          slots.push_back(ui::emptyView());
          continue;
        }
        slots.push_back(p.frame(width, std::nullopt, ui::Alignment::top()).transition(row.slidesOver ? pushed : sideways));
      }
      content = ui::zStack(std::move(slots), ui::Alignment::topTrailing());
    }
    ui::StrokeStyle border;
    border.lineWidth = 0.5;
    const ui::Shape outline = ui::Shape::roundedRectangle(kCornerRadius);
    const std::string locale = view ? view->locale : "en";
    return content.frame(ui::fillingFrame(ui::Alignment::topTrailing()))
        .background(panelBackdrop())
        .overlay(ui::strokeBorder(outline, color(Palette::edge), border).allowsHitTesting(false))
        .clipShape(outline)
        .foregroundColor(color(Palette::ink))
        // Set as a value, so a rebuild with the same locale keeps the panel as it was placed.
        .environmentValue("locale", [locale](ui::Environment& e) { e.locale = locale; }, std::any(locale),
                          ui::equalityOf<std::string>())
        .environment(panel::kNumFontKey, numbers)
        .environment(panel::kWordmarkKey, wordmark)
        .environment(panel::kPanelActionsKey, actions);
  });
}

}  // namespace statusdock
