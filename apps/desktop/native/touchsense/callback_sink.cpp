#include "apps/desktop/native/touchsense/callback_sink.h"

#include <memory>

namespace touchsense {

void Deliver(napi_env env, napi_value callback, void* /*context*/, void* data) {
  std::unique_ptr<std::string> text(static_cast<std::string*>(data));
  if (env == nullptr || callback == nullptr) return;
  napi_value argument = nullptr;
  if (napi_create_string_utf8(env, text->data(), text->size(), &argument) != napi_ok) return;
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

CallbackSink::~CallbackSink() { napi_release_threadsafe_function(function_, napi_tsfn_release); }

void CallbackSink::send(std::string json) {
  auto* text = new std::string(std::move(json));
  if (napi_call_threadsafe_function(function_, text, napi_tsfn_nonblocking) != napi_ok) delete text;
}

}  // namespace touchsense
