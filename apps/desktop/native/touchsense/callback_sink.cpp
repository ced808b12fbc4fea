#include "apps/desktop/native/touchsense/callback_sink.h"

namespace touchsense {

void Deliver(napi_env env, napi_value callback, void* /*context*/, void* data) {
  auto* queued = static_cast<QueuedText*>(data);
  if (queued == nullptr) return;
  struct GiveBack {
    QueuedText* text;
    ~GiveBack() { text->delivered(); }
  } giveBack{queued};
  if (env == nullptr || callback == nullptr) return;
  const std::string_view text = queued->text();
  napi_value argument = nullptr;
  if (napi_create_string_utf8(env, text.data(), text.size(), &argument) != napi_ok) return;
  napi_value self = nullptr;
  napi_get_undefined(env, &self);
  napi_value result = nullptr;
  napi_call_function(env, self, callback, 1, &argument, &result);
  // What the callback threw is the host's own business, never left pending for its loop.
  bool pending = false;
  if (napi_is_exception_pending(env, &pending) == napi_ok && pending) {
    napi_value ignored = nullptr;
    napi_get_and_clear_last_exception(env, &ignored);
  }
}

void CallbackSink::send(std::string_view json) {
  QueuedText* queued = texts_ ? texts_->add(json) : nullptr;
  if (queued != nullptr && napi_call_threadsafe_function(function_, queued, napi_tsfn_nonblocking) != napi_ok) {
    queued->delivered();
  }
}

CallbackSink::~CallbackSink() { napi_release_threadsafe_function(function_, napi_tsfn_release); }

}  // namespace touchsense
