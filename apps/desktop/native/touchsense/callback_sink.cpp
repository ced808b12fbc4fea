#include "apps/desktop/native/touchsense/callback_sink.h"

#include <cstring>
#include <new>

namespace touchsense {

QueuedText* QueuedText::copy(std::string_view text) {
  void* room = ::operator new(sizeof(QueuedText) + text.size(), std::nothrow);
  if (room == nullptr) return nullptr;
  auto* queued = new (room) QueuedText(text.size());
  if (!text.empty()) std::memcpy(queued + 1, text.data(), text.size());
  return queued;
}

void Deliver(napi_env env, napi_value callback, void* /*context*/, void* data) {
  const std::unique_ptr<QueuedText> queued(static_cast<QueuedText*>(data));
  if (env == nullptr || callback == nullptr || !queued) return;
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

bool queueText(napi_threadsafe_function function, std::string_view text) {
  std::unique_ptr<QueuedText> queued(QueuedText::copy(text));
  if (!queued || napi_call_threadsafe_function(function, queued.get(), napi_tsfn_nonblocking) != napi_ok) return false;
  queued.release();
  return true;
}

CallbackSink::~CallbackSink() { napi_release_threadsafe_function(function_, napi_tsfn_release); }

}  // namespace touchsense
