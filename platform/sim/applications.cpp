// The applications facet: running applications and the frontmost one, from the scenario's
// "applications" section. This process is always running; "self" names it wherever a process
// id is expected. {"cmd":"set","facet":"applications","frontmost": pid | "self" | null}
// changes the frontmost application, and a "running" list replaces the others.
//
// An activation that an application delays is kept as pending and takes effect when anyone
// looks at the front once its time has come, so no timer is needed and a virtual clock that
// advances by itself crosses the delay without real waiting.

#include <errno.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "platform/sim/app_shell_facet.h"
#include "platform/sim/applications_facet.h"
#include "platform/sim/peers_facet.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/system_processes.h"

namespace platform::sim {
namespace {

std::optional<ActivationPolicy> policyFromJson(const base::Json& json) {
  if (json == "regular") return ActivationPolicy::regular;
  if (json == "accessory") return ActivationPolicy::accessory;
  if (json == "prohibited") return ActivationPolicy::prohibited;
  return std::nullopt;
}

// "activation": "immediate" (default), "refused", or a delay in seconds.
std::optional<SimApplication> applicationFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  SimApplication sim;
  sim.app = RunningApplication{reader.required<ProcessId>("pid"), reader.required<std::string>("name"),
                               reader.optionalOr<std::string>("bundleId", ""),
                               reader.optionalOr<std::string>("executable", "")};
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  if (auto it = json.find("activationPolicy"); it != json.end()) {
    const auto policy = policyFromJson(*it);
    if (!policy) {
      error = "activationPolicy: expected \"regular\", \"accessory\" or \"prohibited\"";
      return std::nullopt;
    }
    sim.app.activationPolicy = *policy;
  }
  if (auto it = json.find("activation"); it != json.end()) {
    if (*it == "immediate") {
      sim.activationDelay = 0.0;
    } else if (*it == "refused") {
      sim.activationDelay.reset();
    } else if (auto delay = base::jsonNumber(*it); delay && *delay >= 0) {
      sim.activationDelay = *delay;
    } else {
      error = "activation: expected \"immediate\", \"refused\" or a delay in seconds";
      return std::nullopt;
    }
  }
  return sim;
}

// A process id, or "self" for this process.
std::optional<ProcessId> pidFromJson(const base::Json& json) {
  if (json == "self") return static_cast<ProcessId>(::getpid());
  return base::jsonInteger<ProcessId>(json);
}

base::Json pidJson(const std::optional<ProcessId>& pid) { return pid ? base::Json(*pid) : base::Json(nullptr); }

}  // namespace

base::Json ApplicationsFacet::defaultScenario() const {
  return base::Json::parse(R"({
    "running": [
      {"pid": 401, "name": "Finder", "bundleId": "com.apple.finder"},
      {"pid": 502, "name": "Notes", "bundleId": "com.apple.Notes"},
      {"pid": 503, "name": "Safari", "bundleId": "com.apple.Safari"},
      {"pid": 504, "name": "Terminal", "bundleId": "com.apple.Terminal"}
    ],
    "frontmost": 502
  })");
}

std::optional<std::string> ApplicationsFacet::load(const base::Json& section) { return apply(section); }

// Only a front that programs changed is kept; otherwise each process starts from the scenario.
void ApplicationsFacet::restore(const base::Json& saved) {
  if (!saved.is_object() || !saved.contains("frontmost")) return;
  frontmost_ = saved["frontmost"].is_null() ? std::nullopt : base::jsonInteger<ProcessId>(saved["frontmost"]);
  changedByPrograms_ = true;
  noteFront();
}

base::Json ApplicationsFacet::save() const {
  if (!changedByPrograms_) return nullptr;
  return base::Json{{"frontmost", pidJson(frontmost_)}};
}

base::Json ApplicationsFacet::dump() const {
  base::Json list = base::Json::array();
  for (const auto& app : all()) {
    list.push_back(base::Json{{"pid", app.pid}, {"name", app.name}, {"bundleId", app.bundleId}});
  }
  return base::Json{{"running", std::move(list)}, {"frontmost", pidJson(frontmost_)}};
}

base::Json ApplicationsFacet::set(const base::Json& request) {
  const auto before = frontmost_;
  if (auto error = apply(request)) return base::Json{{"error", *error}};
  pending_.reset();
  noteFront();
  desktop().log("frontmost-changed", base::Json{{"pid", pidJson(frontmost_)}});
  if (frontmost_ != before) announceActivation();
  return base::Json{{"ok", true}};
}

RunningApplication ApplicationsFacet::selfApplication() const {
  // A program runs as a command-line tool (no Dock icon, no menus) until it runs as an
  // application or chooses how it takes part.
  return RunningApplication{self_, program_invocation_short_name, "", "",
                            desktop().facet<AppShellFacet>().listedActivationPolicy()};
}

std::vector<RunningApplication> ApplicationsFacet::all() const {
  std::vector<RunningApplication> out;
  for (const auto& sim : running_) out.push_back(sim.app);
  out.push_back(selfApplication());
  for (auto& played : systemProcesses(desktop())) out.push_back(std::move(played.app));
  for (const auto& peer : desktop().facet<PeersFacet>().peers()) {
    if (!std::ranges::any_of(out, [&](const RunningApplication& a) { return a.pid == peer.app.pid; })) {
      out.push_back(peer.app);
    }
  }
  return out;
}

// In the order of all(), so that the first of two applications with one id answers.
std::optional<RunningApplication> ApplicationsFacet::find(ProcessId pid) const {
  for (const auto& sim : running_) {
    if (sim.app.pid == pid) return sim.app;
  }
  if (pid == self_) return selfApplication();
  if (auto played = systemProcess(desktop(), pid)) return std::move(played->app);
  if (const auto* peer = desktop().facet<PeersFacet>().peer(pid)) return peer->app;
  return std::nullopt;
}

bool ApplicationsFacet::isRunning(ProcessId pid) const {
  return std::ranges::any_of(running_, [pid](const SimApplication& sim) { return sim.app.pid == pid; }) ||
         pid == self_ || systemProcess(desktop(), pid).has_value() ||
         desktop().facet<PeersFacet>().peer(pid) != nullptr;
}

std::optional<ProcessId> ApplicationsFacet::frontmostPid() {
  settlePending();
  if (!frontmost_ || !isRunning(*frontmost_)) return std::nullopt;
  return frontmost_;
}

std::optional<RunningApplication> ApplicationsFacet::frontmost() {
  const auto pid = frontmostPid();
  return pid ? find(*pid) : std::nullopt;
}

bool ApplicationsFacet::requestActivation(ProcessId pid, std::string_view how) {
  settlePending();
  if (!find(pid)) return false;
  // This process itself comes when asked, unless it may never be in front.
  std::optional<double> delay = 0.0;
  const bool prohibited = desktop().facet<AppShellFacet>().activationPolicy() == ActivationPolicy::prohibited;
  if (pid == currentProcessId() && prohibited) delay.reset();
  if (const auto* peer = desktop().facet<PeersFacet>().peer(pid);
      peer && peer->app.activationPolicy == ActivationPolicy::prohibited) {
    delay.reset();
  }
  for (const auto& sim : running_) {
    if (sim.app.pid == pid) delay = sim.activationDelay;
  }
  desktop().log("activation-requested", base::Json{{"pid", pid}, {"how", how}, {"time", toSeconds(monotonicNow().time_since_epoch())}});
  if (!delay) return false;
  if (*delay <= 0) {
    changeFrontmost(pid, how);
  } else if (!pending_ || pending_->pid != pid) {
    // An application already on its way forward keeps its time when asked again.
    pending_ = Pending{pid, monotonicNow() + seconds(*delay)};
    noteFront();
  }
  return true;
}

void ApplicationsFacet::bringToFront(ProcessId pid, std::string_view how) {
  if (!find(pid)) return;
  pending_.reset();
  noteFront();
  changeFrontmost(pid, how);
}

void ApplicationsFacet::settlePending() {
  if (!pending_ || monotonicNow() < pending_->due) return;
  const ProcessId pid = pending_->pid;
  pending_.reset();
  noteFront();
  changeFrontmost(pid, "delayed");
}

void ApplicationsFacet::changeFrontmost(std::optional<ProcessId> pid, std::string_view how) {
  const bool changed = transact([&] {
    if (frontmost_ == pid) return false;
    frontmost_ = pid;
    changedByPrograms_ = true;
    return true;
  });
  noteFront();
  if (!changed) return;
  desktop().log("frontmost-changed",
                base::Json{{"pid", pidJson(pid)}, {"how", how}, {"time", toSeconds(monotonicNow().time_since_epoch())}});
  announceActivation();
}

void ApplicationsFacet::announceActivation() {
  if (!frontmost_) return;
  desktop().facet<AppShellFacet>().post(app::NotificationCenter::workspace,
                                        {std::string(app::kDidActivateApplication), {{"pid", *frontmost_}}});
}

// Applies the fields present; nothing changes when one of them is malformed.
std::optional<std::string> ApplicationsFacet::apply(const base::Json& section) {
  if (!section.is_object()) return "expected an object";
  auto running = running_;
  auto frontmost = frontmost_;
  if (auto it = section.find("running"); it != section.end()) {
    if (!it->is_array()) return "running: expected an array";
    running.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
      std::string error;
      auto app = applicationFromJson((*it)[i], error);
      if (!app) return "running: [" + std::to_string(i) + "]: " + error;
      running.push_back(std::move(*app));
    }
  }
  if (auto it = section.find("frontmost"); it != section.end()) {
    if (it->is_null()) {
      frontmost.reset();
    } else if (auto pid = pidFromJson(*it)) {
      frontmost = *pid;
    } else {
      return "frontmost: expected a process id, \"self\" or null";
    }
  }
  running_ = std::move(running);
  frontmost_ = frontmost;
  noteFront();
  return std::nullopt;
}

std::optional<bool> ApplicationsFacet::isFrontmostWithoutLock(ProcessId pid) const {
  const std::int64_t front = shownFront_.load(std::memory_order_acquire);
  if (front == kAskUnderLock) return std::nullopt;
  if (front != pid) return false;
  // This process runs as long as it asks; whether another runs is for the lock to tell.
  if (pid != self_) return std::nullopt;
  return true;
}

void ApplicationsFacet::noteFront() {
  const std::int64_t front = pending_ ? kAskUnderLock : frontmost_ ? std::int64_t{*frontmost_} : kNoFront;
  shownFront_.store(front, std::memory_order_release);
}

SIMDESK_FACET(ApplicationsFacet);

}  // namespace platform::sim

namespace platform {

using sim::ApplicationsFacet;

std::vector<RunningApplication> runningApplications() {
  return sim::withFacet<ApplicationsFacet>([](ApplicationsFacet& facet) { return facet.all(); });
}

std::vector<RunningApplication> runningApplicationsWithBundleId(std::string_view bundleId) {
  std::vector<RunningApplication> out;
  if (bundleId.empty()) return out;
  for (auto& app : runningApplications()) {
    if (app.bundleId == bundleId) out.push_back(std::move(app));
  }
  return out;
}

std::optional<RunningApplication> runningApplication(ProcessId pid) {
  return sim::withFacet<ApplicationsFacet>([&](ApplicationsFacet& facet) { return facet.find(pid); });
}

std::optional<RunningApplication> frontmostApplication() {
  return sim::withFacet<ApplicationsFacet>([](ApplicationsFacet& facet) { return facet.frontmost(); });
}

bool activateApplication(ProcessId pid, ActivationOptions options) {
  return sim::withFacet<ApplicationsFacet>([&](ApplicationsFacet& facet) {
    return facet.requestActivation(pid, options.ignoringOtherApps ? "activate-ignoring-other-apps" : "activate");
  });
}

namespace {

// Asked on every event by whatever follows input, and getpid is a system call each time; the
// child of a fork asks afresh.
std::atomic<ProcessId> knownProcessId{0};

void forgetProcessId() { knownProcessId.store(0, std::memory_order_relaxed); }

}  // namespace

ProcessId currentProcessId() {
  ProcessId pid = knownProcessId.load(std::memory_order_relaxed);
  if (pid == 0) [[unlikely]] {
    static const bool watchingForks = ::pthread_atfork(nullptr, nullptr, forgetProcessId) == 0;
    (void)watchingForks;
    pid = static_cast<ProcessId>(::getpid());
    knownProcessId.store(pid, std::memory_order_relaxed);
  }
  return pid;
}

}  // namespace platform
