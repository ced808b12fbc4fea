// The "clock" section: whether the process runs on real or virtual time.
//   {"virtual": true, "autoAdvance": false, "start": 1767225600}
// "start" is the calendar time (Unix seconds) at which a virtual clock begins.

#include "platform/sim/desktop.h"
#include "platform/sim/scheduler.h"

namespace platform::sim {
namespace {

class ClockFacet final : public Facet {
 public:
  std::string_view name() const override { return "clock"; }
  base::Json defaultScenario() const override { return {{"virtual", false}}; }

  std::optional<std::string> load(const base::Json& section) override {
    base::FieldReader fields(section);
    const bool isVirtual = fields.optionalOr<bool>("virtual", false);
    const bool autoAdvance = fields.optionalOr<bool>("autoAdvance", false);
    const double start = fields.optionalOr<double>("start", 1767225600.0);
    if (!fields.ok()) return fields.error();
    if (isVirtual) {
      Scheduler::instance().useVirtualClock(
          WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(start))),
          autoAdvance);
    }
    return std::nullopt;
  }

  base::Json dump() const override {
    auto& scheduler = Scheduler::instance();
    const double wall = std::chrono::duration<double>(scheduler.wallNow().time_since_epoch()).count();
    return {{"virtual", scheduler.isVirtual()}, {"now", wall}, {"fired", scheduler.firedCount()}};
  }
};

SIMDESK_FACET(ClockFacet);

}  // namespace
}  // namespace platform::sim
