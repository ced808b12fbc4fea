// The program's side of event monitors: handles that take their monitor out when destroyed.

#include "platform/event_monitors.h"

#include "platform/sim/app_shell_facet.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

class SimEventMonitor final : public app::EventMonitor {
 public:
  explicit SimEventMonitor(std::shared_ptr<MonitorRecord> record) : record_(std::move(record)) {}
  ~SimEventMonitor() override {
    withAppShell([&](AppShellFacet& f) { f.removeMonitor(record_); });
  }
  SimEventMonitor(const SimEventMonitor&) = delete;
  SimEventMonitor& operator=(const SimEventMonitor&) = delete;

 private:
  std::shared_ptr<MonitorRecord> record_;
};

std::unique_ptr<app::EventMonitor> monitorFor(std::shared_ptr<MonitorRecord> record) {
  if (!record) return nullptr;
  return std::make_unique<SimEventMonitor>(std::move(record));
}

}  // namespace
}  // namespace platform::sim

namespace platform::app {

std::unique_ptr<EventMonitor> addGlobalMonitor(EventTypeMask mask, GlobalMonitorHandler handler) {
  return sim::monitorFor(sim::withAppShell([&](sim::AppShellFacet& f) {
    return f.addMonitor(sim::MonitorKind::global, mask, std::move(handler), {});
  }));
}

std::unique_ptr<EventMonitor> addLocalMonitor(EventTypeMask mask, LocalMonitorHandler handler) {
  return sim::monitorFor(sim::withAppShell([&](sim::AppShellFacet& f) {
    return f.addMonitor(sim::MonitorKind::local, mask, {}, std::move(handler));
  }));
}

Point mouseLocation() {
  const auto at = sim::pointerLocation();
  return topLeftToScreenSpace(Rect{at.x, at.y, 0, 0}, currentScreens()).origin();
}

std::uint32_t pressedMouseButtons() { return sim::mouseButtonsDown(); }

std::optional<InputEvent> currentEvent() {
  return sim::withAppShell([](sim::AppShellFacet& f) { return f.currentEvent(); });
}

}  // namespace platform::app
