// Ordering this application's windows relative to another window: ordered in as orderFront
// does, then moved in the window server's list to stand directly in front of the other one.

#include "platform/window_order.h"

#include <algorithm>

#include "platform/sim/app_shell_facet.h"
#include "platform/sim/windows_facet.h"

namespace platform::app {
namespace {

// Whether the list shows `number` directly in front of `relativeTo` already.
bool standsDirectlyInFront(const std::vector<sim::SimWindow>& list, std::uint32_t number, std::uint32_t relativeTo) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const sim::SimWindow& w) { return w.info.number == number; });
  return it != list.end() && std::next(it) != list.end() && std::next(it)->info.number == relativeTo;
}

}  // namespace

void orderWindowAbove(Window& window, std::uint32_t relativeTo) {
  sim::withAppShell([&](sim::AppShellFacet& shell) {
    auto record = shell.window(window.windowNumber());
    if (!record) return;
    auto& desktop = sim::Desktop::instance();
    auto& list = desktop.facet<sim::WindowsFacet>();
    // Asked again on every pass of a program that keeps a panel on another window: where it
    // stands already, nothing changes.
    if (record->visible && standsDirectlyInFront(list.windows(), record->number, relativeTo)) return;
    shell.orderFront(*record);
    if (list.moveInFrontOf(record->number, relativeTo)) {
      desktop.log("window-ordered-above", {{"window", record->number}, {"relativeTo", relativeTo}});
    }
  });
}

}  // namespace platform::app
