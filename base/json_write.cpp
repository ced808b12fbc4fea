// Our own JSON writer: its byte forms feed hashes and signatures, so they are pinned here
// rather than left to a library's defaults.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/json.h"
#include "base/text.h"

namespace base {
namespace {

constexpr char kHex[] = "0123456789abcdef";

bool needsEscape(unsigned char u, const JsonWriteOptions& options) {
  return u < 0x20 || u == '"' || u == '\\' || (u == '/' && options.escapeSlash);
}

bool appendString(std::string& out, const std::string& s, const JsonWriteOptions& options) {
  if (!isValidUtf8(s)) return false;
  out.reserve(out.size() + s.size() + 2);
  out += '"';
  std::size_t plainFrom = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if (!needsEscape(u, options)) continue;
    // Characters that stand for themselves go out in one piece; long base64 values are mostly that.
    out.append(s, plainFrom, i - plainFrom);
    plainFrom = i + 1;
    switch (u) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '/': out += "\\/"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        out += "\\u00";
        out += kHex[u >> 4];
        out += kHex[u & 0xF];
    }
  }
  out.append(s, plainFrom, std::string::npos);
  out += '"';
  return true;
}

template <class Int>
void appendInteger(std::string& out, Int v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

bool appendDouble(std::string& out, double d) {
  if (!std::isfinite(d)) return false;
  constexpr double kTwo53 = 9007199254740992.0;
  if (std::trunc(d) == d && std::fabs(d) < kTwo53) {
    // Also turns -0 into 0.
    appendInteger(out, static_cast<std::int64_t>(d));
    return true;
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, r.ptr);
  return true;
}

template <class J>
bool appendValue(std::string& out, const J& value, const JsonWriteOptions& options);

template <class J>
bool appendObject(std::string& out, const J& value, const JsonWriteOptions& options) {
  using Item = typename J::object_t::value_type;
  std::vector<const Item*> items;
  items.reserve(value.size());
  for (const auto& item : *value.template get_ptr<const typename J::object_t*>()) {
    items.push_back(&item);
  }
  if (options.sortKeys) {
    // std::string compares as unsigned bytes, which is the order of code points in UTF-8.
    std::sort(items.begin(), items.end(),
              [](const Item* a, const Item* b) { return a->first < b->first; });
  }
  out += '{';
  bool first = true;
  for (const Item* item : items) {
    if (!first) out += ',';
    first = false;
    if (!appendString(out, item->first, options)) return false;
    out += ':';
    if (!appendValue(out, item->second, options)) return false;
  }
  out += '}';
  return true;
}

template <class J>
bool appendValue(std::string& out, const J& value, const JsonWriteOptions& options) {
  using nlohmann::detail::value_t;
  switch (value.type()) {
    case value_t::null: out += "null"; return true;
    case value_t::boolean: out += value.template get<bool>() ? "true" : "false"; return true;
    case value_t::number_integer:
      appendInteger(out, value.template get<std::int64_t>());
      return true;
    case value_t::number_unsigned:
      appendInteger(out, value.template get<std::uint64_t>());
      return true;
    case value_t::number_float: return appendDouble(out, value.template get<double>());
    case value_t::string:
      return appendString(out, *value.template get_ptr<const std::string*>(), options);
    case value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        if (!appendValue(out, element, options)) return false;
      }
      out += ']';
      return true;
    }
    case value_t::object: return appendObject(out, value, options);
    case value_t::binary:
    case value_t::discarded: return false;
  }
  return false;
}

template <class J>
std::optional<std::string> write(const J& value, const JsonWriteOptions& options) {
  try {
    std::string out;
    if (!appendValue(out, value, options)) return std::nullopt;
    return out;
  } catch (...) {
    // Allocation failure.
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> writeJson(const Json& value, JsonWriteOptions options) {
  return write(value, options);
}

std::optional<std::string> writeJson(const OrderedJson& value, JsonWriteOptions options) {
  return write(value, options);
}

}  // namespace base
