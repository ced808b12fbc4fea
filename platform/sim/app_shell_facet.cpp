// The application shell facet's state: the application's policy, launch, end and appearance,
// and the monitors. Scenario section "appShell": {"appearance": "light", "refuseGlobalMonitors":
// false, "refuseLocalMonitors": false}; `set` takes the same fields. Documented in
// docs/simulated-desktop/app-shell.md.

#include "platform/sim/app_shell_facet.h"

#include <algorithm>

namespace platform::sim {
namespace {

const char* policyName(app::ActivationPolicy policy) {
  switch (policy) {
    case app::ActivationPolicy::regular: return "regular";
    case app::ActivationPolicy::accessory: return "accessory";
    case app::ActivationPolicy::prohibited: return "prohibited";
  }
  return "regular";
}

const char* appearanceName(app::Appearance appearance) {
  return appearance == app::Appearance::dark ? "dark" : "light";
}

base::Json appearanceJson(std::optional<app::Appearance> appearance) {
  return appearance ? base::Json(appearanceName(*appearance)) : base::Json(nullptr);
}

base::Json monitorJson(const MonitorRecord& monitor) {
  return {{"id", monitor.id}, {"kind", monitor.kind == MonitorKind::global ? "global" : "local"}, {"mask", monitor.mask}};
}

}  // namespace

std::optional<std::string> AppShellFacet::load(const base::Json& section) {
  addPostedEventListener(desktop(), [this](const PostedEvent& posted) { route(posted); });
  return apply(section);
}

std::optional<std::string> AppShellFacet::apply(const base::Json& fields) {
  base::FieldReader reader(fields);
  const auto appearance = reader.optional<std::string>("appearance");
  const auto refuseGlobal = reader.optional<bool>("refuseGlobalMonitors");
  const auto refuseLocal = reader.optional<bool>("refuseLocalMonitors");
  if (!reader.ok()) return reader.error();
  if (appearance && *appearance != "light" && *appearance != "dark") return "appearance: expected \"light\" or \"dark\"";
  if (appearance) systemAppearance_ = *appearance == "dark" ? app::Appearance::dark : app::Appearance::light;
  if (refuseGlobal) refuseGlobalMonitors_ = *refuseGlobal;
  if (refuseLocal) refuseLocalMonitors_ = *refuseLocal;
  return std::nullopt;
}

base::Json AppShellFacet::set(const base::Json& request) {
  if (auto error = apply(request)) return {{"error", *error}};
  return base::Json::object();
}

base::Json AppShellFacet::dump() const {
  base::Json monitors = base::Json::array();
  for (const auto& monitor : monitors_) monitors.push_back(monitorJson(*monitor));
  return {{"activationPolicy", policyName(policy_)},
          {"launched", launched_},
          {"terminated", terminated_},
          {"appearance", appearanceName(systemAppearance_)},
          {"forcedAppearance", appearanceJson(forcedAppearance_)},
          {"effectiveAppearance", appearanceName(effectiveAppearance())},
          {"refuseGlobalMonitors", refuseGlobalMonitors_},
          {"refuseLocalMonitors", refuseLocalMonitors_},
          {"monitors", std::move(monitors)}};
}

bool AppShellFacet::setActivationPolicy(app::ActivationPolicy policy) {
  if (policy_ == policy) return true;
  policy_ = policy;
  desktop().log("app-activation-policy", {{"policy", policyName(policy)}});
  return true;
}

void AppShellFacet::launched() {
  launched_ = true;
  desktop().log("app-launched", {{"policy", policyName(policy_)}});
}

void AppShellFacet::terminated() {
  terminated_ = true;
  desktop().log("app-terminated", {{"status", 0}});
}

void AppShellFacet::setForcedAppearance(std::optional<app::Appearance> appearance) {
  if (forcedAppearance_ == appearance) return;
  forcedAppearance_ = appearance;
  desktop().log("app-appearance", {{"forced", appearanceJson(appearance)}, {"effective", appearanceName(effectiveAppearance())}});
}

std::shared_ptr<MonitorRecord> AppShellFacet::addMonitor(MonitorKind kind, app::EventTypeMask mask,
                                                         app::GlobalMonitorHandler global,
                                                         app::LocalMonitorHandler local) {
  if (kind == MonitorKind::global ? refuseGlobalMonitors_ : refuseLocalMonitors_) return nullptr;
  auto monitor = std::make_shared<MonitorRecord>();
  monitor->id = nextMonitorId_++;
  monitor->kind = kind;
  monitor->mask = mask;
  monitor->global = std::move(global);
  monitor->local = std::move(local);
  monitors_.push_back(monitor);
  desktop().log("monitor-added", monitorJson(*monitor));
  return monitor;
}

void AppShellFacet::removeMonitor(const std::shared_ptr<MonitorRecord>& monitor) {
  monitor->removed = true;
  std::erase(monitors_, monitor);
  desktop().log("monitor-removed", {{"id", monitor->id}});
}

void AppShellFacet::consumed(std::uint64_t sequence, std::uint64_t monitorId) {
  desktop().log("event-consumed", {{"seq", sequence}, {"monitor", monitorId}});
}

SIMDESK_FACET(AppShellFacet);

}  // namespace platform::sim
