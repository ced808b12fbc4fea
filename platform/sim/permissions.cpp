// The permissions facet: named grants, on or off. The scenario's "permissions" section is
// {"grants": {"accessibility": true, ...}}; grants are durable, and
// {"cmd":"set","facet":"permissions","grants":{...}} changes some of them. A request with a
// prompt for a grant that is off is recorded in the world's log as {"log":"accessibility-prompt"}
// or {"log":"input-monitoring-prompt"}.

#include <map>
#include <string>

#include "platform/permissions.h"
#include "platform/sim/desktop.h"

namespace platform::sim {
namespace {

using Grants = std::map<std::string, bool>;

std::optional<Grants> grantsFromJson(const base::Json& section, std::string& error) {
  base::FieldReader reader(section);
  auto grants = reader.optionalOr<Grants>("grants", {});
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return grants;
}

class PermissionsFacet final : public Facet {
 public:
  std::string_view name() const override { return "permissions"; }

  // The machine's owner has granted everything the programs ask for.
  base::Json defaultScenario() const override {
    return base::Json{{"grants",
                       {{std::string(permissions::kAccessibility), true},
                        {std::string(permissions::kScreenRecording), true},
                        {std::string(permissions::kInputMonitoring), true}}}};
  }

  std::optional<std::string> load(const base::Json& section) override {
    std::string error;
    auto grants = grantsFromJson(section, error);
    if (!grants) return error;
    grants_ = std::move(*grants);
    return std::nullopt;
  }

  void restore(const base::Json& saved) override {
    std::string error;
    if (auto grants = grantsFromJson(saved, error)) {
      for (auto& [name, on] : *grants) grants_.insert_or_assign(name, on);
    }
  }

  base::Json save() const override { return base::Json{{"grants", grants_}}; }
  base::Json dump() const override { return base::Json{{"grants", grants_}}; }

  base::Json set(const base::Json& request) override {
    std::string error;
    auto grants = grantsFromJson(request, error);
    if (!grants) return base::Json{{"error", error}};
    transact([&] {
      for (auto& [grant, on] : *grants) grants_.insert_or_assign(grant, on);
      return true;
    });
    desktop().log("grants-changed", base::Json{{"grants", *grants}});
    return base::Json::object();
  }

  // Not granted: the system asks the user, whose answer never arrives within the call.
  bool grantedWithPrompt(std::string_view grant, std::string_view promptLog) {
    const bool on = granted(grant);
    if (!on) desktop().log(promptLog);
    return on;
  }

  // Another process may have changed the grants meanwhile.
  bool granted(std::string_view grant) {
    refresh();
    const auto it = grants_.find(std::string(grant));
    return it != grants_.end() && it->second;
  }

 private:
  Grants grants_;
};

SIMDESK_FACET(PermissionsFacet);

}  // namespace
}  // namespace platform::sim

namespace platform::permissions {

bool isGranted(std::string_view grant) {
  return sim::withFacet<sim::PermissionsFacet>([&](sim::PermissionsFacet& facet) { return facet.granted(grant); });
}

bool isProcessTrusted() { return isGranted(kAccessibility); }

bool isProcessTrustedWithPrompt() {
  return sim::withFacet<sim::PermissionsFacet>(
      [](sim::PermissionsFacet& facet) { return facet.grantedWithPrompt(kAccessibility, "accessibility-prompt"); });
}

bool preflightListenEventAccess() { return isGranted(kInputMonitoring); }

bool requestListenEventAccess() {
  return sim::withFacet<sim::PermissionsFacet>(
      [](sim::PermissionsFacet& facet) { return facet.grantedWithPrompt(kInputMonitoring, "input-monitoring-prompt"); });
}

}  // namespace platform::permissions
