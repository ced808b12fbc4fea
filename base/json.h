#pragma once
// JSON on the wire: one strict reader (nlohmann::json underneath) and one writer of our own.
//
// Reading: parse a whole text, then decode records field by field with FieldReader. A required
// field that is missing or has the wrong type fails the whole record; a field that must be an
// integer must be a number with an integral value inside the target range (2.0 passes, 2.5 and
// true do not).
//
// Writing: writeJson produces compact JSON with sorted or given key order and "/" escaped or
// plain. It refuses (nullopt) non-finite numbers and strings that are not valid UTF-8, because
// several programs must answer an unserialisable reply in a stated way.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace base {

using Json = nlohmann::json;                // parsed values; object keys kept sorted
using OrderedJson = nlohmann::ordered_json; // values built for writing in a given key order

// Parses exactly one JSON text (surrounding whitespace allowed). nullopt on a syntax error,
// trailing bytes or invalid UTF-8.
std::optional<Json> parseJson(std::string_view text);
// As parseJson, and the value must be an object.
std::optional<Json> parseJsonObject(std::string_view text);

struct JsonWriteOptions {
  bool sortKeys = true;     // false keeps the order of an OrderedJson object
  bool escapeSlash = false; // true writes "/" as "\/"
};

// Compact JSON. Integers are written as integers; a double with an integral value of magnitude
// below 2^53 is written without a fraction ("2", not "2.0"); other doubles in their shortest
// round-trip form. Non-ASCII characters are written as UTF-8, control characters as \n, \t,
// \r, \b, \f or \u00XX. nullopt for NaN or infinity and for strings (keys included) that are
// not valid UTF-8.
std::optional<std::string> writeJson(const Json& value, JsonWriteOptions options = {});
std::optional<std::string> writeJson(const OrderedJson& value, JsonWriteOptions options = {});

// ---- Typed views of single values ------------------------------------------------------

// An integral number within [min, max] of T; booleans are not numbers.
template <class T>
std::optional<T> jsonInteger(const Json& value) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
      return static_cast<T>(v);
    }
    const auto v = value.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) return std::nullopt;
    } else {
      if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
    }
    return static_cast<T>(v);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The bounds are exact powers of two, so the comparisons below are exact.
    const double lo = static_cast<double>(std::numeric_limits<T>::min());
    const double hiExclusive = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    // Range first (NaN fails it too), so that the conversion below is always defined.
    if (!(d >= lo && d < hiExclusive) || std::trunc(d) != d) return std::nullopt;
    return static_cast<T>(d);
  }
  return std::nullopt;
}

inline std::optional<double> jsonNumber(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.get<double>();
}
inline std::optional<bool> jsonBool(const Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}
inline std::optional<std::string> jsonString(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// ---- Strict record decoding ------------------------------------------------------------

// Decoding of one value of type T. Specialised below for primitives, vectors and string maps;
// a record type provides `static std::optional<T> fromJson(const Json&, std::string& error)`.
template <class T, class = void>
struct JsonDecode {
  static std::optional<T> decode(const Json& value, std::string& error) {
    return T::fromJson(value, error);
  }
};

template <class T>
std::optional<T> decodeJson(const Json& value, std::string& error) {
  return JsonDecode<T>::decode(value, error);
}

template <class T>
struct JsonDecode<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::optional<T> decode(const Json& value, std::string& error) {
    auto v = jsonInteger<T>(value);
    if (!v) error = "expected an integer in range";
    return v;
  }
};
template <>
struct JsonDecode<bool> {
  static std::optional<bool> decode(const Json& value, std::string& error) {
    auto v = jsonBool(value);
    if (!v) error = "expected a boolean";
    return v;
  }
};
template <>
struct JsonDecode<double> {
  static std::optional<double> decode(const Json& value, std::string& error) {
    auto v = jsonNumber(value);
    if (!v) error = "expected a number";
    return v;
  }
};
template <>
struct JsonDecode<std::string> {
  static std::optional<std::string> decode(const Json& value, std::string& error) {
    auto v = jsonString(value);
    if (!v) error = "expected a string";
    return v;
  }
};
template <>
struct JsonDecode<Json> {
  static std::optional<Json> decode(const Json& value, std::string&) { return value; }
};
template <class T>
struct JsonDecode<std::vector<T>> {
  static std::optional<std::vector<T>> decode(const Json& value, std::string& error) {
    if (!value.is_array()) {
      error = "expected an array";
      return std::nullopt;
    }
    std::vector<T> out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto element = JsonDecode<T>::decode(value[i], error);
      if (!element) {
        error = "[" + std::to_string(i) + "]: " + error;
        return std::nullopt;
      }
      out.push_back(std::move(*element));
    }
    return out;
  }
};
template <class T>
struct JsonDecode<std::map<std::string, T>> {
  static std::optional<std::map<std::string, T>> decode(const Json& value, std::string& error) {
    if (!value.is_object()) {
      error = "expected an object";
      return std::nullopt;
    }
    std::map<std::string, T> out;
    for (const auto& [key, item] : value.items()) {
      auto element = JsonDecode<T>::decode(item, error);
      if (!element) {
        error = key + ": " + error;
        return std::nullopt;
      }
      out.emplace(key, std::move(*element));
    }
    return out;
  }
};

// Reads the fields of one JSON object. The first failure is kept; after it every read returns
// a default value, so a decoder reads all its fields and then asks ok() once.
class FieldReader {
 public:
  explicit FieldReader(const Json& value) : value_(value) {
    if (!value.is_object()) fail("expected an object");
  }
  // The reader keeps a reference, so a temporary would dangle after the first statement.
  explicit FieldReader(Json&&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const Json& json() const { return value_; }
  bool has(std::string_view key) const {
    return ok() && value_.contains(key) && !value_.at(std::string(key)).is_null();
  }

  // Missing, null or ill-typed fails the record.
  template <class T>
  T required(std::string_view key) {
    if (!ok()) return T{};
    auto it = value_.find(key);
    if (it == value_.end() || it->is_null()) {
      fail(std::string(key) + ": missing");
      return T{};
    }
    std::string why;
    auto v = JsonDecode<T>::decode(*it, why);
    if (!v) {
      fail(std::string(key) + ": " + why);
      return T{};
    }
    return std::move(*v);
  }

  // Absent or null gives nullopt; present with the wrong type fails the record.
  template <class T>
  std::optional<T> optional(std::string_view key) {
    if (!ok()) return std::nullopt;
    auto it = value_.find(key);
    if (it == value_.end() || it->is_null()) return std::nullopt;
    std::string why;
    auto v = JsonDecode<T>::decode(*it, why);
    if (!v) fail(std::string(key) + ": " + why);
    return v;
  }

  template <class T>
  T optionalOr(std::string_view key, T fallback) {
    auto v = optional<T>(key);
    return v ? std::move(*v) : std::move(fallback);
  }

  void fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

 private:
  const Json& value_;
  std::string error_;
};

}  // namespace base
