#include "apps/desktop/native/addon-desktop/node_main_loop.h"

#include <atomic>
#include <mutex>

#include "platform/embedded_main_loop.h"

namespace addon {
namespace {

// The one attachment of the process: the host loop's thread-safe function that drains the main
// queue, and whether a drain is already on its way (so a busy queue wakes the loop once).
struct Attachment {
  std::mutex mutex;
  napi_env env = nullptr;
  napi_threadsafe_function pump = nullptr;
  std::atomic<bool> wakePending{false};
};

Attachment& attachment() {
  static Attachment* a = new Attachment();
  return *a;
}

void drain(napi_env /*env*/, napi_value /*callback*/, void* /*context*/, void* /*data*/) {
  attachment().wakePending = false;
  platform::drainMainQueue();
}

void detach(void* /*data*/) {
  auto& a = attachment();
  platform::setMainQueueWaker({});
  std::lock_guard lock(a.mutex);
  if (a.pump != nullptr) napi_release_threadsafe_function(a.pump, napi_tsfn_abort);
  a.pump = nullptr;
  a.env = nullptr;
}

}  // namespace

void attachMainQueue(napi_env env) {
  if (!platform::isMainThread()) return;
  auto& a = attachment();
  {
    std::lock_guard lock(a.mutex);
    if (a.env != nullptr) return;
    napi_value name;
    if (napi_create_string_utf8(env, "simulated main queue", NAPI_AUTO_LENGTH, &name) != napi_ok) return;
    if (napi_create_threadsafe_function(env, nullptr, nullptr, name, 0, 1, nullptr, nullptr, nullptr, drain, &a.pump) !=
        napi_ok) {
      a.pump = nullptr;
      return;
    }
    napi_unref_threadsafe_function(env, a.pump);
    a.env = env;
  }
  napi_add_env_cleanup_hook(env, detach, nullptr);
  platform::setMainQueueWaker([] {
    auto& at = attachment();
    if (at.wakePending.exchange(true)) return;
    std::lock_guard lock(at.mutex);
    if (at.pump == nullptr || napi_call_threadsafe_function(at.pump, nullptr, napi_tsfn_nonblocking) != napi_ok) {
      at.wakePending = false;
    }
  });
  // What was queued before the attachment runs in the loop's next turn.
  napi_call_threadsafe_function(a.pump, nullptr, napi_tsfn_nonblocking);
}

}  // namespace addon
