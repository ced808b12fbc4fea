#pragma once
// Delayed work on the main thread. The store and the controller only ever need "run this on
// the main queue after a while"; the program backs it with the platform's main queue and tests
// with a clock they move by hand.

#include <functional>

namespace statusdock {

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual void after(double seconds, std::function<void()> block) = 0;
};

}  // namespace statusdock
