#pragma once
// The JavaScript callback of a capture: texts queued on a thread-safe function, never blocking,
// and delivered when the host's loop takes them, in order.

#include <node_api.h>

#include <string>

#include "apps/desktop/native/touchsense/trackpad_capture.h"

namespace touchsense {

// The thread-safe function's call into JavaScript: calls the callback with `this` undefined and
// the text as its one argument, clears whatever the callback threw, and frees the text in every
// case (also while the function is torn down without an environment).
void Deliver(napi_env env, napi_value callback, void* context, void* data);

class CallbackSink final : public PayloadSink {
 public:
  // Takes over the function, made with Deliver; released (mode release) when destroyed.
  explicit CallbackSink(napi_threadsafe_function function) : function_(function) {}
  ~CallbackSink() override;
  CallbackSink(const CallbackSink&) = delete;
  CallbackSink& operator=(const CallbackSink&) = delete;

  void send(std::string json) override;

 private:
  napi_threadsafe_function function_;
};

}  // namespace touchsense
