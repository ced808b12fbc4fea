#include "apps/desktop/native/addon-desktop/napi_support.h"

namespace addon {

Arguments arguments(napi_env env, napi_callback_info info, std::size_t max) {
  Arguments args;
  args.values.resize(max);
  std::size_t count = max;
  if (napi_get_cb_info(env, info, &count, args.values.data(), nullptr, nullptr) != napi_ok) return {};
  args.count = count;  // the number passed, which may exceed `max`
  return args;
}

std::optional<std::span<const std::uint8_t>> bufferBytes(napi_env env, napi_value value) {
  bool isBuffer = false;
  if (napi_is_buffer(env, value, &isBuffer) != napi_ok || !isBuffer) return std::nullopt;
  void* data = nullptr;
  std::size_t length = 0;
  if (napi_get_buffer_info(env, value, &data, &length) != napi_ok) return std::nullopt;
  return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), length);
}

bool isFunction(napi_env env, napi_value value) {
  napi_valuetype type;
  return napi_typeof(env, value, &type) == napi_ok && type == napi_function;
}

std::optional<double> numberValue(napi_env env, napi_value value) {
  napi_valuetype type;
  if (napi_typeof(env, value, &type) != napi_ok || type != napi_number) return std::nullopt;
  double number = 0;
  if (napi_get_value_double(env, value, &number) != napi_ok) return std::nullopt;
  return number;
}

std::optional<bool> boolValue(napi_env env, napi_value value) {
  napi_valuetype type;
  if (napi_typeof(env, value, &type) != napi_ok || type != napi_boolean) return std::nullopt;
  bool b = false;
  if (napi_get_value_bool(env, value, &b) != napi_ok) return std::nullopt;
  return b;
}

napi_value undefinedValue(napi_env env) {
  napi_value v = nullptr;
  napi_get_undefined(env, &v);
  return v;
}

napi_value nullValue(napi_env env) {
  napi_value v = nullptr;
  napi_get_null(env, &v);
  return v;
}

napi_value boolean(napi_env env, bool value) {
  napi_value v = nullptr;
  napi_get_boolean(env, value, &v);
  return v;
}

napi_value throwTypeError(napi_env env, const char* message) {
  napi_throw_type_error(env, nullptr, message);
  return nullptr;
}

void defineMethods(napi_env env, napi_value exports, std::span<const Method> methods) {
  std::vector<napi_property_descriptor> properties;
  for (const auto& m : methods) {
    properties.push_back({m.name, nullptr, m.callback, nullptr, nullptr, nullptr, napi_default, nullptr});
  }
  napi_define_properties(env, exports, properties.size(), properties.data());
}

}  // namespace addon
