#pragma once
// The request state that the stdin reader, the delivery step and the watchdog share across
// queues: when the last request byte came (calendar time in whole seconds) and whether a
// requested frame is still unanswered.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace framecast {

struct RequestState {
  std::atomic<std::int64_t> lastRequest{0};
  std::atomic<bool> awaitingFrame{false};
};

inline std::int64_t wallSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(platform::wallNow().time_since_epoch()).count();
}

}  // namespace framecast
