#include "apps/desktop/native/statusdock/panel/gate_page.h"

#include <cmath>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/main_page.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_height.h"
#include "apps/desktop/native/statusdock/panel/wordmark.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

ui::View gateContent(MenubarStore& store, const MBView& view, const std::shared_ptr<const PanelActions>& actions,
                     const ui::State<double>& asked) {
  ui::TextStyle title;
  title.tracking = -0.3;
  ui::TextStyle body;
  body.lineSpacing = 2;
  std::vector<ui::View> stack{
      wordmark().frame(std::nullopt, kWordmarkHeight).padding(ui::EdgeInsets{18, 18, 0, 18}),
      remoteControlBlock(store, view, actions, ui::EdgeInsets{8, 8, 4, 8}),
      ui::symbol("person.crop.circle")
          .font(ui::Font::system(26))
          .foregroundColor(color(Palette::ink3))
          .padding(ui::EdgeInsets{22, 20, 10, 20}),
      ui::text(store.s("gateTitle"), title)
          .font(ui::Font::system(19, ui::FontWeight::semibold))
          .fixedSize(false, true)
          .accessibilityAddTraits(ui::AccessibilityTrait::header)
          .padding(ui::EdgeInsets::horizontal(20)),
      ui::text(store.s("gateBody"), body)
          .font(ui::Font::system(12.5))
          .foregroundColor(color(Palette::ink3))
          .fixedSize(false, true)
          .padding(ui::EdgeInsets{6, 20, 0, 20}),
      ui::hStack({openAppPill(store, actions), ui::spacer(0), settingsGear(store)}, ui::VerticalAlignment::center(), 6)
          .padding(ui::EdgeInsets{20, 12, 12, 10}),
  };
  const auto content = heightKey("gate");
  ui::View page = ui::vStack(std::move(stack), ui::HorizontalAlignment::leading(), 0).fixedSize(false, true);
  return askingHeight(measured(page, content)
                          .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::topLeading()))
                          .onPreferenceChange(content, [asked](const double& h) { askHeight(asked, std::ceil(h + 1)); }),
                      *asked);
}

}  // namespace

ui::View gatePage(MenubarStore& store, const MBView& view) {
  return ui::component("GatePage", [&store, view](ui::Component& c) {
    return gateContent(store, view, panelActions(c.environment()), c.state("askedHeight", 0.0));
  });
}

}  // namespace statusdock::panel
