// The benchmark pair of touch delivery, as an addon for node to run: the same number of texts
// reaching a JavaScript callback, once from touch changes passing a capture's filter (the
// capture's own code, its sink and its delivery), once through a bare thread-safe function
// that carries the same text.

#include <napi.h>

#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string_view>

#include "apps/desktop/native/addon-desktop/node_main_loop.h"
#include "apps/desktop/native/addon-desktop/window_handles.h"
#include "apps/desktop/native/touchsense/callback_sink.h"
#include "apps/desktop/native/touchsense/trackpad_capture.h"

namespace touchsense::bench {
namespace {

// A text on its way to JavaScript the plain way: one heap copy per call, freed once delivered.
struct BareText {
  std::size_t size;
  std::string_view text() const { return {reinterpret_cast<const char*>(this + 1), size}; }
};

BareText* bareCopy(std::string_view text) {
  void* room = ::operator new(sizeof(BareText) + text.size(), std::nothrow);
  if (room == nullptr) return nullptr;
  auto* copy = new (room) BareText{text.size()};
  std::memcpy(copy + 1, text.data(), text.size());
  return copy;
}

// The bare call into JavaScript: the text as a string, the callback's exception cleared, as the
// capture's own delivery does.
void BareDeliver(napi_env env, napi_value callback, void* /*context*/, void* data) {
  auto* copy = static_cast<BareText*>(data);
  if (env != nullptr && callback != nullptr && copy != nullptr) {
    const std::string_view text = copy->text();
    napi_value argument = nullptr;
    if (napi_create_string_utf8(env, text.data(), text.size(), &argument) == napi_ok) {
      napi_value self = nullptr;
      napi_get_undefined(env, &self);
      napi_value result = nullptr;
      napi_call_function(env, self, callback, 1, &argument, &result);
      bool pending = false;
      if (napi_is_exception_pending(env, &pending) == napi_ok && pending) {
        napi_value ignored = nullptr;
        napi_get_and_clear_last_exception(env, &ignored);
      }
    }
  }
  ::operator delete(copy);
}

napi_threadsafe_function callbackFunction(Napi::Env env, Napi::Function callback,
                                          napi_threadsafe_function_call_js deliver) {
  napi_threadsafe_function function = nullptr;
  napi_create_threadsafe_function(env, callback, nullptr, Napi::String::New(env, "bench"), 0, 1, nullptr, nullptr,
                                  nullptr, deliver, &function);
  return function;
}

// bare(count, text, callback): queues the text `count` times on a thread-safe function.
Napi::Value Bare(const Napi::CallbackInfo& info) {
  const auto count = info[0].As<Napi::Number>().Uint32Value();
  const std::string text = info[1].As<Napi::String>().Utf8Value();
  auto function = callbackFunction(info.Env(), info[2].As<Napi::Function>(), BareDeliver);
  for (std::uint32_t i = 0; i < count; ++i) {
    BareText* copy = bareCopy(text);
    if (copy != nullptr && napi_call_threadsafe_function(function, copy, napi_tsfn_nonblocking) != napi_ok) {
      ::operator delete(copy);
    }
  }
  napi_release_threadsafe_function(function, napi_tsfn_release);
  return info.Env().Undefined();
}

// The texts of the captures, kept from one to the next as the addon keeps them.
TextArena* captureTexts() {
  static TextArena* texts = TextArena::create().release();
  return texts;
}

// touches(handle, count, callback): a capture on the window's first responder takes a
// two-finger touch that begins and then moves `count` times; gives the last text sent.
Napi::Value Touches(const Napi::CallbackInfo& info) {
  const auto buffer = info[0].As<Napi::Buffer<std::uint8_t>>();
  const auto count = info[1].As<Napi::Number>().Uint32Value();
  const auto window = addon::windowOfHandle(std::span<const std::uint8_t>(buffer.Data(), buffer.Length()));
  if (!window || window->firstResponder() == nullptr) return info.Env().Null();
  auto function = callbackFunction(info.Env(), info[2].As<Napi::Function>(), Deliver);
  auto capture = std::make_shared<TrackpadCapture>(window, *window->firstResponder(), 1,
                                                   std::make_unique<CallbackSink>(function, captureTexts()));
  if (!capture->begin()) return info.Env().Null();
  platform::app::InputEvent e;
  e.type = platform::events::EventType::gesture;
  e.windowNumber = window->windowNumber();
  using platform::events::TouchPhase;
  e.touches = {{1, TouchPhase::began, 0.2, 0.5, 160, 115, true}, {2, TouchPhase::began, 0.6, 0.5, 160, 115, true}};
  capture->event(e);
  for (std::uint32_t i = 0; i < count; ++i) {
    const double step = static_cast<double>(i % 100) / 1000;
    e.touches = {{1, TouchPhase::moved, 0.2 + step, 0.5, 160, 115, true}, {2, TouchPhase::stationary, 0.6, 0.5, 160, 115, true}};
    capture->event(e);
  }
  capture->finish();
  PayloadWriter payloads;
  const ListedTouch listed[] = {{0, &e.touches[0]}, {1, &e.touches[1]}};
  const auto text = payloads.touches(TouchChange::change, listed);
  return Napi::String::New(info.Env(), text->data(), text->size());
}

Napi::Object Init(Napi::Env env, Napi::Object exports) {
  exports.Set("bare", Napi::Function::New(env, Bare));
  exports.Set("touches", Napi::Function::New(env, Touches));
  addon::attachMainQueue(env);
  return exports;
}

}  // namespace
}  // namespace touchsense::bench

namespace {
Napi::Object RegisterModule(Napi::Env env, Napi::Object exports) { return touchsense::bench::Init(env, exports); }
}  // namespace

NODE_API_MODULE(touchsense_bench, RegisterModule)
