#pragma once
// Small Node-API helpers the addons share: arguments, buffers, and the module's version entry.

#include <node_api.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace addon {

// The call's arguments (up to `max`) and their count.
struct Arguments {
  std::size_t count = 0;
  std::vector<napi_value> values;
};
Arguments arguments(napi_env env, napi_callback_info info, std::size_t max);

// The bytes of a Buffer; none for any other value.
std::optional<std::span<const std::uint8_t>> bufferBytes(napi_env env, napi_value value);
bool isFunction(napi_env env, napi_value value);
std::optional<double> numberValue(napi_env env, napi_value value);
std::optional<bool> boolValue(napi_env env, napi_value value);

napi_value undefinedValue(napi_env env);
napi_value nullValue(napi_env env);
napi_value boolean(napi_env env, bool value);
// Throws a TypeError with the message and returns nothing for the call to return.
napi_value throwTypeError(napi_env env, const char* message);

// Defines the named functions on `exports` with default attributes.
struct Method {
  const char* name;
  napi_callback callback;
};
void defineMethods(napi_env env, napi_value exports, std::span<const Method> methods);

}  // namespace addon

// The Node-API version the addons are built for.
#define ADDON_API_VERSION 8
