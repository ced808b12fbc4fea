#include "apps/desktop/native/statusdock/panel_pages.h"

#include <array>
#include <string>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/gate_page.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/main_page.h"
#include "apps/desktop/native/statusdock/panel/manage_page.h"
#include "apps/desktop/native/statusdock/panel/page_height.h"
#include "ui/component.h"
#include "ui/text_view.h"

namespace statusdock {
namespace {

// The detail, usage and manage pages until they are drawn: the page's name, asking for its
// height so that the panel takes its size.
ui::View placeholderPage(const std::string& name) {
  return ui::component("PlaceholderPage", [name](ui::Component& c) {
    const ui::State<double> asked = c.state("askedHeight", 0.0);
    const auto key = panel::heightKey("placeholder");
    ui::FlexibleFrame filling;
    filling.maxWidth = ui::kInfinity;
    filling.maxHeight = ui::kInfinity;
    filling.alignment = ui::Alignment::top();
    return panel::askingHeight(
        panel::measured(
            ui::text(name).font(ui::Font::system(13)).foregroundColor(panel::color(Palette::ink3)).padding(24), key)
            .frame(filling)
            .onPreferenceChange(key, [asked](const double& h) { panel::askHeight(asked, panel::wantedHeight(0, h, 0)); }),
        *asked);
  });
}

ui::View mainOrGate(const PageContext& p) {
  return p.view.gate ? panel::gatePage(p.store, p.view) : panel::mainPage(p.store, p.view);
}

ui::View detail(const PageContext& p) {
  if (!p.view.details.contains(p.shown.detailId())) return ui::emptyView();
  return placeholderPage("detail: " + p.shown.detailId());
}

ui::View manage(const PageContext& p) { return panel::managePage(p.store, p.view); }
ui::View usage(const PageContext&) { return placeholderPage("usage"); }

constexpr std::array kPages{
    PanelPage{Page::Kind::main, HeightRule::own, true, false, mainOrGate},
    PanelPage{Page::Kind::detail, HeightRule::atLeastMain, false, true, detail},
    PanelPage{Page::Kind::manage, HeightRule::ownElseMain, false, true, manage},
    PanelPage{Page::Kind::usage, HeightRule::ownElseMain, false, true, usage},
};

}  // namespace

std::span<const PanelPage> panelPages() { return kPages; }

const PanelPage& panelPage(Page::Kind kind) {
  for (const PanelPage& page : kPages) {
    if (page.kind == kind) return page;
  }
  return kPages.front();
}

}  // namespace statusdock
