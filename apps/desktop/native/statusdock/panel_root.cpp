// The panel's content until the pages are drawn: the page the store names, as a caption on the
// panel's own backdrop, so that the panel shows where it is.

#include "apps/desktop/native/statusdock/panel_root.h"

#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/text_view.h"

namespace statusdock {
namespace {

std::string pageName(const Page& page) {
  switch (page.kind()) {
    case Page::Kind::main: return "main";
    case Page::Kind::usage: return "usage";
    case Page::Kind::manage: return "manage";
    case Page::Kind::detail: return "detail:" + page.detailId();
  }
  return {};
}

ui::FlexibleFrame filling(ui::Alignment alignment) {
  ui::FlexibleFrame frame;
  frame.maxWidth = ui::kInfinity;
  frame.maxHeight = ui::kInfinity;
  frame.alignment = alignment;
  return frame;
}

}  // namespace

ui::View panelRoot(MenubarStore& store, StatusController& /*controller*/) {
  return ui::component("PanelRoot", [&store](ui::Component& c) {
    c.observe(store.page);
    c.observe(store.panelVisible);
    c.observe(store.view);
    if (!store.panelVisible.get()) return ui::emptyView();
    const std::string caption = store.view.get() ? pageName(store.page.get()) : "…";
    return ui::text(caption)
        .font(ui::Font::system(13))
        .accessibilityLabel("panel-page")
        .padding(24)
        .frame(filling(ui::Alignment::top()));
  });
}

}  // namespace statusdock
