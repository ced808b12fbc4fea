#pragma once
// The JavaScript callback of a capture: texts queued on a thread-safe function, never blocking,
// and delivered when the host's loop takes them, in order.

#include <node_api.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "apps/desktop/native/touchsense/trackpad_capture.h"

namespace touchsense {

// A text on its way to JavaScript, owned by the queued call: its length and its bytes in one
// allocation, as every change of a touch makes one.
class QueuedText {
 public:
  // A copy of the text; none when memory is short.
  static QueuedText* copy(std::string_view text);
  static void operator delete(void* text) { ::operator delete(text); }
  std::string_view text() const { return {reinterpret_cast<const char*>(this + 1), size_}; }

 private:
  explicit QueuedText(std::size_t size) : size_(size) {}
  std::size_t size_;
};

// The thread-safe function's call into JavaScript: calls the callback with `this` undefined and
// the text (a QueuedText) as its one argument, clears whatever the callback threw, and frees
// the text in every case (also while the function is torn down without an environment).
void Deliver(napi_env env, napi_value callback, void* context, void* data);

// Queues a copy of the text on the function without blocking; false when it was refused (the
// copy is then freed).
bool queueText(napi_threadsafe_function function, std::string_view text);

class CallbackSink final : public PayloadSink {
 public:
  // Takes over the function, made with Deliver; released (mode release) when destroyed.
  explicit CallbackSink(napi_threadsafe_function function) : function_(function) {}
  ~CallbackSink() override;
  CallbackSink(const CallbackSink&) = delete;
  CallbackSink& operator=(const CallbackSink&) = delete;

  void send(std::string_view json) override { queueText(function_, json); }

 private:
  napi_threadsafe_function function_;
};

}  // namespace touchsense
