#pragma once
// What the store tests run against: a bridge that keeps its lines and a scheduler on a clock
// the test moves.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/scheduler.h"

namespace statusdock::testing {

struct CapturedOutput {
  std::vector<std::string> out;  // one entry per write
  std::string err;

  Bridge bridge() {
    return Bridge([this](std::string_view bytes) { out.emplace_back(bytes); },
                  [this](std::string_view bytes) { err.append(bytes); });
  }
};

class ManualScheduler : public Scheduler {
 public:
  void after(double seconds, std::function<void()> block) override {
    pending_.emplace(now_ + seconds, std::move(block));
  }
  // Moves the clock and runs what falls due, in time order.
  void advance(double seconds) {
    const double until = now_ + seconds;
    while (!pending_.empty() && pending_.begin()->first <= until + 1e-9) {
      auto node = pending_.extract(pending_.begin());
      now_ = node.key();
      node.mapped()();
    }
    now_ = until;
  }
  std::size_t pending() const { return pending_.size(); }

 private:
  double now_ = 0;
  std::multimap<double, std::function<void()>> pending_;
};

}  // namespace statusdock::testing
