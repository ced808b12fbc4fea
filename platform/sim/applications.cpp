// The applications facet: running applications and the frontmost one, from the scenario's
// "applications" section. This process is always running; "self" names it wherever a process
// id is expected. {"cmd":"set","facet":"applications","frontmost": pid | "self" | null}
// changes the frontmost application, and a "running" list replaces the others.

#include <errno.h>
#include <unistd.h>

#include <algorithm>

#include "platform/applications.h"
#include "platform/sim/desktop.h"
#include "platform/sim/screens_json.h"

namespace platform::sim {
namespace {

RunningApplication selfApplication() {
  return RunningApplication{static_cast<ProcessId>(::getpid()), program_invocation_short_name, ""};
}

std::optional<RunningApplication> applicationFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  RunningApplication app{reader.required<ProcessId>("pid"), reader.required<std::string>("name"),
                         reader.optionalOr<std::string>("bundleId", "")};
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return app;
}

// A process id, or "self" for this process.
std::optional<ProcessId> pidFromJson(const base::Json& json) {
  if (json == "self") return static_cast<ProcessId>(::getpid());
  return base::jsonInteger<ProcessId>(json);
}

class ApplicationsFacet final : public Facet {
 public:
  std::string_view name() const override { return "applications"; }

  base::Json defaultScenario() const override {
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

  void load(const base::Json& section) override {
    if (auto error = apply(section)) failScenario("applications", *error);
  }

  base::Json dump() const override {
    base::Json list = base::Json::array();
    for (const auto& app : all()) {
      list.push_back(base::Json{{"pid", app.pid}, {"name", app.name}, {"bundleId", app.bundleId}});
    }
    return base::Json{{"running", std::move(list)},
                      {"frontmost", frontmost_ ? base::Json(*frontmost_) : base::Json(nullptr)}};
  }

  std::optional<base::Json> command(std::string_view cmd, const base::Json& request) override {
    if (cmd != "set") return std::nullopt;
    if (auto error = apply(request)) return base::Json{{"error", *error}};
    desktop().log("frontmost-changed",
                            base::Json{{"pid", frontmost_ ? base::Json(*frontmost_) : base::Json(nullptr)}});
    return base::Json{{"ok", true}};
  }

  std::vector<RunningApplication> all() const {
    auto out = running_;
    out.push_back(selfApplication());
    return out;
  }

  std::optional<RunningApplication> frontmost() const {
    if (!frontmost_) return std::nullopt;
    for (const auto& app : all()) {
      if (app.pid == *frontmost_) return app;
    }
    return std::nullopt;
  }

 private:
  // Applies the fields present; nothing changes when one of them is malformed.
  std::optional<std::string> apply(const base::Json& section) {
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
    return std::nullopt;
  }

  std::vector<RunningApplication> running_;
  std::optional<ProcessId> frontmost_;
};

SIMDESK_FACET(ApplicationsFacet);

}  // namespace
}  // namespace platform::sim

namespace platform {

std::vector<RunningApplication> runningApplications() {
  auto& desktop = sim::Desktop::instance();
  auto lock = desktop.lock();
  return desktop.facet<sim::ApplicationsFacet>().all();
}

std::optional<RunningApplication> frontmostApplication() {
  auto& desktop = sim::Desktop::instance();
  auto lock = desktop.lock();
  return desktop.facet<sim::ApplicationsFacet>().frontmost();
}

ProcessId currentProcessId() { return static_cast<ProcessId>(::getpid()); }

}  // namespace platform
