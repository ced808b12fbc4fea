// The power facet: user-activity assertions. Each declaration is an assertion with a number of
// its own, logged as {"log":"user-activity-declared","assertion":n,"reason":"...","type":...};
// a remote one is held until released ({"log":"power-assertion-released","assertion":n}).
// `refuse` makes the system turn declarations down. Documented in
// docs/simulated-desktop/power.md.

#include <set>

#include "platform/sim/desktop.h"
#include "platform/user_activity.h"

namespace platform::sim {
namespace {

class PowerFacet final : public Facet {
 public:
  std::string_view name() const override { return "power"; }
  base::Json defaultScenario() const override { return {{"refuse", false}}; }

  std::optional<std::string> load(const base::Json& section) override { return apply(section); }

  base::Json set(const base::Json& request) override {
    if (auto error = apply(request)) return {{"error", *error}};
    return base::Json::object();
  }

  base::Json dump() const override {
    return {{"refuse", refuse_}, {"held", base::Json(std::vector<PowerAssertionId>(held_.begin(), held_.end()))}};
  }

  std::optional<PowerAssertionId> declare(std::string_view reason, std::string_view type, bool held) {
    if (refuse_) {
      desktop().log("user-activity-refused", {{"reason", std::string(reason)}, {"type", std::string(type)}});
      return std::nullopt;
    }
    const PowerAssertionId id = next_++;
    if (held) held_.insert(id);
    desktop().log("user-activity-declared", {{"assertion", id}, {"reason", std::string(reason)}, {"type", std::string(type)}});
    return id;
  }

  void release(PowerAssertionId id) {
    const bool was = held_.erase(id) > 0;
    desktop().log("power-assertion-released", {{"assertion", id}, {"held", was}});
  }

 private:
  std::optional<std::string> apply(const base::Json& fields) {
    base::FieldReader reader(fields);
    const auto refuse = reader.optional<bool>("refuse");
    if (!reader.ok()) return reader.error();
    if (refuse) refuse_ = *refuse;
    return std::nullopt;
  }

  bool refuse_ = false;
  PowerAssertionId next_ = 1;
  std::set<PowerAssertionId> held_;
};

SIMDESK_FACET(PowerFacet);

}  // namespace
}  // namespace platform::sim

namespace platform {

std::optional<PowerAssertionId> declareLocalUserActivity(std::string_view reason) {
  return sim::withFacet<sim::PowerFacet>([&](sim::PowerFacet& facet) { return facet.declare(reason, "local", false); });
}

std::optional<PowerAssertionId> declareRemoteUserActivity(std::string_view reason) {
  return sim::withFacet<sim::PowerFacet>([&](sim::PowerFacet& facet) { return facet.declare(reason, "remote", true); });
}

void releasePowerAssertion(PowerAssertionId id) {
  sim::withFacet<sim::PowerFacet>([&](sim::PowerFacet& facet) { facet.release(id); });
}

}  // namespace platform
