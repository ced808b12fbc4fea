// The touchsense addon: start, position and stop a capture of two-finger trackpad touches over
// a host window, delivered to a JavaScript callback as JSON texts through a thread-safe
// function that never keeps the host's loop alive.
//
// The one capture and the serial counter are the process's, as the host has one trackpad.

#include <node_api.h>

#include <memory>
#include <string>

#include "apps/desktop/native/addon-desktop/napi_support.h"
#include "apps/desktop/native/addon-desktop/node_main_loop.h"
#include "apps/desktop/native/addon-desktop/window_handles.h"
#include "apps/desktop/native/touchsense/callback_sink.h"
#include "apps/desktop/native/touchsense/trackpad_capture.h"
#include "platform/application.h"
#include "platform/embedded_main_loop.h"

namespace touchsense {
namespace {

struct ProcessState {
  std::shared_ptr<TrackpadCapture> capture;
  napi_env captureEnv = nullptr;  // the environment whose callback the capture holds
  std::uint32_t nextSerial = 0;
  // The texts of every capture on their way to JavaScript, in room kept from one capture to
  // the next.
  TextArena::Owned texts = TextArena::create();
};

ProcessState& state() {
  static ProcessState* s = new ProcessState();
  return *s;
}

void forgetCapture() {
  auto& s = state();
  if (s.capture) s.capture->finish();
  s.capture.reset();
  s.captureEnv = nullptr;
}

napi_value Start(napi_env env, napi_callback_info info) {
  const auto args = addon::arguments(env, info, 2);
  const auto handle = args.count == 2 ? addon::bufferBytes(env, args.values[0]) : std::nullopt;
  if (!handle || handle->size() != addon::kWindowHandleSize || !addon::isFunction(env, args.values[1])) {
    return addon::throwTypeError(env, "Invalid trackpad binding");
  }
  const auto window = addon::windowOfHandle(*handle);
  if (!window || !platform::isMainThread()) return addon::nullValue(env);
  auto* responder = window->firstResponder();
  auto* content = window->contentView();
  const auto* hit = content ? content->hitTest(window->mouseLocationOutsideOfEventStream()) : nullptr;
  if (!platform::app::isActive() || !window->isKey() || responder == nullptr || hit == nullptr ||
      !hit->isDescendantOf(*responder)) {
    return addon::nullValue(env);
  }

  auto& s = state();
  if (s.capture) s.capture->finish();
  const std::uint32_t serial = ++s.nextSerial;
  napi_value name = nullptr;
  napi_threadsafe_function function = nullptr;
  if (napi_create_string_utf8(env, "TavikTrackpad", NAPI_AUTO_LENGTH, &name) != napi_ok ||
      napi_create_threadsafe_function(env, args.values[1], nullptr, name, 0, 1, nullptr, nullptr, nullptr, Deliver,
                                      &function) != napi_ok) {
    return addon::undefinedValue(env);
  }
  napi_unref_threadsafe_function(env, function);
  auto capture = std::make_shared<TrackpadCapture>(window, *responder, serial,
                                                   std::make_unique<CallbackSink>(function, s.texts.get()));
  capture->begin();
  s.capture = std::move(capture);
  s.captureEnv = env;
  napi_value result = nullptr;
  napi_create_uint32(env, serial, &result);
  return result;
}

napi_value Position(napi_env env, napi_callback_info info) {
  const auto args = addon::arguments(env, info, 1);
  const auto handle = args.count >= 1 ? addon::bufferBytes(env, args.values[0]) : std::nullopt;
  if (!handle || handle->size() != addon::kWindowHandleSize) return addon::throwTypeError(env, "Invalid window handle");
  const auto window = addon::windowOfHandle(*handle);
  auto* content = window ? window->contentView() : nullptr;
  if (content == nullptr || !window->isKey() || !platform::app::isActive()) return addon::nullValue(env);
  const platform::Point p = content->convertFromWindow(window->mouseLocationOutsideOfEventStream());
  const platform::Rect b = content->bounds();
  const double x = p.x - b.x;
  const double y = content->isFlipped() ? p.y - b.y : b.y + b.height - p.y;
  napi_value result = nullptr;
  napi_value xs = nullptr;
  napi_value ys = nullptr;
  napi_create_object(env, &result);
  napi_create_double(env, x, &xs);
  napi_create_double(env, y, &ys);
  napi_set_named_property(env, result, "x", xs);
  napi_set_named_property(env, result, "y", ys);
  return result;
}

napi_value Stop(napi_env env, napi_callback_info info) {
  const auto args = addon::arguments(env, info, 1);
  std::uint32_t serial = 0;
  auto& s = state();
  // Off the main thread the capture is not this thread's to end.
  if (platform::isMainThread() && args.count >= 1 && addon::numberValue(env, args.values[0]) &&
      napi_get_value_uint32(env, args.values[0], &serial) == napi_ok && s.capture && s.capture->serial() == serial) {
    forgetCapture();
  }
  return addon::undefinedValue(env);
}

// The environment ends: the capture whose callback lives in it ends with it. Captures are made
// on the main thread only, so a worker's environment owns none, and the capture's state is the
// main thread's to read.
void Cleanup(void* data) {
  if (!platform::isMainThread()) return;
  if (state().captureEnv == static_cast<napi_env>(data)) forgetCapture();
}

}  // namespace
}  // namespace touchsense

extern "C" {

__attribute__((visibility("default"))) int32_t node_api_module_get_api_version_v1() { return ADDON_API_VERSION; }

__attribute__((visibility("default"))) napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  using namespace touchsense;
  static constexpr addon::Method kMethods[] = {{"start", Start}, {"position", Position}, {"stop", Stop}};
  addon::defineMethods(env, exports, kMethods);
  napi_add_env_cleanup_hook(env, Cleanup, env);
  addon::attachMainQueue(env);
  return exports;
}

}  // extern "C"
