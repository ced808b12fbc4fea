// Local authentication on the simulated desktop: a context is a handle on the biometry facet's
// prompts; the facet decides what the user answers.

#include "platform/biometry.h"

#include <atomic>
#include <mutex>

#include "platform/runloop.h"
#include "platform/sim/biometry_facet.h"

namespace platform::biometry {
namespace {

sim::BiometryFacet& facet() { return sim::Desktop::instance().facet<sim::BiometryFacet>(); }

std::atomic<std::uint64_t> nextContext{1};

class SimContext : public Context, public std::enable_shared_from_this<SimContext> {
 public:
  Outcome canEvaluatePolicy(Policy /*policy*/) override {
    if (invalidatedFlag()) return ErrorCode::invalidContext;
    return sim::withFacet<sim::BiometryFacet>([](sim::BiometryFacet& f) { return f.canEvaluate(); });
  }
  void setLocalizedReason(std::string reason) override {
    std::lock_guard guard(mutex_);
    reason_ = std::move(reason);
  }
  std::string localizedReason() const override {
    std::lock_guard guard(mutex_);
    return reason_;
  }
  Outcome evaluatePolicy(Policy /*policy*/, const std::string& reason) override {
    if (invalidatedFlag()) return ErrorCode::invalidContext;
    auto& f = facet();
    return f.prompt(id_, reason.empty() ? localizedReason() : reason, invalidated_);
  }
  void evaluatePolicy(Policy policy, std::string reason, std::function<void(Outcome)> reply) override {
    globalQueue().async([self = shared_from_this(), policy, reason = std::move(reason), reply = std::move(reply)] {
      auto outcome = self->evaluatePolicy(policy, reason);
      mainQueue().async([reply, outcome] { reply(outcome); });
    });
  }
  void invalidate() override {
    auto& f = facet();
    {
      std::lock_guard guard(f.promptMutex());
      invalidated_ = true;
    }
    f.wake();
  }

 private:
  bool invalidatedFlag() {
    std::lock_guard guard(facet().promptMutex());
    return invalidated_;
  }

  std::uint64_t id_ = nextContext.fetch_add(1);
  mutable std::mutex mutex_;
  std::string reason_;
  bool invalidated_ = false;  // guarded by the facet's prompt lock, which prompts wait on
};

}  // namespace

std::shared_ptr<Context> Context::create() { return std::make_shared<SimContext>(); }

}  // namespace platform::biometry
