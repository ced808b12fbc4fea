// Secure event input on the simulated desktop: a count per process. The events facet marks each
// event that enters the path while it is above zero, and its records of such an event (the
// world log, the dump) leave out the characters.

#include "platform/secure_event_input.h"

#include <atomic>

namespace platform::events {
namespace {

std::atomic<int> secureInputRequests{0};

}  // namespace

void enableSecureEventInput() { secureInputRequests.fetch_add(1); }

void disableSecureEventInput() {
  int now = secureInputRequests.load();
  while (now > 0 && !secureInputRequests.compare_exchange_weak(now, now - 1)) {
  }
}

bool isSecureEventInputEnabled() { return secureInputRequests.load() > 0; }

}  // namespace platform::events
