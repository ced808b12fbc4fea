// The frostpane addon: `apply` sets a host window's background blur radius and `setSidebar` its
// sidebar material. Both check their arguments first, on any thread, and find the window only
// by matching the handle against the content views of this application's windows.

#include <node_api.h>

#include <cmath>

#include "apps/desktop/native/addon-desktop/napi_support.h"
#include "apps/desktop/native/addon-desktop/node_main_loop.h"
#include "apps/desktop/native/addon-desktop/window_handles.h"
#include "apps/desktop/native/frostpane/window_looks.h"
#include "platform/embedded_main_loop.h"

namespace frostpane {
namespace {

constexpr double kMaxRadius = 20;
constexpr double kMaxWidth = 16384;

napi_value Apply(napi_env env, napi_callback_info info) {
  const auto args = addon::arguments(env, info, 2);
  const auto handle = args.count == 2 ? addon::bufferBytes(env, args.values[0]) : std::nullopt;
  const auto radius = args.count == 2 ? addon::numberValue(env, args.values[1]) : std::nullopt;
  if (!handle || handle->size() != addon::kWindowHandleSize || !radius || !std::isfinite(*radius) ||
      std::trunc(*radius) != *radius || *radius < 0 || *radius > kMaxRadius) {
    return addon::throwTypeError(env, "Invalid desktop blur handle or radius");
  }
  if (!platform::isMainThread()) return addon::boolean(env, false);
  const auto window = addon::windowOfHandle(*handle);
  return addon::boolean(env, window && applyBlur(*window, static_cast<int>(*radius)));
}

napi_value SetSidebar(napi_env env, napi_callback_info info) {
  const auto args = addon::arguments(env, info, 3);
  const auto handle = args.count == 3 ? addon::bufferBytes(env, args.values[0]) : std::nullopt;
  const auto width = args.count == 3 ? addon::numberValue(env, args.values[1]) : std::nullopt;
  const auto dark = args.count == 3 ? addon::boolValue(env, args.values[2]) : std::nullopt;
  if (!handle || handle->size() != addon::kWindowHandleSize || !width || !std::isfinite(*width) || *width < 0 ||
      *width > kMaxWidth || !dark) {
    return addon::throwTypeError(env, "Invalid sidebar material handle or geometry");
  }
  const auto window = addon::windowOfHandle(*handle);
  return addon::boolean(env, window && setSidebar(*window, *width, *dark));
}

}  // namespace
}  // namespace frostpane

extern "C" {

__attribute__((visibility("default"))) int32_t node_api_module_get_api_version_v1() { return ADDON_API_VERSION; }

__attribute__((visibility("default"))) napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  using namespace frostpane;
  static constexpr addon::Method kMethods[] = {{"apply", Apply}, {"setSidebar", SetSidebar}};
  addon::defineMethods(env, exports, kMethods);
  addon::attachMainQueue(env);
  return exports;
}

}  // extern "C"
