#pragma once
// The JavaScript callback of a capture: texts queued on a thread-safe function, never blocking,
// and delivered when the host's loop takes them, in order.

#include <node_api.h>

#include <string_view>

#include "apps/desktop/native/touchsense/text_arena.h"
#include "apps/desktop/native/touchsense/trackpad_capture.h"

namespace touchsense {

// The thread-safe function's call into JavaScript: calls the callback with `this` undefined and
// the text (a QueuedText) as its one argument, clears whatever the callback threw, and gives
// the text's room back in every case (also while the function is torn down without an
// environment).
void Deliver(napi_env env, napi_value callback, void* context, void* data);

class CallbackSink final : public PayloadSink {
 public:
  // Takes over the function, made with Deliver; released (mode release) when destroyed. The
  // texts are queued in `texts` (none drops them), which outlives the sink.
  CallbackSink(napi_threadsafe_function function, TextArena* texts) : function_(function), texts_(texts) {}
  ~CallbackSink() override;
  CallbackSink(const CallbackSink&) = delete;
  CallbackSink& operator=(const CallbackSink&) = delete;

  // Queues a copy of the text without blocking; a text refused by the function, or with no
  // memory to hold it, is dropped.
  void send(std::string_view json) override;

 private:
  napi_threadsafe_function function_;
  TextArena* texts_;
};

}  // namespace touchsense
