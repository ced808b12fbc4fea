// The benchmark pair of touch delivery, as an addon for node to run: the same number of texts
// reaching a JavaScript callback, once from touch changes passing a capture's filter (the
// capture's own code, its sink and its delivery), once through a bare thread-safe function
// that carries the same text.

#include <napi.h>

#include <memory>
#include <span>

#include "apps/desktop/native/addon-desktop/node_main_loop.h"
#include "apps/desktop/native/addon-desktop/window_handles.h"
#include "apps/desktop/native/touchsense/callback_sink.h"
#include "apps/desktop/native/touchsense/trackpad_capture.h"

namespace touchsense::bench {
namespace {

napi_threadsafe_function callbackFunction(Napi::Env env, Napi::Function callback) {
  napi_threadsafe_function function = nullptr;
  napi_create_threadsafe_function(env, callback, nullptr, Napi::String::New(env, "bench"), 0, 1, nullptr, nullptr,
                                  nullptr, Deliver, &function);
  return function;
}

// bare(count, text, callback): queues the text `count` times on a thread-safe function.
Napi::Value Bare(const Napi::CallbackInfo& info) {
  const auto count = info[0].As<Napi::Number>().Uint32Value();
  const std::string text = info[1].As<Napi::String>().Utf8Value();
  auto function = callbackFunction(info.Env(), info[2].As<Napi::Function>());
  for (std::uint32_t i = 0; i < count; ++i) queueText(function, text);
  napi_release_threadsafe_function(function, napi_tsfn_release);
  return info.Env().Undefined();
}

// touches(handle, count, callback): a capture on the window's first responder takes a
// two-finger touch that begins and then moves `count` times; gives the last text sent.
Napi::Value Touches(const Napi::CallbackInfo& info) {
  const auto buffer = info[0].As<Napi::Buffer<std::uint8_t>>();
  const auto count = info[1].As<Napi::Number>().Uint32Value();
  const auto window = addon::windowOfHandle(std::span<const std::uint8_t>(buffer.Data(), buffer.Length()));
  if (!window || window->firstResponder() == nullptr) return info.Env().Null();
  auto capture = std::make_shared<TrackpadCapture>(window, *window->firstResponder(), 1,
                                                   std::make_unique<CallbackSink>(callbackFunction(info.Env(), info[2].As<Napi::Function>())));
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
  base::JsonStreamWriter writer;
  const ListedTouch listed[] = {{0, &e.touches[0]}, {1, &e.touches[1]}};
  const auto text = touchPayload(writer, "change", listed);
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
