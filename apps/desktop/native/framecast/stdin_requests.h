#pragma once
// The request stream: every byte "f" on standard input requests one frame. Any other byte ends
// the program with code 2; the end of input (or a failed read) with code 0.

#include <functional>
#include <memory>

#include "apps/desktop/native/framecast/capture_lifetime.h"
#include "apps/desktop/native/framecast/request_state.h"
#include "platform/runloop.h"

namespace framecast {

// Watches `fd` on a global queue; `onRequest` runs there for each "f", after the request state
// has been updated. Reading stops with the first exit request it makes.
std::unique_ptr<platform::FdWatch> startRequestReader(int fd, RequestState& requests,
                                                      std::shared_ptr<CaptureLifetime> lifetime,
                                                      std::function<void()> onRequest);

// Once a second: ends the program with code 0 when no request came for more than 5 seconds,
// or for more than 15 seconds while a requested frame is still unanswered.
std::unique_ptr<platform::Timer> startIdleWatchdog(RequestState& requests, std::shared_ptr<CaptureLifetime> lifetime);

}  // namespace framecast
