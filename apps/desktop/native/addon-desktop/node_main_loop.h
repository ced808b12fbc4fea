#pragma once
// The host's event loop as the main run loop of the addons: blocks queued on the main queue run
// on the main thread in a turn of the host's loop. Attached once per process, from the first
// environment of the main thread that loads an addon, and detached when that environment ends;
// it never keeps the host's loop alive by itself.

#include <node_api.h>

namespace addon {

// Called by each addon as it registers in `env`; does nothing off the main thread or when the
// main queue is attached already.
void attachMainQueue(napi_env env);

}  // namespace addon
