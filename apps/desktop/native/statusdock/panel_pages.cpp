#include "apps/desktop/native/statusdock/panel_pages.h"

#include <array>

#include "apps/desktop/native/statusdock/panel/detail_page.h"
#include "apps/desktop/native/statusdock/panel/gate_page.h"
#include "apps/desktop/native/statusdock/panel/main_page.h"
#include "apps/desktop/native/statusdock/panel/manage_page.h"
#include "apps/desktop/native/statusdock/panel/usage_page.h"

namespace statusdock {
namespace {

ui::View mainOrGate(const PageContext& p) {
  return p.view.gate ? panel::gatePage(p.store, p.view) : panel::mainPage(p.store, p.view);
}

ui::View detail(const PageContext& p) {
  const auto found = p.view.details.find(p.shown.detailId());
  if (found == p.view.details.end()) return ui::emptyView();
  return panel::detailPage(p.store, found->second);
}

ui::View manage(const PageContext& p) { return panel::managePage(p.store, p.view); }
ui::View usage(const PageContext& p) { return panel::usagePage(p.store, p.view); }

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
