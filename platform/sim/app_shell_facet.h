#pragma once
// The application shell facet: this process as an application (activation policy, launch and
// end, appearance) and the event monitors through which it watches input. Input reaches it
// from the event path: every event delivered to the session is routed, under the world lock,
// either to this application (an event over one of its windows, a key while it is active, an
// event posted to this process) or to another one, and the matching monitors are handed the
// event on the main queue.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/event_monitors.h"
#include "platform/sim/desktop.h"
#include "platform/sim/events_facet.h"

namespace platform::sim {

enum class MonitorKind { global, local };

// One monitor as the world keeps it. `removed` is read on the main thread, where the handler
// runs, without the world lock.
struct MonitorRecord {
  std::uint64_t id = 0;
  MonitorKind kind = MonitorKind::global;
  app::EventTypeMask mask = 0;
  app::GlobalMonitorHandler global;
  app::LocalMonitorHandler local;
  std::atomic<bool> removed{false};
};

class AppShellFacet final : public Facet {
 public:
  std::string_view name() const override { return "appShell"; }
  std::optional<std::string> load(const base::Json& section) override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;

  // The application.
  bool setActivationPolicy(app::ActivationPolicy policy);
  app::ActivationPolicy activationPolicy() const { return policy_; }
  void launched();
  void terminated();
  app::Appearance effectiveAppearance() const { return forcedAppearance_.value_or(systemAppearance_); }
  void setForcedAppearance(std::optional<app::Appearance> appearance);
  std::optional<app::Appearance> forcedAppearance() const { return forcedAppearance_; }

  // Monitors: none when the scenario refuses the kind.
  std::shared_ptr<MonitorRecord> addMonitor(MonitorKind kind, app::EventTypeMask mask, app::GlobalMonitorHandler global,
                                            app::LocalMonitorHandler local);
  void removeMonitor(const std::shared_ptr<MonitorRecord>& monitor);
  // A local monitor consumed an event; logged.
  void consumed(std::uint64_t sequence, std::uint64_t monitorId);

  // The event the application is dispatching now, set on the main thread around a dispatch.
  std::optional<app::InputEvent> currentEvent() const { return current_; }
  void setCurrentEvent(std::optional<app::InputEvent> event) { current_ = std::move(event); }

 private:
  std::optional<std::string> apply(const base::Json& fields);
  void route(const PostedEvent& posted);

  app::ActivationPolicy policy_ = app::ActivationPolicy::regular;
  bool launched_ = false;
  bool terminated_ = false;
  app::Appearance systemAppearance_ = app::Appearance::light;
  std::optional<app::Appearance> forcedAppearance_;
  bool refuseGlobalMonitors_ = false;
  bool refuseLocalMonitors_ = false;
  std::vector<std::shared_ptr<MonitorRecord>> monitors_;  // in the order they were added
  std::uint64_t nextMonitorId_ = 1;
  std::optional<app::InputEvent> current_;
};

// Runs `work` on the facet under the world lock.
template <class Work>
auto withAppShell(Work&& work) {
  return withFacet<AppShellFacet>(std::forward<Work>(work));
}

}  // namespace platform::sim
